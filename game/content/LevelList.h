// The word levels in play order (content/levels.json): each level's words, and for each word
// whether its collection is a row or a column and which grid cell its first letter sits in.
#pragma once

#include <cstdint>
#include <functional>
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

// Whether a clue can be drawn: the front-end asks the emoji font it draws with. The game itself
// knows no fonts, so without a test clues are not held to one.
using ClueTest = std::function<bool(std::string_view clue)>;

struct LevelChecks {
    // The number the player sees on the first level of the list: faults name a level by it.
    int32_t firstLevelNumber = 1;
    ClueTest canDrawClue;
};

class ContentFaults;
class ContentReader;

// Throws ContentErrors naming the file, the level and the field of every fault: an empty word or
// one with anything but letters A-Z, a card slot outside the play area or on another word's slot, a
// bubble count that differs from the number of words, a level that repeats an earlier one, a
// missing, mistyped, unknown or doubled field. Words come out in upper case.
LevelList ParseLevelList(std::string_view text, const std::string& file, const BoardContent& board, const LevelChecks& checks = {});
// The same on a parsed file, keeping the faults: each level is read on its own.
LevelList ReadLevelList(const ContentReader& root, const BoardContent& board, const LevelChecks& checks, ContentFaults& faults);

}  // namespace game
