/*
 * Reads the target's position afresh at each step; without a target the rotation stays.
 */
#include "game/toolkit/LookAtTarget.h"

namespace game {

void LookAtTarget::FixedUpdate() {
    if (target) transform().LookAt(target->transform().position());
}

}  // namespace game
