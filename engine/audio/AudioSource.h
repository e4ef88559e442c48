// Plays one clip at a time with a volume, pitch, mute flag and output group.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    LETTERLOFT_COMPONENT_TYPE(AudioSource, Component)
    AudioClipRef clip;
    AudioMixerGroupRef outputAudioMixerGroup;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    float pitch() const { return pitch_; }
    bool mute() const { return mute_; }
    void SetVolume(float v);
    void SetPitch(float p);
    void SetMute(bool m);
    void SetOutputGroup(AudioMixerGroupRef group);

    // Starts the clip from its beginning (an earlier sound on this source stops).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // True while a clip plays, also while muted; false while paused or after the clip ended.
    bool isPlaying() const { return playing_ && !paused_; }
    bool paused() const { return paused_; }
    float playbackTime() const { return position_; }
    int playCount() const { return playCount_; }

    // The device moves playback on by real time; a clip ends after its length divided by pitch.
    void AdvancePlayback(float realSeconds);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Changed();

    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    // The device hears of a source only once it has woken: a source that is destroyed before it
    // wakes hears no OnDestroy, so the device could not learn that it went. Changes made before
    // then reach the device together when it wakes.
    bool awake_ = false;
    bool changedBeforeAwake_ = false;
    float position_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
