// The rectangle a UI element covers. UI objects sit below a Canvas and their transform position is
// in screen pixels (origin bottom left); `pivot` says where in the rectangle that position lies,
// (0,0) bottom left to (1,1) top right. Builders place elements in the reference frame; the screen
// layout (ScreenLayout.h) then moves them to the screen's edges.
#pragma once

#include <optional>

#include "engine/math/Vector.h"
#include "engine/render/RenderKind.h"

namespace engine {

class UIRect : public RenderComponent<RenderKind::UIRect> {
public:
    LETTERLOFT_COMPONENT_TYPE(UIRect, RenderComponent<RenderKind::UIRect>)
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    // Which edge of the screen the element keeps to, per axis 0 (left, bottom), 0.5 (centre, with
    // the world) or 1 (right, top). Unset, an element straight below a screen canvas keeps to the
    // edge of the reference frame it sits in the outer third of, else to the centre, and one further
    // down moves with its parent.
    std::optional<Vector2> anchor;

    // Screen-space corners after the transform's scale (rotation is not applied).
    Vector2 screenMin() const;
    Vector2 screenMax() const;
    // Edges count as inside.
    bool Contains(Vector2 screenPoint) const;

private:
    friend struct ScreenLayoutState;
    // What the screen layout has applied so far: the move and the growth. Known, so a new screen
    // size moves the element by the difference only.
    Vector2 layoutShift_{0, 0};
    Vector2 layoutGrowth_{0, 0};
    bool laidOut_ = false;
    Vector2 resolvedAnchor_{0.5f, 0.5f};
};

}  // namespace engine
