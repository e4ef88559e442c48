// The easing equations behind every tween: maps normalised time to the fraction of the way a value
// has travelled, shaped by the chosen motion type and its tuning parameters.
#pragma once

#include <cstdint>

#include "engine/anim/AnimationCurve.h"

namespace engine {

// Explicit values: saved data may refer to motion types by number, so never renumber them.
enum class MotionType : int32_t {
    Custom = 0,
    Linear = 1,
    EaseIn = 2,
    EaseOut = 3,
    EaseInOut = 4,
    EaseInElastic = 5,
    EaseOutElastic = 6,
    EaseInOutElastic = 7,
    EaseInBounce = 8,
    EaseOutBounce = 9,
    EaseInOutBounce = 10,
};

struct CustomParameters {
    AnimationCurve Curve = AnimationCurve::Linear(0, 0, 1, 1);
    bool operator==(const CustomParameters&) const = default;
};

struct EaseInOutParameters {
    int32_t EasingPower = 2;
    bool operator==(const EaseInOutParameters&) const = default;
};

struct EaseInOutElasticParameters {
    // The wobble period is 1 - ElasticityPower: higher values wobble faster.
    float ElasticityPower = 0.5f;
    bool operator==(const EaseInOutElasticParameters&) const = default;
};

// One group per tunable motion type; each type reads only its own group.
struct EasingEquationsParameters {
    CustomParameters Custom;
    EaseInOutParameters EaseIn;
    EaseInOutParameters EaseOut;
    EaseInOutParameters EaseInOut;
    EaseInOutElasticParameters EaseInElastic;
    EaseInOutElasticParameters EaseOutElastic;
    EaseInOutElasticParameters EaseInOutElastic;
    bool operator==(const EasingEquationsParameters&) const = default;
};

// The eased fraction for normalised time t. Not clamped: elastic and bounce may overshoot.
// An unknown motion type (say, from a newer content file) eases to 0.
float EvaluateEasing(float t, MotionType type, const EasingEquationsParameters& parameters);

}  // namespace engine
