// Keeps its object on a target, at the moment of the frame it is told, and optionally turned as
// the target is, wholly or about chosen axes.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class FollowTarget : public engine::Component {
public:
    // LateFrame runs after every component's per-frame step, so it sees the target where that
    // step left it.
    enum class UpdateMode { EveryFrame = 0, PhysicsStep = 1, LateFrame = 2 };

    engine::Ref<engine::GameObject> target;  // required
    UpdateMode updateMode = UpdateMode::EveryFrame;
    bool followRotation = false;
    bool customRotation = false;
    bool followXRotation = false;
    bool followYRotation = false;
    bool followZRotation = false;

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void FollowNow();
};

}  // namespace game
