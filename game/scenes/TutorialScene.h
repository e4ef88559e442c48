// Builds the tutorial scene from content/tutorial.json: the two levels' columns (level two's pop
// in when it begins), the tutorial board's card template, shuffler and swapper, the guide pointer
// and its spots, the caption, and the progress keeper whose win panel pays the tutorial's coins.
#pragma once

#include "engine/core/Scene.h"
#include "game/scenes/GameAssets.h"

namespace game {

void BuildTutorialLevel(engine::Scene& scene, GameAssets& assets);

}  // namespace game
