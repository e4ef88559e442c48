// Pieces of a physics scene that sandboxes and tests place in one call: a floor, and a trigger
// volume that reports the layers it is given.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace engine {
class Scene;
}

namespace game {

class CustomTrigger;

// A static box whose top face is at `top`, `size` wide, thick and deep.
engine::GameObject& BuildFloor(engine::Scene& scene, engine::Vector3 top, engine::Vector3 size = {20, 1, 20});

// A box trigger of `size` around `center` with a CustomTrigger reporting the layers of `layers`.
CustomTrigger& BuildTriggerVolume(engine::Scene& scene, engine::Vector3 center, engine::Vector3 size, uint32_t layers,
                                  const std::string& name = "TriggerVolume");

}  // namespace game
