// The launch scene, and the camera and backdrop every scene starts from.
#pragma once

#include "engine/core/Scene.h"
#include "game/scenes/GameAssets.h"

namespace game {

void BuildLaunchScene(engine::Scene& scene, GameAssets& assets);
// The camera and backdrop every scene starts from.
void BuildSceneBasics(engine::Scene& scene, GameAssets& assets);

}  // namespace game
