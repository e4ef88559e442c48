// Travels its object once along a spline, start to end, each time MovePath is called; a call
// during a pass starts over from the start.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/spline/BezierSpline.h"

namespace game {

class SplineFollower : public engine::Component {
public:
    engine::Ref<engine::BezierSpline> spline;
    float duration = 0;  // seconds for the pass from start to end
    bool lookForward = false;
    engine::RoutineHandle movingEnumerator;

    void MovePath();

private:
    engine::Routine C_Moving();
    void PlaceAt(float t);
};

}  // namespace game
