// How far the cards after a picked card step aside, and how long the step takes: the board's swaps
// move them so, and the tutorial script's checks place its pointer by the same distance.
#pragma once

namespace game {

inline constexpr float kStepAsideDistance = 0.3f;
inline constexpr float kStepAsideSeconds = 0.2f;

}  // namespace game
