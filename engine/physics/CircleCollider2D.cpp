/*
 * Tests a world point against the scaled circle by squared distances, avoiding a square root.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

float CircleCollider2D::worldRadius() const {
    const Vector3 s = transform().lossyScale();
    // Absolute values let mirrored scales count by size: radius 0.5 at scale (-2, 1) gives 1.
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const {
    const float r = worldRadius();
    const Vector2 d = world - worldCenter();
    return d.x * d.x + d.y * d.y <= r * r;
}

}  // namespace engine
