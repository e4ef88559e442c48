// The button that asks for a hint; it shows itself only while a word level is up.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"

namespace game {

class HintButton : public engine::Component {
public:
    engine::Ref<engine::Button> hintButton;

    void OnGetHint();

protected:
    void Start() override;

private:
    void CheckLevel(int32_t level);

    engine::Connection click_;
    engine::Connection levelStart_;
};

}  // namespace game
