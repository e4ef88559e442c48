// A box of `size` (full extents) around `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

    ColliderShape shape() const override { return {ColliderShape::Kind::Box, size, 0, 0, 0}; }
};

}  // namespace engine
