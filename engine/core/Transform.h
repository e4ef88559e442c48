// Position, rotation and scale of a scene object, relative to its parent.
#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

// A node in a tree linked by raw pointers. Local values are the stored state; world getters
// compute through the parents on each call, so their cost grows with depth. Copying is disabled
// because parents and children refer to a transform by its address.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Bounds-checked: an index past the end throws std::out_of_range, and so does a negative one,
    // which becomes a huge unsigned value.
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    int GetSiblingIndex() const;
    Transform* root();

    // With worldPositionStays the object keeps its world position, rotation and scale.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    // The local setters write the field directly and notify nobody; children pick up the change
    // when their world values are next read.
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }

    // The delta is along world axes, whatever the object's own rotation.
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    // Rotates by Euler angles in the object's own space (self) or the world's.
    void Rotate(Vector3 eulerDegrees, bool selfSpace = true);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = {0, 1, 0});

private:
    friend class GameObject;
    void DetachFromParent();

    GameObject& owner_;
    // Null for a root, whose local values are then its world values.
    Transform* parent_ = nullptr;
    // Not owned. The order is the sibling order, and SetParent appends, so a newly attached child
    // comes last.
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
