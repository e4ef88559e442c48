// The platform's sound output. Audio sources report every change to it; the device advances the
// playback of the sources it knows once per frame. The headless build uses a silent device that
// still tracks what plays and for how long.
#pragma once

#include <vector>

namespace engine {

class AudioSource;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // A source started, paused, resumed, stopped, or changed volume, pitch, mute or group.
    virtual void SourceChanged(AudioSource& source);
    virtual void SourceDestroyed(AudioSource& source);
    // Once per frame with the real time that passed.
    virtual void Tick(float realSeconds);

protected:
    std::vector<AudioSource*> sources_;  // sources remove themselves when destroyed
};

}  // namespace engine
