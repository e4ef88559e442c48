// How the camera brain moves from one virtual camera's view to the next: the blend styles and the
// curve of each, the fraction of the way travelled at normalised time t.
#pragma once

#include <cstdint>

#include "engine/anim/AnimationCurve.h"

namespace engine {

// Explicit values: scenes and routines name styles by number (the rig restores 1), never renumber.
enum class CameraBlendStyle : int32_t {
    Cut = 0,
    EaseInOut = 1,
    EaseIn = 2,
    EaseOut = 3,
    HardIn = 4,
    HardOut = 5,
    Linear = 6,
    Custom = 7,
};

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2;  // seconds of game time; 0 or less cuts
};

// t is held to [0, 1]. A cut is already there (1) from its start. "In" styles start slowly and
// "out" styles arrive slowly; the hard ones do so more steeply (a cube where the easy ones square).
// Custom reads the designer's curve as it is, so it may overshoot; an unknown style cuts.
float EvaluateBlendCurve(CameraBlendStyle style, float t, const AnimationCurve& custom);

}  // namespace engine
