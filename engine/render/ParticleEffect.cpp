#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"

namespace engine {

void ParticleEffect::Awake() {
    if (playOnAwake) Play();
}

void ParticleEffect::Play() {
    playing_ = true;
    elapsed_ = 0;
    // A Play from an earlier hook of this frame must not count this frame's time as played.
    startFrame_ = time().frameCount();
    ++playCount_;
}

void ParticleEffect::Stop() {
    playing_ = false;
    elapsed_ = 0;
}

namespace {

// Saturated colours that read against cream, wood and the dark shade behind panels.
constexpr Color kConfetti[] = {
    {0.93f, 0.20f, 0.33f, 1}, {0.16f, 0.55f, 0.95f, 1}, {0.20f, 0.72f, 0.35f, 1},
    {0.62f, 0.30f, 0.90f, 1}, {1.00f, 0.45f, 0.10f, 1}, {0.05f, 0.70f, 0.75f, 1},
};
// The rim is this dark colour laid 80% over the piece's own.
constexpr Color kRim{0.16f, 0.11f, 0.20f, 0.8f};

// A fixed share in [0, 1) per piece and purpose, so every run of an effect looks the same.
float Share(int piece, int purpose) {
    uint32_t h = static_cast<uint32_t>(piece) * 2654435761u ^ static_cast<uint32_t>(purpose) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFF) / 65536.0f;
}

}  // namespace

int ParticleEffect::Sparkles(Sparkle (&out)[kSparkleCount]) const {
    if (!playing_) return 0;
    constexpr float kRadiansPerDegree = 0.017453292519943295f;
    const float t = duration > 0 ? std::clamp(playbackTime() / duration, 0.0f, 1.0f) : 1.0f;
    // Out fast and slowing, then falling; solid until 60% of the run, then fading out.
    const float burst = 1 - (1 - t) * (1 - t);
    const float fall = 0.55f * t * t;
    const float alpha = t < 0.6f ? 1.0f : 1 - (t - 0.6f) / 0.4f;
    for (int p = 0; p < kSparkleCount; ++p) {
        const float angle = (360.0f * (static_cast<float>(p) + 0.6f * Share(p, 1)) / kSparkleCount) * kRadiansPerDegree;
        const float reach = 0.25f + (0.7f + 0.6f * Share(p, 2)) * burst;
        const float spin = (Share(p, 3) < 0.5f ? -1.0f : 1.0f) * (180 + 360 * Share(p, 4)) * t + 90 * Share(p, 5);
        const Color c = p % 7 == 0 ? color : kConfetti[p % 6];
        out[p] = {Vector2{std::cos(angle) * reach, std::sin(angle) * reach - fall},
                  Vector2{0.12f, 0.07f} * (0.8f + 0.4f * Share(p, 6)),
                  30.0f * std::round(spin / 30.0f),
                  {c.r, c.g, c.b, c.a * alpha},
                  {c.r + (kRim.r - c.r) * kRim.a, c.g + (kRim.g - c.g) * kRim.a, c.b + (kRim.b - c.b) * kRim.a, c.a * alpha}};
    }
    return kSparkleCount;
}

void ParticleEffect::Update() {
    if (!playing_ || time().frameCount() == startFrame_) return;
    elapsed_ += time().deltaTime();
    if (!TimeReached(elapsed_, duration)) return;
    if (loop && duration > kTimeEpsilon) {
        // Keep the remainder so a long frame does not drift the loop's phase.
        elapsed_ -= duration * std::floor((elapsed_ + kTimeEpsilon) / duration);
        if (elapsed_ < 0) elapsed_ = 0;
    } else {
        Stop();
    }
}

}  // namespace engine
