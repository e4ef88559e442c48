#include "game/board/CardBase.h"

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawLift.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/board/BoardText.h"

namespace game {
namespace {

constexpr float kStopDuration = 0.1f;

}  // namespace

void CardBase::Start() {
    originalScale = transform().localScale().x;
    if (const auto* face = GetComponent<engine::SpriteRenderer>()) restColours_.face = face->color;
    if (letter) restColours_.letter = letter->color;
}

bool CardBase::TapsAllowed() { return !(GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState()); }

// --- letter and draw orders --------------------------------------------------------------------

void CardBase::SetValue(char16_t newValue) {
    value = newValue;
    if (letter) letter->SetText(ToUtf8(newValue));
}

engine::Vector2 CardBase::GetOrderLayers() const {
    const auto* face = GetComponent<engine::SpriteRenderer>();
    return {static_cast<float>(face ? face->sortingOrder : 0), static_cast<float>(canvas ? canvas->sortingOrder : 0)};
}

void CardBase::SetFaceOrder(int32_t order) {
    if (auto* face = GetComponent<engine::SpriteRenderer>()) face->sortingOrder = order;
}

// The canvas is the record the board reads; the label sorts by its own order, so both move together.
void CardBase::SetLetterOrder(int32_t order) {
    if (canvas) canvas->sortingOrder = order;
    if (letter) letter->sortingOrder = order;
}

void CardBase::IncreaseOrderLayer(int32_t index) {
    const engine::Vector2 orders = GetOrderLayers();
    SetFaceOrder(static_cast<int32_t>(orders.x) + index);
    SetLetterOrder(static_cast<int32_t>(orders.y) + index);
}

void CardBase::SetOrderLayer(int32_t card, int32_t text) {
    SetFaceOrder(card);
    SetLetterOrder(text);
}

void CardBase::SetLifted(Lift reason, bool on) {
    const auto bit = static_cast<uint8_t>(reason);
    liftReasons_ = on ? static_cast<uint8_t>(liftReasons_ | bit) : static_cast<uint8_t>(liftReasons_ & ~bit);
    if (auto* lift = GetComponent<engine::DrawLift>()) lift->lift = lifted() ? kLiftOrders : 0;
}

// --- the pulse ---------------------------------------------------------------------------------

void CardBase::ShowColours(const Colours& colours) {
    if (auto* face = GetComponent<engine::SpriteRenderer>()) face->color = colours.face;
    if (letter) letter->color = colours.letter;
}

void CardBase::ShowSolved() {
    solved_ = true;
    ShowColours(solvedColours);
}

void CardBase::PlayAnimation() {
    SetLifted(Lift::Picked, true);
    if (!solved_) ShowColours(pickedColours);
    // A pulse that is already running keeps running; a stale handle (the pulse ended without
    // StopAnimation) must not keep the card from pulsing again.
    if (engine().routines().IsRunning(c_cardScale)) return;
    c_cardScale = StartRoutine(C_CardScalePlay());
}

void CardBase::StopAnimation() {
    SetLifted(Lift::Picked, false);
    ShowColours(solved_ ? solvedColours : restColours_);
    if (c_cardScale) {
        StopRoutine(c_cardScale);
        c_cardScale = {};
    }
    StartRoutine(C_CardScaleStop());
}

engine::Routine CardBase::C_ScaleTowards(float duration, float to, bool limited, bool settle) {
    const engine::Vector3 from = transform().localScale();
    const engine::Vector3 target{to, to, to};
    co_await engine::Tween(time(), duration, scalingCurve, limited ? engine::CurveLimit::Unit : engine::CurveLimit::None, {},
                           [&](float c) { transform().SetLocalScale(from + (target - from) * c); });
    if (settle) transform().SetLocalScale(target);
}

// One routine for the whole pulse: each cycle starts, in the frame the last one ended, from the
// scale that one left, until StopAnimation stops it.
engine::Routine CardBase::C_CardScalePlay() {
    for (;;) {
        const double start = time().time();
        co_await C_ScaleTowards(scalingDuration, targetScale, false, false);
        // A cycle that took no time would start the next within the same frame without end: let a
        // frame pass first.
        if (engine::TimeReached(start, time().time())) co_await engine::NextFrame();
    }
}

engine::Routine CardBase::C_CardScaleStop() { return C_ScaleTowards(kStopDuration, originalScale, true, true); }

}  // namespace game
