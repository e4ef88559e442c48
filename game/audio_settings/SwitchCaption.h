// Says a settings switch's state in words beside its button ("On" or "Off"), so the state never
// rests on the badge's colour alone. It reads the button's picture, which the switch's owner sets,
// so it follows every way the switch can change.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Image.h"

namespace game {

class SwitchCaption : public engine::Component {
public:
    LETTERLOFT_COMPONENT_TYPE(SwitchCaption, engine::Component)
    engine::Ref<engine::Image> button;
    engine::SpriteRef onPicture;  // what the button shows while the switch is on
    engine::Ref<engine::TextLabel> caption;
    std::string onWord = "On", offWord = "Off";  // in the player's language

protected:
    void Start() override { Show(); }
    void LateUpdate() override { Show(); }

private:
    void Show();
};

}  // namespace game
