// The one sound-effect player: plays every effect of the game over a fixed set of sources used in
// turn, with a random recording, volume and pitch per play, and owns the stored sound switch.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

// true: sound effects are now muted.
using SFXChangedEvent = engine::Event<bool>;

class SFXManager : public engine::Component {
public:
    // Interchangeable recordings with the ranges a play draws its volume and pitch from.
    struct SFXClip {
        std::vector<engine::AudioClipRef> clips;
        engine::Vector2 volume{1, 1};
        engine::Vector2 pitch{1, 1};
        engine::AudioMixerGroupRef audioMixer;
    };

    // The interface's own sounds: every button's click and a settings switch turning on or off.
    struct UiSounds {
        SFXClip click;
        SFXClip switchOn;
        SFXClip switchOff;
    };

    static inline engine::Ref<SFXManager> Instance;

    // A list of all the audio sources to play the sounds on.
    std::vector<engine::Ref<engine::AudioSource>> Sources;
    engine::SpriteRef muteSprite;
    engine::SpriteRef unmuteSprite;
    engine::Ref<engine::Image> sfxBtnIMG;
    bool dontDestroyOnLoad = false;
    SFXChangedEvent OnSFXStateChanged;
    int32_t curAS = 0;
    bool muted = false;
    UiSounds uiSounds;

    void PlayClip(const SFXClip* sfxClip);
    void PlayClip(const SFXClip& sfxClip) { PlayClip(&sfxClip); }
    void PlayClip(const engine::AudioClipRef& clip, float volume);
    void SetMute(bool value);
    // The sound switch: turning on is heard; turning off falls silent at once, as the switch asks.
    void ToggleSFX();
    bool IsMuted() const { return muted; }
    // Feedback sounds (buttons, switches, coins landing) draw their recording, volume and pitch from
    // a generator of their own, so hearing them never changes what the game's generator deals next.
    void PlayFeedback(const SFXClip& sfxClip) { Play(sfxClip, feedbackRandom_); }
    // A button's click. A switch that sounded in this frame was the tap's sound already: its own
    // on or off stands for the click, so the tap is heard once.
    void PlayClick();
    void PlaySwitch(bool on);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::AudioSource* CurrentSource();
    void AdvanceSource();
    void Play(const SFXClip& sfxClip, engine::Random& random);

    uint64_t switchFrame_ = UINT64_MAX;  // the frame a switch last sounded in
    engine::Random feedbackRandom_;
};

using SFXClip = SFXManager::SFXClip;

}  // namespace game
