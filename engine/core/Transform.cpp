/*
 * Stores only local values and derives world values on demand by recursing up the parent chain, so
 * nothing is cached and moving a parent moves everything below it at once. World setters go the
 * other way: they convert the requested value into the parent's space and store the local result.
 * SetParent and DetachFromParent keep both ends of the parent-child link in step and tell the
 * owner's host about the change.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectHost.h"

namespace engine {

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Leaves the local values alone, so the world pose generally changes; SetParent therefore reads
// the world values before calling this.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    owner_.host().HierarchyChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    GameObject::AssertNoWalk();
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_.host().HierarchyChanged();
    // Called with the new parent linked but the old local values still in place.
    owner_.OnParentChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides out the new parent's scale: world scale 2 under a parent of 4 stores 0.5. A zero
        // parent axis keeps the world value undivided.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quaternion world) {
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint's steps in reverse order: with no rotation, scale 2 and position 5, 3
    // maps to 11 and 11 back to (11 - 5) / 2 = 3. An axis scaled to zero yields 0.
    Vector3 unrotated = localRotation_.Inverse() * (p - localPosition_);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(unrotated.x, localScale_.x), div(unrotated.y, localScale_.y), div(unrotated.z, localScale_.z)};
}

void Transform::Rotate(Vector3 eulerDegrees, bool selfSpace) {
    Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (selfSpace) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // on the left to turn about the world's.
        localRotation_ = (localRotation_ * delta).Normalized();
    } else {
        SetRotation((delta * rotation()).Normalized());
    }
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    if (dir.Magnitude() < 1e-6f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
