// How far the cards after a picked card step aside, and how long the step takes: the board's swaps
// move them so, the tutorial script's checks place its pointer by the same distance, and the
// board's layout leaves room for it.
#pragma once

#include "engine/math/Vector.h"

namespace game {

inline constexpr float kStepAsideDistance = 0.3f;
inline constexpr float kStepAsideSeconds = 0.2f;

// The step itself: towards +x in a row, towards -y in a column.
inline constexpr engine::Vector2 StepAside(bool vertical) {
    return vertical ? engine::Vector2{0, -kStepAsideDistance} : engine::Vector2{kStepAsideDistance, 0};
}

}  // namespace game
