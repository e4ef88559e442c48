/*
 * Hands a character over to its ragdoll and back. Enabling copies the pose, detaches the root and
 * activates it; resetting reverses the parenting and deactivates it. Forces and the kinematic
 * switch go straight to the bodies in rbList, whether or not the ragdoll is enabled. The material
 * fade runs as a separate routine, started on enabling or by request.
 */
#include "game/toolkit/Ragdoll.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/common/VelmorUtilities.h"

namespace game {

namespace {
constexpr const char* kBlend = "TextureBlend";
}

void Ragdoll::EnableRagdoll() {
    if (!ragdoll) return;
    engine::Transform& root = ragdoll->transform();
    // Remembered before detaching. A root that already hangs free keeps the parent stored earlier,
    // so enabling twice does not lose it.
    if (root.parent()) initialParent = &root.parent()->gameObject();
    // The pose is copied and the root detached before activation, so the ragdoll becomes active
    // already in the character's pose.
    CloneBones();
    root.SetParent(nullptr, true);
    ragdoll->SetActive(true);
    if (lerpToDeathMatOnEnable) StartRoutine(C_LerpMaterials());
}

void Ragdoll::CloneBones() {
    const std::size_t count = std::min(ragdollTransforms.size(), charTransforms.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject* bone = ragdollTransforms[i].get();
        const engine::GameObject* source = charTransforms[i].get();
        if (!bone || !source) continue;
        // Local values are copied, so the poses match where the two bone hierarchies do; scale is
        // left alone.
        bone->transform().SetLocalPosition(source->transform().localPosition());
        bone->transform().SetLocalRotation(source->transform().localRotation());
    }
}

void Ragdoll::ResetRagdoll() {
    if (!ragdoll) return;
    engine::Transform& root = ragdoll->transform();
    // Parent first, then the local pose, which is relative to it. With no stored parent the root
    // ends at the world's origin.
    root.SetParent(initialParent ? &initialParent->transform() : nullptr, true);
    root.SetLocalPosition({0, 0, 0});
    root.SetLocalRotation(engine::Quaternion::identity());
    // The blend value is not touched here; ResetDeathMaterial clears it.
    ragdoll->SetActive(false);
}

void Ragdoll::SetKinematic(bool val) {
    for (auto& body : rbList)
        if (body) body->isKinematic = val;
}

void Ragdoll::AddForce(engine::Vector3 force, float forcePower) {
    // Stopped first, all of them, so a ragdoll already flying moves only with the new push.
    for (auto& body : rbList)
        if (body) {
            body->SetVelocity({0, 0, 0});
            body->SetAngularVelocity({0, 0, 0});
        }
    // The same impulse goes to each body, so light bodies gain more speed than heavy ones.
    for (auto& body : rbList)
        if (body) body->AddForce(force * forcePower, engine::ForceMode::Impulse);
}

// Unlike AddForce, this adds to whatever motion the bodies already have.
void Ragdoll::AddExplosionForce(engine::Vector3 explosionPosition, float forcePower, float radius) {
    for (auto& body : rbList)
        if (body) body->AddExplosionForce(forcePower, explosionPosition, radius, 0, engine::ForceMode::Impulse);
}

void Ragdoll::LerpToDeathMaterial() { StartRoutine(C_LerpMaterials()); }

void Ragdoll::ResetDeathMaterial() {
    if (ragdollMeshRenderer) ragdollMeshRenderer->material().SetFloat(kBlend, 0);
}

// With a wait of 1 second and a duration of 2, the blend starts to change after 1 second and ends
// at 1 after 3.
engine::Routine Ragdoll::C_LerpMaterials() {
    co_await VelmorUtilities::GetWaitForSeconds(changeToDeathMatAfter);
    // The duration is read once: a designer changing it mid-fade does not make the ramp jump.
    const float duration = lerpingToDeathMatDuration;
    co_await engine::Tween(time(), duration, ragdollMeshRenderer,
                           [this](float t) { ragdollMeshRenderer->material().SetFloat(kBlend, t); });
    // Lands on the full death look exactly. The renderer is checked again, as it may have gone
    // during the waits.
    if (ragdollMeshRenderer) ragdollMeshRenderer->material().SetFloat(kBlend, 1);
}

}  // namespace game
