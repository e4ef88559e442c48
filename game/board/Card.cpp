#include "game/board/Card.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Clock.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/board/BoardText.h"
#include "game/board/Collection.h"
#include "game/board/TextVerticalAlignment.h"

namespace game {
namespace {

constexpr float kStopDuration = 0.1f;
constexpr float kPopUpDuration = 0.2f;
constexpr float kHideDuration = 0.2f;
// The horizontal marker is drawn a little wider than its sprite; the vertical one is mirrored.
constexpr engine::Vector3 kHorizontalMarkerScale{1.0846f, 1, 1};
constexpr engine::Vector3 kVerticalMarkerScale{-1, 1, 1};

engine::Vector3 Uniform(float s) { return {s, s, s}; }

}  // namespace

void Card::Start() { originalScale = transform().localScale().x; }

void Card::OnTapped() {
    if (GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState()) return;
    OnCardClick.Invoke(*this, index, transform().position());
}

// --- layout ----------------------------------------------------------------------------------------

engine::Vector2 Card::GetOrderLayers() const {
    const auto* face = GetComponent<engine::SpriteRenderer>();
    return {static_cast<float>(face ? face->sortingOrder : 0), static_cast<float>(canvas ? canvas->sortingOrder : 0)};
}

void Card::SetFaceOrder(int32_t order) {
    if (auto* face = GetComponent<engine::SpriteRenderer>()) face->sortingOrder = order;
}

// The canvas is the record the board reads; the label sorts by its own order, so both move together.
void Card::SetLetterOrder(int32_t order) {
    if (canvas) canvas->sortingOrder = order;
    if (letter) letter->sortingOrder = order;
}

void Card::SetTextAllignment(bool isCentred) {
    if (!letter) return;
    if (auto* alignment = letter->GetComponent<TextVerticalAlignment>())
        alignment->SetAlignment(isCentred ? TextVerticalAlignment::Alignment::Middle : TextVerticalAlignment::Alignment::Top);
}

void Card::SetCollider(bool isHorizontal) {
    for (auto& collider : colliders)
        if (collider) collider->SetEnabled(false);
    const std::size_t active = isHorizontal ? 1 : 0;
    if (active < colliders.size() && colliders[active]) colliders[active]->SetEnabled(true);
}

void Card::SetValue(char16_t newValue) {
    value = newValue;
    if (letter) letter->SetText(ToUtf8(newValue));
}

void Card::SetParentColelction(Collection& newCollection) {
    parentCollection = &newCollection;
    SetTextAllignment(newCollection.isHorizontal);
    SetCollider(newCollection.isHorizontal);
}

void Card::IncreaseOrderLayer(int32_t index) {
    const engine::Vector2 orders = GetOrderLayers();
    SetFaceOrder(static_cast<int32_t>(orders.x) + index);
    SetLetterOrder(static_cast<int32_t>(orders.y) + index);
}

void Card::SetOrderLayer(int32_t card, int32_t text) {
    SetFaceOrder(card);
    SetLetterOrder(text);
}

void Card::DisableColliders() {
    for (std::size_t i = 0; i < 2 && i < colliders.size(); ++i)
        if (colliders[i]) colliders[i]->SetEnabled(false);
}

// --- scale animations ----------------------------------------------------------------------------

void Card::PlayAnimation() {
    // A pulse that is already running keeps running; a stale handle (the pulse ended without
    // StopAnimation) must not keep the card from pulsing again.
    if (engine().routines().IsRunning(c_cardScale)) return;
    c_cardScale = StartRoutine(C_CardScalePlay());
}

void Card::StopAnimation() {
    if (c_cardScale) {
        StopRoutine(c_cardScale);
        c_cardScale = {};
    }
    StartRoutine(C_CardScaleStop());
}

void Card::PlayPopUpAnimation() {
    if (poffEffect) poffEffect->Play();
    StartRoutine(C_CardPopUp());
}

engine::Routine Card::C_ScaleTowards(float duration, float to, bool limited, bool settle) {
    const engine::Vector3 from = transform().localScale();
    const engine::Vector3 target = Uniform(to);
    co_await engine::Tween(time(), duration, scalingCurve, limited ? engine::CurveLimit::Unit : engine::CurveLimit::None, {},
                           [&](float c) { transform().SetLocalScale(from + (target - from) * c); });
    if (settle) transform().SetLocalScale(target);
}

engine::Routine Card::C_CardScalePlay() {
    const double start = time().time();
    co_await C_ScaleTowards(scalingDuration, targetScale, false, false);
    // A cycle that took no time would restart inside itself without end: let a frame pass first.
    if (engine::TimeReached(start, time().time())) co_await engine::NextFrame();
    c_cardScale = StartRoutine(C_CardScalePlay());
}

engine::Routine Card::C_CardScaleStop() { return C_ScaleTowards(kStopDuration, originalScale, true, true); }

engine::Routine Card::C_CardPopUp() { return C_ScaleTowards(kPopUpDuration, targetScale, false, false); }

// --- hint markers ----------------------------------------------------------------------------------

void Card::ShowSolution(char16_t letter, bool isHorizontal) {
    solutionHEnabled = isHorizontal;
    StartRoutine(isHorizontal ? C_CardSoloutionHShow(letter) : C_CardSoloutionVShow(letter));
}

void Card::HideSolution() { StartRoutine(solutionHEnabled ? C_CardSoloutionHHide() : C_CardSoloutionVHide()); }

engine::Routine Card::C_SolutionShow(engine::Ref<engine::GameObject> marker, engine::Ref<engine::WorldText> label,
                                     engine::Ref<engine::CanvasGroup> group, engine::Vector3 from, engine::Vector3 to,
                                     float duration, engine::Vector3 showScale, char16_t letter) {
    if (label) label->SetText(ToUtf8(letter));
    if (!marker) co_return;
    marker->transform().SetLocalScale(showScale);
    engine::Ref<engine::SpriteRenderer> sprite = marker->GetComponent<engine::SpriteRenderer>();
    co_await engine::Tween(time(), duration, {}, [&](float c) {
        if (sprite) sprite->color = {1, 1, 1, c};
        if (group) group->alpha = c;
        if (marker) marker->transform().SetLocalPosition(from + (to - from) * c);
    });
    if (sprite) sprite->color = engine::Color::white();
}

engine::Routine Card::C_SolutionHide(engine::Ref<engine::GameObject> marker, engine::Vector3 showScale) {
    co_await engine::Tween(time(), kHideDuration, {}, [&](float c) {
        if (marker) marker->transform().SetLocalScale(showScale * (1 - c));
    });
    if (marker) marker->transform().SetLocalScale({0, 0, 0});
}

engine::Routine Card::C_CardSoloutionVShow(char16_t letter) {
    return C_SolutionShow(solutionVTransform, solutionVLetter, solutionVCanvasGroup, solutionVOriginalPos, solutionVTargetPos,
                          solutionVAnimationDuration, kVerticalMarkerScale, letter);
}

engine::Routine Card::C_CardSoloutionHShow(char16_t letter) {
    return C_SolutionShow(solutionHTransform, solutionHLetter, solutionHCanvasGroup, solutionHOriginalPos, solutionHTargetPos,
                          solutionHAnimationDuration, kHorizontalMarkerScale, letter);
}

engine::Routine Card::C_CardSoloutionHHide() { return C_SolutionHide(solutionHTransform, kHorizontalMarkerScale); }

engine::Routine Card::C_CardSoloutionVHide() { return C_SolutionHide(solutionVTransform, kVerticalMarkerScale); }

}  // namespace game
