// docs/economy.md, recounted from the content: what a player earns against what the rooms cost,
// played level by level by a player who wins every level and spends everything at each visit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/content/GameContent.h"

namespace economy {

// Where a player stands after each won level of one pass through the word levels.
struct Visit {
    int32_t level = 0;   // 1 for the first word level, 0 for the tutorial
    int32_t words = 0;
    int32_t earned = 0;  // everything paid so far: the start amount, the tutorial and the levels
    std::size_t room = 0;
    int32_t paidIntoRoom = 0;
    bool completesRoom = false;
    int32_t left = 0;  // the balance after the visit
};

struct Pass {
    std::vector<Visit> visits;
    // The level after which each room is complete (0: the tutorial); none while still open after
    // the last level.
    std::vector<std::optional<int32_t>> completedAfter;
};

// One pass through the word levels; each level's pay loses `hintsPerLevel` hints' price first.
// The room visited after a level is the first one not complete; its parts are paid in their order
// with everything there is, a part the coins do not cover taking them all as a partial payment.
Pass PlayThrough(const game::GameContent& content, int32_t hintsPerLevel);

// The whole of docs/economy.md.
std::string EconomyDocument(const game::GameContent& content);

}  // namespace economy
