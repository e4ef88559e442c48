// Installs the game into an engine: the "GlobalManager" template, the scene list by index and the
// before-first-scene hook that spawns the global object.
#pragma once

#include <memory>

#include "engine/Engine.h"
#include "game/scenes/GameAssets.h"

namespace game {

// The assets are shared by the scene builders, which keep them alive as long as the engine.
std::shared_ptr<GameAssets> InstallGame(engine::Engine& engine, GameContent content);

}  // namespace game
