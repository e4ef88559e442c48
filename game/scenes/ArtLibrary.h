// The game's art table: what each sprite name looks like, in the game's palette. The art is
// procedural (shapes, colours and colour emoji), so this table is all the art there is.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace game {

class ArtLibrary {
public:
    // The look of `name`. A name the table does not know still shows: "icon_*" as a round badge,
    // "rounded_*" as a rounded box, anything else as a plain box, each in the renderer's colour.
    static engine::Sprite Describe(const std::string& name);
    static bool Knows(std::string_view name);
};

}  // namespace game
