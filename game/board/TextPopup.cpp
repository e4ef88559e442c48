/*
 * Plays a floating text on request: Start connects the event, each event sets the label's text and
 * starts a routine that animates the label and then restores it.
 */
#include "game/board/TextPopup.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/board/BoardText.h"

namespace game {

void TextPopup::Start() { popupText_ = OnPopupText.Connect(this, &TextPopup::OnPopupTextEvent); }

void TextPopup::OnPopupTextEvent(const std::u16string& text) {
    if (popupText) popupText->SetText(ToUtf8(text));
    StartRoutine(C_PopupAnimation());
}

engine::Routine TextPopup::C_PopupAnimation() {
    // A copy of its own, so the routine keeps to one label even if popupText is pointed elsewhere
    // meanwhile.
    engine::Ref<engine::WorldText> label = popupText;
    if (!label) co_return;
    engine::Transform& t = label->transform();
    const engine::Vector3 restPos = t.localPosition();
    const engine::Vector3 restScale = t.localScale();
    const engine::Color restColor = label->color;
    co_await engine::Tween(time(), animationDuration, label, [&](float at) {
        engine::Transform& lt = label->transform();
        // The curve's value is the share of the way to the target and may overshoot: from 1 to 3,
        // a value of 1.1 gives 3.2. Only the colour's share is limited.
        lt.SetLocalPosition(restPos + (targetPosition - restPos) * positionCurve.Evaluate(at));
        lt.SetLocalScale(restScale + (targetScale - restScale) * scaleCurve.Evaluate(at));
        label->color = engine::Color::Lerp(restColor, targetColor, engine::Limit(colorCurve.Evaluate(at), engine::CurveLimit::Unit));
    });
    // The label may have gone during the wait.
    if (!label) co_return;
    label->transform().SetLocalPosition(restPos);
    label->transform().SetLocalScale(restScale);
    label->color = restColor;
}

}  // namespace game
