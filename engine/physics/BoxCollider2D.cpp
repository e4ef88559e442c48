/*
 * Tests a world point's offset from the collider's centre against the scaled half extents, edges
 * included; fabs keeps a mirrored scale from rejecting every point.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    const Vector3 s = transform().lossyScale();
    const Vector2 local = ToLocalFrame(world - worldCenter());
    const float halfW = size.x * std::fabs(s.x) / 2;
    const float halfH = size.y * std::fabs(s.y) / 2;
    return std::fabs(local.x) <= halfW && std::fabs(local.y) <= halfH;
}

}  // namespace engine
