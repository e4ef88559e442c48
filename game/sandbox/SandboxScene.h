// The toolkit's sandbox: a scene outside the game's scene list (`letterloft --sandbox`) that shows
// the scene components designers wire up, working together on the real engine: walkers on a drawn
// path, a stick figure that turns into a ragdoll and falls onto a floor, pooled balls dropping
// through a trigger volume that counts one layer only, and a camera rig that opens, blends into a
// cutscene, shakes and blinks.
#pragma once

#include <memory>

#include "engine/Engine.h"
#include "game/content/GameContent.h"
#include "game/scenes/GameAssets.h"

namespace game {

// Registers the sandbox as the engine's only scene (index 0). No global manager, so no save, coin
// or analytics of the game is touched.
std::shared_ptr<GameAssets> InstallSandbox(engine::Engine& engine, GameContent content);

void BuildSandboxScene(engine::Scene& scene, GameAssets& assets);

}  // namespace game
