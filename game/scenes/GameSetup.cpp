/*
 * Registers the global object's template, the hook that spawns it and a builder for each scene
 * index. Nothing is built here: the builders run later, and each holds a shared pointer to the
 * same assets.
 */
#include "game/scenes/GameSetup.h"

#include "game/level/GlobalManager.h"
#include "game/scenes/GlobalManagerTemplate.h"
#include "game/scenes/SceneBasics.h"
#include "game/scenes/RoomScene.h"
#include "game/scenes/TutorialScene.h"
#include "game/scenes/WordLevelScene.h"

namespace game {

std::shared_ptr<GameAssets> InstallGame(engine::Engine& engine, GameContent content) {
    auto assets = std::make_shared<GameAssets>(std::move(content));
    const SceneLayout& layout = assets->content().scenes;

    engine.RegisterTemplate("GlobalManager", [assets](engine::GameObject& root) { BuildGlobalManager(root, *assets); });
    engine.AddBeforeFirstSceneHook([](engine::Engine& e) { GlobalManager::SpawnGlobalManager(e); });

    engine.RegisterScene(0, "Launch", [assets](engine::Scene& s) { BuildLaunchScene(s, *assets); });
    // Without a tutorial its index is left unregistered.
    if (layout.tutorialLevelAvailable)
        engine.RegisterScene(layout.tutorialLevelIndex, "Tutorial",
                             [assets](engine::Scene& s) { BuildTutorialLevel(s, *assets); });
    // Both ends are included. k counts from zero within the levels: with a first index of 2, scene
    // 4 gets k = 2 and the name "Word level 3".
    for (int32_t i = layout.firstLevelIndex; i <= layout.lastLevelIndex; ++i) {
        const auto k = static_cast<std::size_t>(i - layout.firstLevelIndex);
        engine.RegisterScene(i, "Word level " + std::to_string(k + 1), [assets, k](engine::Scene& s) { BuildWordLevel(s, *assets, k); });
    }
    for (int32_t i = layout.firstRoomIndex; i <= layout.lastRoomIndex; ++i) {
        const auto k = static_cast<std::size_t>(i - layout.firstRoomIndex);
        // at() throws if the layout has more room indices than the content has rooms, so a
        // mismatch shows at install time.
        engine.RegisterScene(i, assets->content().rooms.rooms.at(k).title, [assets, k](engine::Scene& s) { BuildRoom(s, *assets, k); });
    }
    return assets;
}

}  // namespace game
