// A 3D shape of an object for the physics world. Solid colliders give the Rigidbody of their own
// object its shape (or, without one, stand still as static geometry); a trigger collider is never
// solid and reports what touches it to the components of its object (OnTriggerEnter/Stay/Exit).
// Shapes take the object's scale; `center` is in the object's own space.
#pragma once

#include "engine/math/Vector.h"
#include "engine/physics/PhysicsComponent.h"

namespace engine {

class Rigidbody;

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 size{1, 1, 1};  // a box's full extents
    float radius = 0.5f;    // sphere, capsule
    float height = 2;       // a capsule's whole length, caps included
    int direction = 1;      // a capsule's axis: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public PhysicsComponent<Collider> {
public:
    Vector3 center{};
    bool isTrigger = false;

    virtual ColliderShape shape() const = 0;
    // The body this collider shapes: the Rigidbody of its own object, if any.
    Rigidbody* attachedRigidbody() const;
};

}  // namespace engine
