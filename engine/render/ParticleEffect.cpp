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

int ParticleEffect::Sparkles(Sparkle (&out)[kSparkleCount]) const {
    if (!playing_) return 0;
    constexpr float kRadiansPerDegree = 0.017453292519943295f;
    const float t = duration > 0 ? std::clamp(playbackTime() / duration, 0.0f, 1.0f) : 1.0f;
    for (int p = 0; p < kSparkleCount; ++p) {
        const float angle = (15.0f + 360.0f * static_cast<float>(p) / kSparkleCount) * kRadiansPerDegree;
        const float distance = 0.3f + 0.9f * t;
        const float diameter = 0.18f * (1 - 0.7f * t);
        out[p] = {Vector2{std::cos(angle), std::sin(angle)} * distance, diameter, {color.r, color.g, color.b, color.a * (1 - t)}};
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
