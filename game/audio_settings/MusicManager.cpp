/*
 * Runs the music source and its button from one flag, isOn, which Start loads from the prefs and
 * ToggleMusic flips and stores.
 */
#include "game/audio_settings/MusicManager.h"

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio_settings/SFXManager.h"
#include "game/common/PlayerPrefKeys.h"

namespace game {

void MusicManager::ShowPicture(const engine::SpriteRef& sprite) {
    if (musicIMG) musicIMG->SetSprite(sprite);
}

void MusicManager::Start() {
    isOn = engine().prefs().GetInt(PlayerPrefKeys::MusicState, 1) == 1;
    // Set even when the music is off, so that a later ToggleMusic starts it at the right volume.
    if (musicAudioSource) musicAudioSource->SetVolume(musicVolume);
    if (isOn) {
        if (musicAudioSource) musicAudioSource->Play();
        ShowPicture(muteIMG);
    } else {
        ShowPicture(unmuteIMG);
    }
}

void MusicManager::ToggleMusic() {
    // Remembers the state before the flip, since the branches below ask what the music was doing:
    // with wasOn true the source is paused and isOn is already false.
    const bool wasOn = isOn;
    isOn = !isOn;
    if (wasOn) {
        ShowPicture(unmuteIMG);
        if (musicAudioSource) musicAudioSource->Pause();
    } else {
        ShowPicture(muteIMG);
        if (musicAudioSource) {
            // A paused source resumes where it stopped; one that never played starts from the top.
            if (musicAudioSource->paused()) musicAudioSource->UnPause();
            else musicAudioSource->Play();
        }
    }
    engine().prefs().SetInt(PlayerPrefKeys::MusicState, isOn ? 1 : 0);
    if (SFXManager::Instance) SFXManager::Instance->PlaySwitch(isOn);
}

}  // namespace game
