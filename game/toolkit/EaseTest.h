// A development check: each press of space scales the object in from nothing with its easing.
#pragma once

#include "engine/core/Component.h"
#include "game/common/EasingType.h"

namespace game {

class EaseTest : public engine::Component {
public:
    float duration = 1;
    EasingType motionType;

protected:
    void Update() override;

private:
    engine::Routine C_Ease();
};

}  // namespace game
