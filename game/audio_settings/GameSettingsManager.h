// Owns the header bar, the settings button and the settings screen, and the vibration switch.
// Its main service: while the settings screen is open, taps meant for the game do nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Image.h"

namespace game {

class GameSettingsManager : public engine::Component {
public:
    static inline engine::Ref<GameSettingsManager> Instance;

    engine::Ref<engine::AnimatedPanel> headerUIE;
    engine::Ref<engine::AnimatedPanel> settingsBtnUIE;
    engine::Ref<engine::AnimatedPanel> settingsScreen;
    // Shown while vibration is off (tap to turn it on), and the other way round.
    engine::SpriteRef vibrationOnSprite;
    engine::SpriteRef vibrationOffSprite;
    engine::Ref<engine::Image> vibrationBtnIMG;
    bool vibrationState = true;

    // True while the settings screen is shown.
    bool GetSettingsState() const;
    void SetHeader(bool value, bool immediate);
    void ToggleVibration();
    // Does nothing; no code calls it, it is there for scene bindings.
    void SetSettingsBTN(bool /*value*/) {}

protected:
    void Awake() override;

private:
    void SetVibration(bool value);
};

}  // namespace game
