/*
 * Runs each move as a routine from the current rotation to a given end. curRotation records which
 * end was asked for last, 1 for the target and 0 for the initial rotation, and looping reads it to
 * choose the opposite move. Start must have stored the initial rotation before a move back to it.
 */
#include "game/toolkit/RotationEaseAnimation.h"

#include "engine/anim/Tween.h"

namespace game {

void RotationEaseAnimation::Start() {
    if (targetTransform) intialRotation = targetTransform->transform().localRotation();
}

void RotationEaseAnimation::GoToTargetRotation() {
    curRotation = 1;
    StartRoutine(C_Rotating(engine::Quaternion::Euler(targetEuler)));
}

void RotationEaseAnimation::GoToInitialRotation() {
    curRotation = 0;
    StartRoutine(C_Rotating(intialRotation));
}

engine::Routine RotationEaseAnimation::C_Rotating(engine::Quaternion targetRotation) {
    if (!targetTransform) co_return;
    const float duration = motionDuration;
    // Starting from the present rotation lets a move begin partway without a jump.
    const engine::Quaternion from = targetTransform->transform().localRotation();
    // Unclamped, so an easing that leaves the range 0 to 1 can overshoot either end.
    co_await engine::Tween(time(), duration, motionType, engine::CurveLimit::None, targetTransform, [&](float f) {
        targetTransform->transform().SetLocalRotation(engine::Quaternion::NlerpUnclamped(from, targetRotation, f));
    });
    if (!targetTransform) co_return;
    // Settles on the exact end rotation, whatever the last eased step gave.
    targetTransform->transform().SetLocalRotation(targetRotation);
    if (loop) {
        // A move that takes no time would start the next one inside this frame, forever.
        if (duration <= 0) co_await engine::NextFrame();
        // Arriving at the target (1) sends it back, and arriving at the initial rotation (0) sends
        // it out again, each leg as a new routine.
        if (curRotation == 1) GoToInitialRotation();
        else GoToTargetRotation();
    }
}

}  // namespace game
