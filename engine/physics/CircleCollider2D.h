// A circle collider. A non-uniform scale keeps it round, sized by the larger of the x and y scales.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    bool OverlapPoint(Vector2 world) const override;
    float worldRadius() const;
};

}  // namespace engine
