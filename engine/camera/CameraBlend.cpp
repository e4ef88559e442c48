/*
 * Turns the progress of a camera blend into its eased value. The style picks the direction of the
 * easing and one of two shared parameter sets, power 2 or power 3; Linear, Custom and Cut bypass
 * the easings.
 */
#include "engine/camera/CameraBlend.h"

#include <algorithm>

#include "engine/anim/Easing.h"

namespace engine {

namespace {

// The blend curves are the engine's power easings; only the power separates easy from hard.
EasingEquationsParameters PowerParameters(int32_t power) {
    // All three directions get the same power, so the caller's motion type alone decides which one
    // counts.
    EasingEquationsParameters p;
    p.EaseIn.EasingPower = power;
    p.EaseOut.EasingPower = power;
    p.EaseInOut.EasingPower = power;
    return p;
}

const EasingEquationsParameters& Easy() {
    static const EasingEquationsParameters p = PowerParameters(2);
    return p;
}

const EasingEquationsParameters& Hard() {
    static const EasingEquationsParameters p = PowerParameters(3);
    return p;
}

}  // namespace

float EvaluateBlendCurve(CameraBlendStyle style, float t, const AnimationCurve& custom) {
    // Progress outside 0 to 1 holds at the nearer end, for the custom curve too. The result is not
    // clamped, so a custom curve may return values beyond that range.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        case CameraBlendStyle::EaseInOut:
            return EvaluateEasing(t, MotionType::EaseInOut, Easy());
        case CameraBlendStyle::EaseIn:
            return EvaluateEasing(t, MotionType::EaseIn, Easy());
        case CameraBlendStyle::EaseOut:
            return EvaluateEasing(t, MotionType::EaseOut, Easy());
        case CameraBlendStyle::HardIn:
            return EvaluateEasing(t, MotionType::EaseIn, Hard());
        case CameraBlendStyle::HardOut:
            return EvaluateEasing(t, MotionType::EaseOut, Hard());
        case CameraBlendStyle::Linear:
            return t;
        case CameraBlendStyle::Custom:
            return custom.Evaluate(t);
        case CameraBlendStyle::Cut:
        default:
            // A cut is complete from the start, even at t = 0, and an unknown style behaves the
            // same.
            return 1;
    }
}

}  // namespace engine
