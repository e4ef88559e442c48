// Holds the Rigidbody of its own object to `connectedBody`. The joint takes hold in the pose the two
// bodies have when it (or the later of them) joins the world, so that pose is its rest; `anchor`, in
// the object's own space, is the point both bodies share. Without both bodies in the world it does
// nothing, and it takes hold again when they are back.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsComponent.h"

namespace engine {

class Rigidbody;

struct JointSettings {
    enum class Kind { Fixed, Hinge, ConeTwist };
    Kind kind = Kind::Fixed;
    Vector3 axis{1, 0, 0};       // hinge axis, twist axis (own space)
    Vector3 swingAxis{0, 1, 0};  // cone-twist: the first swing's axis
    bool useLimits = false;      // hinge
    float min = 0, max = 0;      // hinge limits in degrees
    float twistLimit = 0;        // cone-twist spans in degrees, each way from the rest pose
    float swing1Limit = 0, swing2Limit = 0;
};

class Joint : public PhysicsComponent<Joint> {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{};
    // Whether the two bodies still collide with each other (a ragdoll's neighbours should not).
    bool enableCollision = false;

    virtual JointSettings settings() const = 0;
};

}  // namespace engine
