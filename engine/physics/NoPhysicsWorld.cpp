// The web build has no 3D physics (Bullet is not there); a scene that asks for it hears so once.
#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::unique_ptr<PhysicsWorld> CreatePhysicsWorld() {
    Log::Warning("3D physics is not in this build: rigid bodies, colliders, joints and triggers do nothing");
    return nullptr;
}

}  // namespace engine
