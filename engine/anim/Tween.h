// The one shape every timed animation of the game shares, written once:
//
//   co_await engine::Tween(time(), duration, {card}, [&](float t) { ... apply the value at t ... });
//   ... the closing action ...
//
// The first step runs inside the call that starts the routine: it records the start time (the
// caller records its starting values before the co_await). Each step with now < start + duration
// applies the value at t = (now - start) / duration and waits a frame; then the routine goes on
// after the co_await. A zero duration applies nothing. The animation stops early when an object
// of its guard goes away (the caller's routine goes on and tests its own references).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

// Objects a running animation reads or moves; it ends when any of them is destroyed. Inside a
// routine, build a guard of several objects as a local first: GCC 12 cannot keep the list's
// temporary array alive across a co_await.
class Guard {
public:
    Guard() = default;
    Guard(std::initializer_list<const Object*> objects) {
        for (const Object* o : objects) {
            if (!o || count_ == kMax) continue;
            slots_[count_] = o->lifeSlot();
            generations_[count_] = o->lifeSlot()->generation;
            ++count_;
        }
    }
    template <class T>
    Guard(const Ref<T>& object) : Guard({static_cast<const Object*>(object.get())}) {}

    bool alive() const {
        for (uint8_t i = 0; i < count_; ++i)
            if (slots_[i]->generation != generations_[i]) return false;
        return true;
    }

private:
    static constexpr uint8_t kMax = 4;
    const detail::LifeSlot* slots_[kMax] = {};
    uint32_t generations_[kMax] = {};
    uint8_t count_ = 0;
};

// Whether a curve's value is used as it is or held to [0, 1].
enum class CurveLimit { None, Unit };

inline float Limit(float value, CurveLimit limit) {
    return limit == CurveLimit::Unit ? std::clamp(value, 0.0f, 1.0f) : value;
}

// `apply(t)` with the elapsed fraction t in [0, 1).
template <class Apply>
Routine Tween(const Clock& clock, float duration, Guard guard, Apply apply) {
    const double start = clock.time();
    while (!TimeReached(clock.time(), start + duration)) {
        if (!guard.alive()) co_return;
        apply(static_cast<float>((clock.time() - start) / duration));
        co_await NextFrame();
    }
}

// `apply(value)` with the curve's value at t, limited as asked.
template <class Curve, class Apply>
Routine Tween(const Clock& clock, float duration, const Curve& curve, CurveLimit limit, Guard guard, Apply apply) {
    return Tween(clock, duration, guard, [&curve, limit, apply](float t) mutable { apply(Limit(curve.Evaluate(t), limit)); });
}

}  // namespace engine
