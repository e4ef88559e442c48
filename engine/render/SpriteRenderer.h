// Draws a sprite in the world at its object's transform. Higher sorting orders draw on top, and a
// tap on overlapping colliders goes to the object whose renderer sorts highest.
#pragma once

#include "engine/math/Vector.h"
#include "engine/render/RenderKind.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public RenderComponent<RenderKind::SpriteRenderer> {
public:
    LETTERLOFT_COMPONENT_TYPE(SpriteRenderer, RenderComponent<RenderKind::SpriteRenderer>)
    SpriteRef sprite;
    Color color;
    int sortingOrder = 0;
    Vector2 size{1, 1};  // world units before the transform's scale

    // The drawn size once the transform's scale is applied (negative scales mirror; the size is kept positive).
    Vector2 worldSize() const;
};

}  // namespace engine
