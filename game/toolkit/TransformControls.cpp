/*
 * Forwards simple commands to the object's transform, the larger ones building on the smaller.
 */
#include "game/toolkit/TransformControls.h"

namespace game {

void TransformControls::SetParent(engine::GameObject* parent) {
    transform().SetParent(parent ? &parent->transform() : nullptr, true);
}

void TransformControls::SetParentAndResetTransform(engine::GameObject* parent) {
    SetParent(parent);
    // Must follow the re-parenting: local zero then means the new parent's origin, not the old
    // one's. The scale is not reset.
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalRotation(engine::Quaternion::identity());
}

void TransformControls::SetPositionToTarget(const engine::GameObject& target) {
    transform().SetPosition(target.transform().position());
}

void TransformControls::SetPositionAndRotationToTarget(const engine::GameObject& target) {
    SetPositionToTarget(target);
    transform().SetRotation(target.transform().rotation());
}

}  // namespace game
