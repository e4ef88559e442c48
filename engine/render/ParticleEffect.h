// A burst of particles the renderer draws while it plays. The game only starts and stops it; the
// effect runs for `duration` seconds of scaled game time, or over and over when it loops.
#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/render/RenderKind.h"

namespace engine {

class ParticleEffect : public RenderComponent<RenderKind::ParticleEffect> {
public:
    float duration = 1;
    // The sparkles' colour; the default is a pale gold that reads on dark boards.
    Color color{1.0f, 0.96f, 0.78f, 1};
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

    // What the effect looks like at this moment: a ring of sparkles flying out and fading over
    // the run. Offsets and sizes are in units of the effect's size; the renderer places them.
    struct Sparkle {
        Vector2 offset;
        float diameter;
        Color color;
    };
    static constexpr int kSparkleCount = 10;
    // Fills `out` and returns how many there are (none while stopped).
    int Sparkles(Sparkle (&out)[kSparkleCount]) const;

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
