// A rectangle collider, `size` in the object's units before its scale.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    LETTERLOFT_COMPONENT_TYPE(BoxCollider2D, Collider2D)
    Vector2 size{1, 1};

    bool OverlapPoint(Vector2 world) const override;
};

}  // namespace engine
