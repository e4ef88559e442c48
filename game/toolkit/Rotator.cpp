/*
 * Scales the rate by frame time, so speed does not depend on frame rate: 90 degrees per second
 * over 0.5 seconds turns 45.
 */
#include "game/toolkit/Rotator.h"

#include "engine/base/Clock.h"
#include "engine/core/Transform.h"

namespace game {

void Rotator::Update() { transform().Rotate(EulerAngles * time().deltaTime(), true); }

}  // namespace game
