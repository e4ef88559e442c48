/*
 * Plays effects by taking the next source in the rotation, setting it up and moving on. Both Play
 * and the plain clip overload of PlayClip stop early while muted. SetMute is the one place the
 * switch changes, keeping flag, stored value, sources, picture and listeners in step.
 */
#include "game/audio_settings/SFXManager.h"

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/common/PlayerPrefKeys.h"

namespace game {

void SFXManager::Awake() {
    // A second player destroys its own object and returns before touching Instance, so the first
    // one stays in charge.
    if (Instance && Instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    Instance = this;
    if (dontDestroyOnLoad) {
        transform().SetParent(nullptr);
        engine().DontDestroyOnLoad(gameObject());
    }
}

void SFXManager::Start() {
    SetMute(engine().prefs().GetInt(PlayerPrefKeys::SFXState, 1) != 1);
}

engine::AudioSource* SFXManager::CurrentSource() {
    // An empty source list would make the rotation divide by zero: such a player stays silent.
    if (Sources.empty()) return nullptr;
    // curAS is public and Sources may have shrunk, so an index out of range starts again at 0.
    if (curAS < 0 || curAS >= static_cast<int32_t>(Sources.size())) curAS = 0;
    return Sources[static_cast<std::size_t>(curAS)].get();
}

// Needs a non-empty Sources, which a non-null CurrentSource() has shown. Three sources give 0, 1,
// 2, 0.
void SFXManager::AdvanceSource() { curAS = (curAS + 1) % static_cast<int32_t>(Sources.size()); }

void SFXManager::PlayClip(const SFXClip* sfxClip) {
    if (sfxClip) Play(*sfxClip, engine().random());
}

// An empty or muted play returns before drawing, leaving the generator where it was.
void SFXManager::Play(const SFXClip& sfxClip, engine::Random& random) {
    if (sfxClip.clips.empty() || muted) return;
    engine::AudioSource* source = CurrentSource();
    if (!source) return;
    source->SetVolume(random.Range(sfxClip.volume.x, sfxClip.volume.y));
    source->SetPitch(random.Range(sfxClip.pitch.x, sfxClip.pitch.y));
    source->SetOutputGroup(sfxClip.audioMixer);
    const int32_t index = random.Range(0, static_cast<int32_t>(sfxClip.clips.size()));
    source->clip = sfxClip.clips[static_cast<std::size_t>(index)];
    source->Play();
    AdvanceSource();
}

void SFXManager::PlayClip(const engine::AudioClipRef& clip, float volume) {
    if (!clip || muted) return;
    engine::AudioSource* source = CurrentSource();
    if (!source) return;
    source->SetVolume(volume);
    source->clip = clip;
    source->Play();
    AdvanceSource();
}

void SFXManager::ToggleSFX() {
    SetMute(!muted);
    PlaySwitch(!muted);
}

void SFXManager::PlayClick() {
    // Works only if the switch sounds before the click within the frame; the starting UINT64_MAX
    // stands for no switch yet.
    if (switchFrame_ != time().frameCount()) PlayFeedback(uiSounds.click);
}

void SFXManager::PlaySwitch(bool on) {
    switchFrame_ = time().frameCount();
    PlayFeedback(on ? uiSounds.switchOn : uiSounds.switchOff);
}

void SFXManager::SetMute(bool value) {
    muted = value;
    engine().prefs().SetInt(PlayerPrefKeys::SFXState, muted ? 0 : 1);
    for (auto& source : Sources)
        if (source) source->SetMute(value);
    if (sfxBtnIMG) sfxBtnIMG->SetSprite(muted ? muteSprite : unmuteSprite);
    // Listeners are told last, when everything here already has the new state.
    OnSFXStateChanged.Invoke(muted);
}

}  // namespace game
