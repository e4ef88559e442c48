/*
 * Passes ray queries on to the host's physics world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/ObjectHost.h"

namespace engine {

bool Physics::Raycast(ObjectHost& host, Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    PhysicsWorld* world = host.Find<PhysicsWorld>();
    // Without a world the result is false and hit stays untouched.
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit);
}

}  // namespace engine
