/*
 * Moves objects along timed paths and measures the box that can keep such a path on screen. Both
 * flights place the object afresh at each tween step from a fixed start, then write the target
 * itself, so the landing does not depend on the curve ending at 1. They part ways when the moved
 * object goes: one ends early, the other keeps its full time.
 */
#include "game/board/Flights.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/base/Platform.h"
#include "engine/core/ObjectHost.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

engine::Routine StraightFlight(const engine::Clock& clock, engine::Ref<engine::GameObject> moved, engine::Vector3 target,
                               float duration, engine::AnimationCurve easing, engine::Ref<engine::Object> alsoNeeded) {
    if (!moved) co_return;
    const engine::Vector3 from = moved->transform().position();
    // The tween step uses `moved` without a test, so it relies on this guard to stop it first.
    const engine::Guard guard = alsoNeeded ? engine::Guard{moved.get(), alsoNeeded.get()} : engine::Guard{moved.get()};
    co_await engine::Tween(clock, duration, easing, engine::CurveLimit::Unit, guard,
                           [&](float c) { moved->transform().SetPosition(from + (target - from) * c); });
    // A tween cut short by the guard also resumes here; without this test the flight would still
    // try to land.
    if (!guard.alive()) co_return;
    moved->transform().SetPosition(target);
}

namespace {

// `bowed` held inside [low, high], or no further outside than `line` is.
float Within(float bowed, float line, float low, float high) {
    // Taking `line` into both limits keeps the lower one from passing the upper, even if the box
    // is inverted. With a box from 0 to 10 and the line at 12, a bowed 15 becomes 12 while a bowed
    // 9 stays 9.
    return std::clamp(bowed, std::min(low, line), std::max(high, line));
}

}  // namespace

engine::Routine ArcFlight(const engine::Clock& clock, engine::Ref<engine::GameObject> moved, engine::Vector3 target,
                          float duration, engine::AnimationCurve xCurve, engine::AnimationCurve yCurve, engine::Vector2 bow,
                          std::optional<WorldBox> within) {
    const engine::Vector3 from = moved ? moved->transform().position() : target;
    // The guard is left empty so that the time runs out regardless; the step and the landing test
    // `moved` themselves instead.
    co_await engine::Tween(clock, duration, {}, [&](float t) {
        const float p = xCurve.Evaluate(t);
        const float b = yCurve.Evaluate(t);
        const engine::Vector2 line{from.x + (target.x - from.x) * p, from.y + (target.y - from.y) * p};
        engine::Vector2 at = line + bow * b;
        if (within) at = {Within(at.x, line.x, within->min.x, within->max.x), Within(at.y, line.y, within->min.y, within->max.y)};
        if (moved) moved->transform().SetPosition({at.x, at.y, 0});
    });
    if (moved) moved->transform().SetPosition(target);
}

std::optional<WorldBox> SafeWorld(engine::ObjectHost& host, engine::Vector2 inset) {
    const engine::Camera* camera = engine::Camera::main(host);
    if (!camera) return std::nullopt;
    const engine::ScreenInfo& screen = host.screen();
    const engine::Vector3 low = camera->ScreenToWorldPoint({screen.safeX, screen.safeY, 0});
    const engine::Vector3 high = camera->ScreenToWorldPoint({screen.safeX + screen.safeWidth, screen.safeY + screen.safeHeight, 0});
    return WorldBox{low.xy() + inset, high.xy() - inset};
}

}  // namespace game
