/*
 * Loads and stores a mute flag of its own and hands the chosen effect to SFXManager.
 */
#include "game/audio_settings/IngameSFX.h"

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/common/PlayerPrefKeys.h"

namespace game {

void IngameSFX::Start() { muted = engine().prefs().GetInt(PlayerPrefKeys::SFXState, 1) != 1; }

void IngameSFX::SetSFX(bool mute) {
    // The stored value means sound on, the reverse of the flag: muted is written as 0.
    muted = mute;
    engine().prefs().SetInt(PlayerPrefKeys::SFXState, mute ? 0 : 1);
}

void IngameSFX::PlayTempSFX() {
    if (muted || !SFXManager::Instance) return;
    SFXManager::Instance->PlayClip(tempSFX);
}

}  // namespace game
