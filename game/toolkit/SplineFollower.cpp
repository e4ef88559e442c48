#include "game/toolkit/SplineFollower.h"

#include "engine/anim/Tween.h"
#include "engine/base/Clock.h"
#include "engine/core/Transform.h"

namespace game {

void SplineFollower::MovePath() {
    if (movingEnumerator) StopRoutine(movingEnumerator);
    movingEnumerator = StartRoutine(C_Moving());
}

void SplineFollower::PlaceAt(float t) {
    // The path's world point becomes the local position: a follower under a parent travels the
    // path as drawn relative to that parent.
    transform().SetLocalPosition(spline->GetPoint(t));
    if (lookForward) transform().LookAt(spline->GetPoint(t) + spline->GetDirection(t));
}

engine::Routine SplineFollower::C_Moving() {
    if (!spline) co_return;
    co_await engine::Tween(time(), duration, spline, [this](float t) { PlaceAt(t); });
    if (spline) PlaceAt(1);
}

}  // namespace game
