/*
 * Keeps the shakes a source has started and adds them up on request. GenerateImpulse stores each
 * one with its start time and settings. OffsetAt works the wobble out from the time it is given
 * and changes nothing, so asking twice for one moment gives the same answer.
 */
#include "engine/camera/ImpulseSource.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/core/ObjectHost.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// A duration of 0 or less is over at once, which also keeps OffsetAt from dividing by it.
bool Over(const ImpulseSource::Impulse& impulse, double now) {
    return impulse.duration <= 0 || TimeReached(now, impulse.start + impulse.duration);
}

}  // namespace

float ImpulseSource::Decay(float u) {
    // The negated test sends NaN to 0 as well. Halfway through, u = 0.5 leaves 0.5 * 0.5 = 0.25.
    if (!(u < 1)) return 0;
    if (u <= 0) return 1;
    const float left = 1 - u;
    return left * left;
}

void ImpulseSource::GenerateImpulse(float amplitude) {
    const double now = time().time();
    // Impulses that have run out make room, so the list never grows past what shakes at once.
    std::erase_if(impulses_, [now](const Impulse& i) { return Over(i, now); });
    float phaseX = 0;
    float phaseY = 0;
    if (Random* random = host().Find<Random>()) {
        phaseX = random->Range(0.0f, kTwoPi);
        phaseY = random->Range(0.0f, kTwoPi);
    }
    // Duration and frequency are copied, so changing the fields later leaves running impulses as
    // they were.
    impulses_.push_back({now, amplitude, duration, frequency, phaseX, phaseY});
}

Vector3 ImpulseSource::OffsetAt(double now) const {
    Vector3 sum{};
    for (const Impulse& i : impulses_) {
        if (Over(i, now)) continue;
        const float age = static_cast<float>(now - i.start);
        const float strength = i.amplitude * Decay(age / i.duration);
        const float angle = kTwoPi * i.frequency * age;
        sum += Vector3{std::sin(angle + i.phaseX), std::sin(angle + i.phaseY), 0} * strength;
    }
    return sum;
}

int ImpulseSource::LiveImpulseCount(double now) const {
    return static_cast<int>(std::count_if(impulses_.begin(), impulses_.end(), [now](const Impulse& i) { return !Over(i, now); }));
}

}  // namespace engine
