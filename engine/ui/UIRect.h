// The rectangle a UI element covers. UI objects sit below a Canvas and their transform position is
// in reference-resolution pixels (origin bottom left); `pivot` says where in the rectangle that
// position lies, (0,0) bottom left to (1,1) top right.
#pragma once

#include "engine/math/Vector.h"
#include "engine/render/RenderKind.h"

namespace engine {

class UIRect : public RenderComponent<RenderKind::UIRect> {
public:
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // Screen-space corners after the transform's scale (rotation is not applied).
    Vector2 screenMin() const;
    Vector2 screenMax() const;
    // Edges count as inside.
    bool Contains(Vector2 screenPoint) const;
};

}  // namespace engine
