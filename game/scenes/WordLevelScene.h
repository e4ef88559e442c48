// Builds word level k of the content: the board, the level text and bubbles, and the win and lose
// panels, with the level's progress keeper wired to them.
#pragma once

#include <cstddef>

#include "engine/core/Scene.h"
#include "game/board/BoardLayout.h"
#include "game/scenes/GameAssets.h"

namespace game {

// Where a word level's board goes, in reference pixels: between the progress bubbles (and the
// theme line, when the level has one) and the play control.
WorldBox WordLevelBoardArea(const GameContent& content, const WordLevel& level);
// The camera view of a word level: its board's box as large as it fits between the progress
// bubbles (and the theme line, when the level has one) and the play control.
BoardView WordLevelView(const GameContent& content, const WordLevel& level);

void BuildWordLevel(engine::Scene& scene, GameAssets& assets, std::size_t levelNumber);

}  // namespace game
