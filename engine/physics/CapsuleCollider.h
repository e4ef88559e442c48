// A capsule around `center` along the object's x, y or z axis (`direction` 0, 1, 2): `height` is its
// whole length, caps included (never less than the two caps).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    ColliderShape shape() const override { return {ColliderShape::Kind::Capsule, {}, radius, height, direction}; }
};

}  // namespace engine
