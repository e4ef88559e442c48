// Builds a room scene from its content: the room model (wall, floor, the parts, a purchase button
// beside each), the counter and fill bar, the next button, the confetti of completion and, where
// the room carries one, the tutorial pointer with its spots.
#pragma once

#include <cstddef>

#include "engine/core/Scene.h"
#include "engine/math/Vector.h"
#include "game/scenes/GameAssets.h"

namespace game {

// Where a room's floor line sits in the world; the room's own frame has its origin there.
inline constexpr engine::Vector2 kRoomOrigin{0, -2.0f};

void BuildRoom(engine::Scene& scene, GameAssets& assets, std::size_t roomIndex);

}  // namespace game
