/*
 * Places a 2D shape in the world from its object's transform; worldCenter and ToLocalFrame both
 * turn by worldAngle, in opposite senses.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

float Collider2D::worldAngle() const {
    const Vector3 right = transform().right();
    return std::atan2(right.y, right.x);
}

Vector2 Collider2D::worldCenter() const {
    const Vector3 s = transform().lossyScale();
    const Vector2 scaled{offset.x * s.x, offset.y * s.y};
    const float a = worldAngle();
    const float c = std::cos(a), sn = std::sin(a);
    const Vector3 p = transform().position();
    // Scale comes before spin: offset (1, 0) at scale 2 and a quarter turn lands at p + (0, 2).
    return {p.x + scaled.x * c - scaled.y * sn, p.y + scaled.x * sn + scaled.y * c};
}

Vector2 Collider2D::ToLocalFrame(Vector2 d) const {
    const float a = worldAngle();
    const float c = std::cos(a), s = std::sin(a);
    return {d.x * c + d.y * s, -d.x * s + d.y * c};
}

}  // namespace engine
