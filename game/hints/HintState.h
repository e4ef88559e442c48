// The step a running hint is at.
#pragma once

#include <cstdint>

namespace game {

enum class HintState : int32_t {
    ChoosingWrongChar = 0,    // the pointer shows the misplaced card
    ChoosingCorrectChar = 1,  // the pointer shows the card with the right letter
};

}  // namespace game
