// Reads a dealt board and works out the swaps that solve it: what autoplay and the end-to-end
// tests tap. Every swap puts at least one misplaced card right, so a board of n misplaced cards
// takes fewer than n swaps.
#pragma once

#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "game/board/Card.h"
#include "game/board/Collection.h"

namespace game {

using CardPair = std::pair<Card*, Card*>;

// All the swaps, in order, as pairs of cards to tap. A collection that already spells its word but
// was never tested gets its first card paired with itself (a same-card swap makes it test itself).
// Empty when the board is solved, or when its letters cannot spell its words.
std::vector<CardPair> SolvingSwaps(const std::vector<engine::Ref<Collection>>& collections);

}  // namespace game
