/*
 * Computes eased fractions from time and parameters alone, with no state kept between calls.
 * EvaluateEasing picks the formula by motion type and hands it that type's own parameters, while
 * the helpers work out powers, decaying waves and bounces. The in-out types squeeze an ease-in
 * into the first half and an ease-out into the second, meeting at 0.5.
 */
#include "engine/anim/Easing.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Powers are whole numbers, so an odd power of a negative base stays negative; the ease-out forms
// take the absolute value for exactly that reason.
float IntegerPower(float base, int32_t power) {
    // Widened before negating so that the most negative int32 does not overflow.
    int64_t remaining = power < 0 ? -static_cast<int64_t>(power) : power;
    // Multiplies in one square for each 1 in the power's binary form: power 5 is 101, so the
    // result is base * base^4. Power 0 skips the loop and gives 1.
    float result = 1;
    float square = base;
    while (remaining > 0) {
        if (remaining & 1) result *= square;
        square *= square;
        remaining >>= 1;
    }
    return power < 0 ? 1 / result : result;
}

float EaseOutPower(float t, int32_t power) { return 1 - std::fabs(IntegerPower(t - 1, power)); }

// The quarter-period shift puts the wave at -1 when t is 0, so the ease-out starts at 1 - 1 = 0
// and the ease-in ends on 1.
float ElasticWave(float t, float period) { return std::sin((t - period / 4) * kTwoPi / period); }

float EaseInElastic(float t, float period) {
    // The decay still leaves a factor of 2^-10 at the far end, so both ends are returned exactly
    // instead of computed.
    if (t == 0 || t == 1) return t;
    return -std::exp2(10 * (t - 1)) * ElasticWave(t - 1, period);
}

float EaseOutElastic(float t, float period) {
    if (t == 0 || t == 1) return t;
    return std::exp2(-10 * t) * ElasticWave(t, period) + 1;
}

float EaseInOutElastic(float t, float period) {
    if (t == 0 || t == 1) return t;
    const float u = 2 * t - 1;
    if (u < 0) return -0.5f * std::exp2(10 * u) * ElasticWave(u, period);
    return 0.5f * std::exp2(-10 * u) * ElasticWave(u, period) + 1;
}

// Four parabolic arcs, each lower than the last, landing on 1.
float Bounce(float t) {
    // n is d squared, so the first arc reaches 1 at t = 1/d. The later arcs are centred and raised
    // to touch 1 at their edges too: the second gives 0.25 + 0.75.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EvaluateEasing(float t, MotionType type, const EasingEquationsParameters& parameters) {
    switch (type) {
        case MotionType::Custom:
            return parameters.Custom.Curve.Evaluate(t);
        case MotionType::Linear:
            return t;
        case MotionType::EaseIn:
            return IntegerPower(t, parameters.EaseIn.EasingPower);
        case MotionType::EaseOut:
            return EaseOutPower(t, parameters.EaseOut.EasingPower);
        case MotionType::EaseInOut: {
            const int32_t power = parameters.EaseInOut.EasingPower;
            if (t < 0.5f) return 0.5f * IntegerPower(2 * t, power);
            return 0.5f + 0.5f * EaseOutPower(2 * t - 1, power);
        }
        case MotionType::EaseInElastic:
            return EaseInElastic(t, 1 - parameters.EaseInElastic.ElasticityPower);
        case MotionType::EaseOutElastic:
            return EaseOutElastic(t, 1 - parameters.EaseOutElastic.ElasticityPower);
        case MotionType::EaseInOutElastic:
            return EaseInOutElastic(t, 1 - parameters.EaseInOutElastic.ElasticityPower);
        case MotionType::EaseInBounce:
            return 1 - Bounce(1 - t);
        case MotionType::EaseOutBounce:
            return Bounce(t);
        case MotionType::EaseInOutBounce:
            // At t = 0.25 this takes Bounce(0.5) = 0.765625 and returns 0.5 * 0.234375, about
            // 0.117.
            if (t < 0.5f) return 0.5f * (1 - Bounce(1 - 2 * t));
            return 0.5f * Bounce(2 * t - 1) + 0.5f;
    }
    return 0;
}

}  // namespace engine
