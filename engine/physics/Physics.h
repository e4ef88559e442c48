// Scene queries against the 3D physics world of a context.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class ObjectHost;

class Physics {
public:
    Physics() = delete;

    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr uint32_t LayerBit(int layer) { return 1u << static_cast<uint32_t>(layer); }

    // False without a hit, and where the build has no 3D physics. `direction` need not be unit.
    static bool Raycast(ObjectHost& host, Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), uint32_t layerMask = AllLayers);
};

}  // namespace engine
