/*
 * Computes a sprite's drawn size: width 2 at x scale -1.5 gives 3.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Vector2 SpriteRenderer::worldSize() const {
    const Vector3 s = transform().lossyScale();
    return {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
}

}  // namespace engine
