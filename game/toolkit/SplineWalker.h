// Travels its object along a spline continuously: once, round and round, or back and forth,
// stepped with the physics step or every frame, and paused with SetMove.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/spline/BezierSpline.h"

namespace game {

enum class SplineWalkerMode { Once = 0, Loop = 1, PingPong = 2 };

class SplineWalker : public engine::Component {
public:
    enum class UpdateMode { PhysicsStep = 0, EveryFrame = 1 };

    engine::Ref<engine::BezierSpline> spline;
    float duration = 0;  // seconds for one pass over the whole path
    bool lookForward = false;
    UpdateMode updateMode = UpdateMode::PhysicsStep;
    SplineWalkerMode mode = SplineWalkerMode::Once;
    bool moveOnStart = false;
    bool finished = false;
    float progress = 0;
    bool goingForward = true;
    bool canMove = false;

    void SetMove(bool value) { canMove = value; }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Walk(float dt);
};

}  // namespace game
