// A burst of particles the renderer draws while it plays. The game only starts and stops it; the
// effect runs for `duration` seconds of scaled game time, or over and over when it loops.
#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/render/RenderKind.h"

namespace engine {

class ParticleEffect : public RenderComponent<RenderKind::ParticleEffect> {
public:
    LETTERLOFT_COMPONENT_TYPE(ParticleEffect, RenderComponent<RenderKind::ParticleEffect>)
    float duration = 1;
    // The first of the confetti's colours; the others are a fixed set of saturated ones, so a burst
    // reads on pale paper and dark shades alike.
    Color color{1.0f, 0.74f, 0.08f, 1};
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

    // What the effect looks like at this moment: confetti bursting out, tumbling and falling, solid
    // for most of the run and fading at its end. Each piece is a small rounded card with a dark rim
    // (a third of its shorter side is the corner, a fifth the rim). Offsets and sizes are in units
    // of the effect's size; the renderer places them.
    struct Sparkle {
        Vector2 offset;
        Vector2 size;
        float rotation;  // degrees, in steps of 30 so drawn pieces can be reused
        Color color;
        Color outline;  // the rim, already laid over the piece's colour
    };
    static constexpr int kSparkleCount = 28;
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
