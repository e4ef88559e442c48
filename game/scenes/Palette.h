// The game's colours, in one place so every screen speaks the same palette.
#pragma once

#include "engine/math/Vector.h"

namespace game::palette {

inline constexpr engine::Color kBackdrop{0.98f, 0.93f, 0.84f, 1};    // warm paper
inline constexpr engine::Color kPanel{1.0f, 0.98f, 0.94f, 1};
inline constexpr engine::Color kShade{0.13f, 0.10f, 0.16f, 0.55f};  // behind modal screens
inline constexpr engine::Color kInk{0.22f, 0.17f, 0.27f, 1};
// Dark enough that the panel white on a button reads at better than 4.5:1.
inline constexpr engine::Color kAccent{0.72f, 0.31f, 0.06f, 1};    // buttons, bar fill
inline constexpr engine::Color kAccentDark{0.58f, 0.25f, 0.07f, 1};  // text on the paper, 5:1 or better
inline constexpr engine::Color kTeal{0.24f, 0.66f, 0.64f, 1};
inline constexpr engine::Color kSolved{0.10f, 0.47f, 0.30f, 1};  // a spelled word's badge, under panel-white text
inline constexpr engine::Color kClueDisc{1.0f, 0.98f, 0.94f, 0.9f};
inline constexpr engine::Color kBarBack{0.90f, 0.84f, 0.76f, 1};

}  // namespace game::palette
