/*
 * Derives an element's screen box from its transform, size and pivot, and tests points against it.
 */
#include "engine/ui/UIRect.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Vector2 UIRect::screenMin() const {
    const Vector3 p = transform().position();
    const Vector3 s = transform().lossyScale();
    // A mirrored element still covers the same span around its pivot as drawn.
    const float w = size.x * std::fabs(s.x);
    const float h = size.y * std::fabs(s.y);
    // The pivot's share of the width lies left of the position: 100 wide at x = 200 with pivot
    // 0.25 spans 175 to 275.
    return {p.x - pivot.x * w, p.y - pivot.y * h};
}

Vector2 UIRect::screenMax() const {
    const Vector3 s = transform().lossyScale();
    return screenMin() + Vector2{size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
}

bool UIRect::Contains(Vector2 screenPoint) const {
    const Vector2 lo = screenMin();
    const Vector2 hi = screenMax();
    return screenPoint.x >= lo.x && screenPoint.x <= hi.x && screenPoint.y >= lo.y && screenPoint.y <= hi.y;
}

}  // namespace engine
