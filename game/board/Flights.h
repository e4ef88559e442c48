// The two flights that cards and guide pointers make, written once for every board and pointer:
// a straight glide along an easing curve, and the arched flight of a swap.
#pragma once

#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/board/BoardLayout.h"

namespace game {

// From where `moved` is at the first step towards `target` by `easing`(t) held to [0, 1], landing
// exactly on the target. It stops, without landing, when `moved` or `alsoNeeded` goes away (the
// component whose data drives it, say).
engine::Routine StraightFlight(const engine::Clock& clock, engine::Ref<engine::GameObject> moved, engine::Vector3 target,
                               float duration, engine::AnimationCurve easing, engine::Ref<engine::Object> alsoNeeded = {});

// A swap's arc: progress along the line by `xCurve`(t) and a bow of `yCurve`(t) times `bow` across
// it, at depth 0, with t not limited; then exactly the target, at the target's own depth. It runs
// its full time even when `moved` goes, so what waits on the landing always hears of it.
// With `within`, the bow carries the flight no further out of that box than the line itself is:
// near the screen's edge the arc flattens against it rather than leaving it.
engine::Routine ArcFlight(const engine::Clock& clock, engine::Ref<engine::GameObject> moved, engine::Vector3 target,
                          float duration, engine::AnimationCurve xCurve, engine::AnimationCurve yCurve, engine::Vector2 bow,
                          std::optional<WorldBox> within = std::nullopt);

// The box of the world that the screen's safe area shows through the main camera, drawn in by
// `inset` (a half extent of what must stay inside) on every side; nothing without a camera.
std::optional<WorldBox> SafeWorld(engine::ObjectHost& host, engine::Vector2 inset);

}  // namespace game
