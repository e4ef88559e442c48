// Stand-in scenes for the tutorial, the word levels and the rooms: each shows its name and one
// button that moves play on the way the real scene's finish does, so the level cycle can be walked.
#pragma once

#include "engine/core/Scene.h"
#include "game/scenes/GameAssets.h"

namespace game {

void BuildLaunchScene(engine::Scene& scene, GameAssets& assets);
void BuildPlaceholderLevel(engine::Scene& scene, GameAssets& assets, const std::string& title);
void BuildPlaceholderRoom(engine::Scene& scene, GameAssets& assets, const std::string& title);
// The camera and backdrop every scene starts from.
void BuildSceneBasics(engine::Scene& scene, GameAssets& assets);

}  // namespace game
