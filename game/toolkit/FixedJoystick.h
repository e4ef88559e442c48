// A stick that stays where the designer placed it; a drag starts on a touch inside its rectangle.
#pragma once

#include "engine/input/Joystick.h"

namespace game {

class FixedJoystick : public engine::Joystick {
protected:
    // Switching input off hides the ring along with the reset; a stick that never moves must be
    // seen again as soon as it is switched back on.
    void OnEnable() override;
};

}  // namespace game
