// Eases a transform between its initial rotation and a target rotation, optionally swinging back
// and forth without end.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "game/common/EasingType.h"

namespace game {

class RotationEaseAnimation : public engine::Component {
public:
    // The object whose transform turns; it need not be this component's own.
    engine::Ref<engine::GameObject> targetTransform;
    engine::Vector3 targetEuler{};
    float motionDuration = 1;
    EasingType motionType;
    bool loop = false;
    engine::Quaternion intialRotation{};
    int32_t curRotation = 0;

    void GoToTargetRotation();
    void GoToInitialRotation();

protected:
    void Start() override;

private:
    engine::Routine C_Rotating(engine::Quaternion targetRotation);
};

}  // namespace game
