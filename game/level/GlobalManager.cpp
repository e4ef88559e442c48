/*
 * Spawns the global object from its template, or logs an error and goes on without it. Awake keeps
 * the first copy across scene loads and destroys later ones before they replace Instance.
 */
#include "game/level/GlobalManager.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"

namespace game {

void GlobalManager::SpawnGlobalManager(engine::Engine& engine) {
    if (!engine.HasTemplate("GlobalManager")) {
        engine::Log::Error("The GlobalManager template is missing; inspect the resource folder.");
        return;
    }
    engine.Instantiate("GlobalManager");
}

void GlobalManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

}  // namespace game
