// A ball of `radius` around `center`; under a non-uniform scale it takes the largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override { return {ColliderShape::Kind::Sphere, {}, radius, 0, 0}; }
};

}  // namespace engine
