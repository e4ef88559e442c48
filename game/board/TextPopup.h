// Shows a solved word as floating text over the board: the label moves, scales and tints towards
// its targets along its own curves, then snaps back to how it looked when the animation began.
#pragma once

#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "engine/render/WorldText.h"
#include "game/content/BoardContent.h"

namespace game {

// Its targets, duration and curves (`targetColor` to `scaleCurve`) are designer data kept whole.
class TextPopup : public engine::Component, public PopupMotionContent {
public:
    // A request to show this text.
    engine::Event<const std::u16string&> OnPopupText;

    engine::Ref<engine::WorldText> popupText;

    engine::Routine C_PopupAnimation();

protected:
    void Start() override;

private:
    void OnPopupTextEvent(const std::u16string& text);

    engine::Connection popupText_;
};

}  // namespace game
