/*
 * Rescales the physics step from the value Awake saved, so repeated changes do not compound: scale
 * 0.5 turns 0.02 into 0.01.
 */
#include "game/level/GameTimeManager.h"

#include "engine/Engine.h"

namespace game {

void GameTimeManager::Awake() {
    Instance = this;
    defaultFixedDeltaTime = engine().clock().fixedDeltaTime();
}

void GameTimeManager::ChangeTimeScale(float value) {
    auto& clock = engine().clock();
    clock.SetTimeScale(value);
    clock.SetFixedDeltaTime(defaultFixedDeltaTime * clock.timeScale());
}

}  // namespace game
