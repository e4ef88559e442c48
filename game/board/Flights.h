// The two flights that cards and guide pointers make, written once for every board and pointer:
// a straight glide along an easing curve, and the arched flight of a swap.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace game {

// From where `moved` is at the first step towards `target` by `easing`(t) held to [0, 1], landing
// exactly on the target. It stops, without landing, when `moved` or `alsoNeeded` goes away (the
// component whose data drives it, say).
engine::Routine StraightFlight(const engine::Clock& clock, engine::Ref<engine::GameObject> moved, engine::Vector3 target,
                               float duration, engine::AnimationCurve easing, engine::Ref<engine::Object> alsoNeeded = {});

// A swap's arc: progress along the line by `xCurve`(t) and a bow of `yCurve`(t) times `bow` across
// it, at depth 0, with t not limited; then exactly the target, at the target's own depth. It runs
// its full time even when `moved` goes, so what waits on the landing always hears of it.
engine::Routine ArcFlight(const engine::Clock& clock, engine::Ref<engine::GameObject> moved, engine::Vector3 target,
                          float duration, engine::AnimationCurve xCurve, engine::AnimationCurve yCurve, engine::Vector2 bow);

}  // namespace game
