// How many swaps a level takes: the game's own solver (the one autoplay taps with) on seeded deals
// of the level, dealt as the game deals them.
#pragma once

#include <vector>

#include "tools/levelgen/LevelGen.h"

namespace levelgen {

// The solver's swaps on each of `deals` deals of `level`, the deal of seed s drawn from the game's
// random numbers seeded with s (1 to deals): every letter of the level shuffled together, then
// handed out to its words in order.
std::vector<int> DealSwaps(const Level& level, int deals);

}  // namespace levelgen
