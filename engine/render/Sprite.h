// An image the renderer can draw: a name, its natural size in world units, and how it looks. The
// game's art is procedural (a shape in colours, or a colour emoji glyph), so the look is described
// here and the composer needs no knowledge of the game. Shared between every renderer that shows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct Sprite {
    enum class Shape : uint8_t {
        Rectangle,
        RoundedRectangle,
        Circle,  // an ellipse when the drawn box is not square
        Glyph,   // only the glyph, no shape behind it
        Image,   // a picture file the front-end loads by `image`
    };
    // How a fill amount below 1 cuts the sprite: from the left, from the bottom, or clockwise from
    // twelve o'clock.
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial };

    std::string name;
    Vector2 size{1, 1};

    // Sizes below are shares of the drawn box's shorter side, so one sprite serves any size.
    Shape shape = Shape::Rectangle;
    Color tint{1, 1, 1, 1};  // multiplies the renderer's colour
    float cornerRadius = 0;  // 0.5 makes a pill
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // drawn inside the edge
    Color shadowColor{0, 0, 0, 0};
    Vector2 shadowOffset{0, 0};  // screen directions: negative y drops the shadow below
    float shadowSoftness = 0.04f;  // how far the shadow's edge fades out
    std::string glyph{};         // UTF-8 colour emoji drawn centred over the shape
    float glyphScale = 0.62f;    // the glyph's height
    FillMethod fillMethod = FillMethod::Horizontal;
    std::string image{};  // Shape::Image: the file name in the front-end's asset folder
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
