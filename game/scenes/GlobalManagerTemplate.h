// The "GlobalManager" object template: the long-lived managers and the always-present UI
// (header, settings screen, loading screen).
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "game/scenes/GameAssets.h"

namespace game {

void BuildGlobalManager(engine::GameObject& root, GameAssets& assets);

}  // namespace game
