// The word levels in play order (content/levels.json): each level's words, and for each word
// whether its collection is a row or a column and which grid cell its first letter sits in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/content/BoardContent.h"
#include "game/content/WordLevel.h"

namespace game {

struct PlayArea {
    engine::Vector2 min{-5, -6.5f};
    engine::Vector2 max{5, 6.5f};
    bool operator==(const PlayArea&) const = default;
};

struct LevelList {
    PlayArea playArea;
    std::vector<WordLevel> levels;
    bool operator==(const LevelList&) const = default;
};

// Throws ContentError naming the file, the level and the field: an empty word or one with anything
// but letters A-Z, a card slot outside the play area or on another word's slot, a bubble count that
// differs from the number of words, a missing or mistyped field. Words come out in upper case.
LevelList ParseLevelList(std::string_view text, const std::string& file, const BoardContent& board);

}  // namespace game
