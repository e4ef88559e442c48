#include "engine/render/ParticleEffect.h"

#include <cmath>

#include "engine/core/Clock.h"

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
