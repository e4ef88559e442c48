// Swaps an animated character for a physics copy of its skeleton: the ragdoll takes the character's
// pose bone by bone, leaves the character and falls; forces go to all its bodies at once, and its
// skin can fade to a death look through the material parameter "TextureBlend". Reset puts it back
// under the character, inactive, ready for the next time.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace engine {
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class Ragdoll : public engine::Component {
public:
    std::vector<engine::Ref<engine::Rigidbody>> rbList;
    std::vector<engine::Ref<engine::GameObject>> ragdollTransforms;
    // Bone i here is the animated character's match of ragdoll bone i.
    std::vector<engine::Ref<engine::GameObject>> charTransforms;
    // The ragdoll root; inactive while the character is animated.
    engine::Ref<engine::GameObject> ragdoll;
    // Its material blends a normal look (0) and a death look (1) by "TextureBlend".
    engine::Ref<engine::SkinnedMeshRenderer> ragdollMeshRenderer;
    float changeToDeathMatAfter = 0;
    float lerpingToDeathMatDuration = 0;
    bool lerpToDeathMatOnEnable = false;
    // Where the ragdoll root hung when it was last enabled.
    engine::Ref<engine::GameObject> initialParent;

    const std::vector<engine::Ref<engine::Rigidbody>>& GetRagdollTransformsList() const { return rbList; }
    void EnableRagdoll();
    void ResetRagdoll();
    // A bone list shorter on the character's side than on the ragdoll's stops at the shorter one.
    void CloneBones();
    void SetKinematic(bool val);
    // Every body stops, then takes force x forcePower as an impulse at the next physics step.
    void AddForce(engine::Vector3 force, float forcePower);
    void AddExplosionForce(engine::Vector3 explosionPosition, float forcePower, float radius);
    void LerpToDeathMaterial();
    void ResetDeathMaterial();

private:
    engine::Routine C_LerpMaterials();
};

}  // namespace game
