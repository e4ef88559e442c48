/*
 * Lets the base class enable itself first, then shows the ring again.
 */
#include "game/toolkit/FixedJoystick.h"

namespace game {

void FixedJoystick::OnEnable() {
    Joystick::OnEnable();
    SetBackgroundVisible(true);
}

}  // namespace game
