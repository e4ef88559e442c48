// Builds word level k of the content: the board, the level text and bubbles, and the win and lose
// panels, with the level's progress keeper wired to them.
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Platform.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/board/BoardLayout.h"
#include "game/board/TextPopup.h"
#include "game/scenes/GameAssets.h"

namespace game {

// Whether `screen` is wider than tall: the level's UI then stands in a column beside the board.
bool IsWide(const engine::ScreenInfo& screen);

// Where a word level's board goes, in reference pixels: between the progress bubbles (and the
// theme line, when the level has one) and the play control, on `screen` (a taller screen gives
// the board the extra height its UI leaves, a wider one the extra width). On a wide screen: the
// safe area right of the UI's column, clear of the gear's and the hint button's bands.
WorldBox WordLevelBoardArea(const GameContent& content, const WordLevel& level, const engine::ScreenInfo& screen = {});
// The camera view of a word level: its board's box, every card at its largest, as large as it
// fits in that area, with cards no larger than a comfortable size.
BoardView WordLevelView(const GameContent& content, const WordLevel& level, const engine::ScreenInfo& screen = {});

// Sizes the solved word's popup for `view` as it is in the default view, and places it so that the
// longest word of `level` stays inside the screen's safe area all along its motion.
void FitWordPopup(TextPopup& popup, const PopupContent& look, const WordLevel& level, const BoardView& view,
                  const engine::ScreenInfo& screen);

// Points the scene camera at `view`.
void ShowView(engine::Camera& camera, const BoardView& view);
// A line of text in the band under the bubbles that a theme line (or the tutorial's caption) takes;
// on a wide screen a long one is set smaller, so that it fits the column beside the board.
void MakeThemeLine(engine::Transform& canvas, const GameContent& content, const std::string& name, const std::string& text,
                   const engine::ScreenInfo& screen);
// Where a reference-frame point of the UI below the board stands on `screen`: such UI keeps to the
// screen's safe bottom, so a taller screen moves it down; a wide screen moves it into the column.
engine::Vector2 UiPointBelow(const engine::ScreenInfo& screen, engine::Vector2 reference);
// On a wide screen, moves the level's UI on `canvas` (title, bubbles, theme line, play control)
// into a column at the safe area's left, the upper part keeping to its top, the play control to
// its bottom. Call it once the canvas holds all of them, before the screen's layout first runs.
void StandBesideBoard(engine::Transform& canvas, const engine::ScreenInfo& screen);

void BuildWordLevel(engine::Scene& scene, GameAssets& assets, std::size_t levelNumber);

}  // namespace game
