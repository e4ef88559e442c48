// Builds word level k of the content: the board, the level text and bubbles, and the win and lose
// panels, with the level's progress keeper wired to them.
#pragma once

#include <cstddef>

#include "engine/core/Scene.h"
#include "game/scenes/GameAssets.h"

namespace game {

void BuildWordLevel(engine::Scene& scene, GameAssets& assets, std::size_t levelNumber);

}  // namespace game
