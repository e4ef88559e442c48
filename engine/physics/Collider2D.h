// A 2D shape in the world plane that taps can hit. Shapes follow the object's position, scale and
// spin about z; `offset` is in the object's own (unscaled) units.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider2D : public Component {
public:
    LETTERLOFT_COMPONENT_TYPE(Collider2D, Component)
    Vector2 offset;

    // Whether the world point (x, y; z is ignored) lies in the shape. Edges count as inside.
    virtual bool OverlapPoint(Vector2 world) const = 0;

    // The shape's centre in the world plane.
    Vector2 worldCenter() const;

protected:
    // The object's spin about z in radians, read from where its x axis points.
    float worldAngle() const;
    // Rotates a world-plane vector into the object's unrotated frame.
    Vector2 ToLocalFrame(Vector2 worldDelta) const;
};

}  // namespace engine
