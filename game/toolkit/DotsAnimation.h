// A text of growing dots ("." ".." "..." "") for waiting screens, one step every `speed`
// seconds of game time while enabled.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/render/TextLabel.h"

namespace game {

class DotsAnimation : public engine::Component {
public:
    engine::Ref<engine::TextLabel> dotsText;
    float speed = 0;  // seconds per step
    int32_t dotsCount = 3;
    int32_t curDots = 0;

    void AnimateDots();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The repeating schedule: the first step at once, then one per `speed`.
    engine::Routine C_Repeat();
    engine::RoutineHandle schedule_;
};

}  // namespace game
