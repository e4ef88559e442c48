// The headless audio device: no sound, but it keeps playback moving and records every play so
// tests can see what would have been heard.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SilentAudioDevice final : public AudioDevice {
public:
    struct Play {
        const AudioSource* source;
        std::string clip;
        float volume, pitch;
        std::string group;  // empty: no output group
    };

    void SourceChanged(AudioSource& source) override;
    void SourceDestroyed(AudioSource& source) override;
    const std::vector<Play>& plays() const { return plays_; }

private:
    std::vector<Play> plays_;
    std::vector<std::pair<const AudioSource*, int>> seenPlayCounts_;
};

}  // namespace engine
