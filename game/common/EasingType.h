// How a designer wants a value to accelerate: a motion type and the parameters motion types read.
#pragma once

#include "engine/anim/Easing.h"

namespace game {

struct EasingType {
    engine::MotionType MotionType = engine::MotionType::Custom;
    engine::EasingEquationsParameters easingEquationsParameters;

    // The eased fraction for normalised time t (unclamped).
    float Evaluate(float t) const { return engine::EvaluateEasing(t, MotionType, easingEquationsParameters); }
    bool operator==(const EasingType&) const = default;
};

}  // namespace game
