#include "game/board/Flights.h"

#include "engine/anim/Tween.h"
#include "engine/core/Transform.h"

namespace game {

engine::Routine StraightFlight(const engine::Clock& clock, engine::Ref<engine::GameObject> moved, engine::Vector3 target,
                               float duration, engine::AnimationCurve easing, engine::Ref<engine::Object> alsoNeeded) {
    if (!moved) co_return;
    const engine::Vector3 from = moved->transform().position();
    const engine::Guard guard = alsoNeeded ? engine::Guard{moved.get(), alsoNeeded.get()} : engine::Guard{moved.get()};
    co_await engine::Tween(clock, duration, easing, engine::CurveLimit::Unit, guard,
                           [&](float c) { moved->transform().SetPosition(from + (target - from) * c); });
    if (!guard.alive()) co_return;
    moved->transform().SetPosition(target);
}

engine::Routine ArcFlight(const engine::Clock& clock, engine::Ref<engine::GameObject> moved, engine::Vector3 target,
                          float duration, engine::AnimationCurve xCurve, engine::AnimationCurve yCurve, engine::Vector2 bow) {
    const engine::Vector3 from = moved ? moved->transform().position() : target;
    co_await engine::Tween(clock, duration, {}, [&](float t) {
        const float p = xCurve.Evaluate(t);
        const float b = yCurve.Evaluate(t);
        if (moved)
            moved->transform().SetPosition({from.x + (target.x - from.x) * p + b * bow.x, from.y + (target.y - from.y) * p + b * bow.y, 0});
    });
    if (moved) moved->transform().SetPosition(target);
}

}  // namespace game
