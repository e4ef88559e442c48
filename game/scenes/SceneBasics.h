// The launch scene, and the camera and backdrop every scene starts from.
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/scenes/GameAssets.h"

namespace game {

void BuildLaunchScene(engine::Scene& scene, GameAssets& assets);
// The camera and backdrop every scene starts from.
// The default view shows the 1920 reference pixels of the frame's height as 19.2 world units: 100
// pixels a unit, centred on the world's origin. Scenes that zoom keep their UI-side sizes in it.
inline constexpr float kDefaultPixelsPerUnit = 100;

engine::Camera& BuildSceneBasics(engine::Scene& scene, GameAssets& assets);

}  // namespace game
