// A stick-figure character ready to fall: an animated skeleton (pelvis, chest, head, upper and lower
// arms and legs) and, below the character, its inactive ragdoll copy of capsule bodies held by
// joints, with a Ragdoll component wired to both and a skin whose material fades to a death look.
// For sandbox scenes and tests (PhysicsProps.h has a floor to land on).
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace engine {
class Scene;
}

namespace game {

class Ragdoll;

struct StickFigure {
    engine::Ref<engine::GameObject> character;
    engine::Ref<Ragdoll> ragdoll;
    // The animated bones and their ragdoll twins, in the same order.
    std::vector<engine::Ref<engine::GameObject>> bones;
    std::vector<engine::Ref<engine::GameObject>> ragdollBones;
};

// The character stands with its feet at `feet`. Every object of the ragdoll is put on `layer`.
StickFigure BuildStickFigure(engine::Scene& scene, engine::Vector3 feet, const std::string& name = "StickFigure", int layer = 0);

}  // namespace game
