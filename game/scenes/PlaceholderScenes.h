// The launch scene, the stand-in for the tutorial (its name and one button that moves play on the
// way the real tutorial's finish does), and the camera and backdrop every scene starts from.
#pragma once

#include "engine/core/Scene.h"
#include "game/scenes/GameAssets.h"

namespace game {

void BuildLaunchScene(engine::Scene& scene, GameAssets& assets);
void BuildPlaceholderLevel(engine::Scene& scene, GameAssets& assets, const std::string& title);
// The camera and backdrop every scene starts from.
void BuildSceneBasics(engine::Scene& scene, GameAssets& assets);

}  // namespace game
