/*
 * Keeps the vibration switch and passes header and settings screen requests on to their panels.
 * Awake and ToggleVibration both go through SetVibration, so the field, the stored value and the
 * button's picture change together.
 */
#include "game/audio_settings/GameSettingsManager.h"

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio_settings/SFXManager.h"
#include "game/common/PlayerPrefKeys.h"

namespace game {

void GameSettingsManager::Awake() {
    Instance = this;
    SetVibration(engine().prefs().GetInt(PlayerPrefKeys::VibrationState, 1) == 1);
}

// Without a settings screen the answer is false, as if it were closed.
bool GameSettingsManager::GetSettingsState() const { return settingsScreen && settingsScreen->visible(); }

void GameSettingsManager::SetHeader(bool value, bool immediate) {
    if (headerUIE) headerUIE->SetVisibility(value, immediate);
}

void GameSettingsManager::ToggleVibration() {
    SetVibration(!vibrationState);
    if (SFXManager::Instance) SFXManager::Instance->PlaySwitch(vibrationState);
}

void GameSettingsManager::SetVibration(bool value) {
    vibrationState = value;
    engine().prefs().SetInt(PlayerPrefKeys::VibrationState, value ? 1 : 0);
    // The picture shows what a tap will do, hence the crossed names: vibration on shows
    // vibrationOffSprite.
    if (vibrationBtnIMG) vibrationBtnIMG->SetSprite(value ? vibrationOffSprite : vibrationOnSprite);
}

}  // namespace game
