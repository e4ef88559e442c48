// What the game pays and charges, in coins of its currency (kGameCurrency): the "economy" section
// of content/tuning.json. The defaults are the game's own sums. Room parts carry their own prices
// (rooms.json) and the currency its start amount and cap (the "currency" section).
#pragma once

#include <cstdint>

namespace game {

struct Economy {
    int32_t hintPrice = 1;
    int32_t tutorialCoins = 3;     // the tutorial's win, whatever its number of words
    int32_t coinsPerWord = 1;      // a word level's win pays this for each of its words
    int32_t endScreenBonus = 146;  // an end-screen manager's bonus on a win, whatever the level
    bool operator==(const Economy&) const = default;
};

}  // namespace game
