// The 3D physics world as the components see it: they join it while they are in effect and leave
// it when disabled or destroyed; the engine steps it on the fixed physics step. Bullet stands
// behind it in the native build; the web build has no world at all, so every component holds its
// designer data and simply does nothing.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;

    // Components announce themselves; the world reads their data at the next step, so a body, its
    // colliders and its joints may join in any order within a frame.
    virtual void Add(Rigidbody& body) = 0;
    virtual void Remove(Rigidbody& body) = 0;
    virtual void Add(Collider& collider) = 0;
    // Also ends the collider's trigger contacts at once (their exit reports), while it still exists.
    virtual void Remove(Collider& collider) = 0;
    virtual void Add(Joint& joint) = 0;
    virtual void Remove(Joint& joint) = 0;

    // One fixed step: read the components (poses moved by code, forces), simulate, write the poses
    // of dynamic bodies back to their transforms, then report trigger contacts.
    virtual void Step(float seconds) = 0;

    // The nearest solid collider (triggers are not hit) on a layer of `layerMask` along the ray.
    virtual bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit) = 0;

    virtual Vector3 gravity() const = 0;
    virtual void SetGravity(Vector3 gravity) = 0;
};

// The world of this build; nullptr (after one log line) where the build has no 3D physics.
std::unique_ptr<PhysicsWorld> CreatePhysicsWorld();

}  // namespace engine
