// An image the renderer can draw: a name the front-end resolves to a texture region, and its
// natural size in world units. Shared between every renderer that shows it.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct Sprite {
    std::string name;
    Vector2 size{1, 1};
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
