// A burst of particles the renderer draws while it plays. The game only starts and stops it; the
// effect runs for `duration` seconds of scaled game time, or over and over when it loops.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class ParticleEffect : public Component {
public:
    float duration = 1;
    bool loop = false;
    bool playOnAwake = false;

    // Starts from the beginning, also when it is already playing.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // How many times Play was called (restarts included); loops do not count.
    int playCount() const { return playCount_; }
    // Seconds into the current run (resets on each loop).
    float playbackTime() const { return static_cast<float>(elapsed_); }

protected:
    void Awake() override;
    void Update() override;

private:
    double elapsed_ = 0;
    uint64_t startFrame_ = 0;
    int playCount_ = 0;
    bool playing_ = false;
};

}  // namespace engine
