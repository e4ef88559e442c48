/*
 * Stores the active scene's build index in LevelManager at the start; Finish loads the room saved
 * in the prefs, or `firstRoomIndex` when none is saved. Without a LevelManager, neither does
 * anything.
 */
#include "game/scenes/PlaceholderLevel.h"

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerPrefKeys.h"

namespace game {

void PlaceholderLevel::Start() {
    if (LevelManager::Instance) LevelManager::Instance->lastActiveScene = engine().activeScene().buildIndex();
}

void PlaceholderLevel::Finish() {
    // An ignored tap changes nothing, so a later one still works.
    if (GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState()) return;
    if (!LevelManager::Instance) return;
    LevelManager::Instance->LoadSpceficLevel(
        engine().prefs().GetInt(PlayerPrefKeys::CurrentRoom, LevelManager::Instance->firstRoomIndex));
}

}  // namespace game
