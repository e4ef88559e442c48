/*
 * Turns elapsed time into a progress value between 0 and 1 and places the object at that point of
 * the spline. Update and FixedUpdate both lead to Walk, but updateMode lets just one of them
 * through, so time is not counted twice.
 */
#include "game/toolkit/SplineWalker.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace game {

void SplineWalker::Start() {
    // This overwrites canMove, so a SetMove made before Start has no lasting effect.
    canMove = moveOnStart;
    // Without a positive duration a step would divide by zero and the object would land on
    // a position of NaNs; such a walker stays where it is.
    if (!(duration > 0)) engine::Log::Warning("SplineWalker on '" + gameObject().name() + "' has no positive duration and stays put");
}

void SplineWalker::Update() {
    if (updateMode == UpdateMode::EveryFrame) Walk(time().deltaTime());
}

void SplineWalker::FixedUpdate() {
    if (updateMode == UpdateMode::PhysicsStep) Walk(time().fixedDeltaTime());
}

void SplineWalker::Walk(float dt) {
    if (!canMove || (mode == SplineWalkerMode::Once && finished)) return;
    if (!(duration > 0) || !spline) return;
    if (goingForward) {
        progress += dt / duration;
        if (progress > 1) {
            switch (mode) {
                case SplineWalkerMode::Once:
                    progress = 1;
                    finished = true;
                    break;
                case SplineWalkerMode::Loop:
                    // The overshoot is carried into the next lap: 1.02 becomes 0.02.
                    progress -= 1;
                    break;
                case SplineWalkerMode::PingPong:
                    // The overshoot is reflected off the end: 1.03 becomes 0.97, already heading
                    // back.
                    progress = 2 - progress;
                    goingForward = false;
                    break;
            }
        }
    } else {
        progress -= dt / duration;
        if (progress < 0) {
            progress = -progress;
            goingForward = true;
        }
    }
    const engine::Vector3 point = spline->GetPoint(progress);
    transform().SetPosition(point);
    if (lookForward) {
        const engine::Vector3 direction = spline->GetDirection(progress);
        // The spline's direction runs from start to end whichever way the object travels, so on
        // the way back it is subtracted to look ahead.
        transform().LookAt(goingForward ? point + direction : point - direction);
    }
}

}  // namespace game
