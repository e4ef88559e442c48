// Plays one designer-chosen effect on request, with its own copy of the sound switch.
#pragma once

#include "engine/core/Component.h"
#include "game/audio_settings/SFXManager.h"

namespace game {

class IngameSFX : public engine::Component {
public:
    static inline engine::Ref<IngameSFX> Instance;

    SFXClip tempSFX;
    bool muted = false;

    // true = muted, as in OnSFXStateChanged.
    void SetSFX(bool mute);
    void PlayTempSFX();

protected:
    void Awake() override { Instance = this; }
    void Start() override;
};

}  // namespace game
