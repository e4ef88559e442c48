/*
 * Handles a board card's taps, tap areas and short animations. A tap is passed on through
 * OnCardClick, and the collection the card joins decides its text alignment and which collider
 * listens. The animations are coroutines that the public calls start without waiting for their
 * end. The row and column hint markers share one show and one hide routine, differing only in the
 * objects, slide and scale handed in.
 */
#include "game/board/Card.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Clock.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BoardText.h"
#include "game/board/Collection.h"
#include "game/board/TextVerticalAlignment.h"

namespace game {
namespace {

constexpr float kPopUpDuration = 0.2f;
constexpr float kHideDuration = 0.2f;
// The horizontal marker is drawn a little wider than its sprite; the vertical one is mirrored.
constexpr engine::Vector3 kHorizontalMarkerScale{1.0846f, 1, 1};
constexpr engine::Vector3 kVerticalMarkerScale{-1, 1, 1};

}  // namespace

void Card::OnTapped() {
    if (!TapsAllowed()) return;
    OnCardClick.Invoke(*this, index, transform().position());
}

// --- layout ----------------------------------------------------------------------------------------

void Card::SetTextAllignment(bool isCentred) {
    if (!letter) return;
    if (auto* alignment = letter->GetComponent<TextVerticalAlignment>())
        alignment->SetAlignment(isCentred ? TextVerticalAlignment::Alignment::Middle : TextVerticalAlignment::Alignment::Top);
}

// Switches every area off before turning one on, so a card moved from a column to a row does not
// listen on both. If the list is too short for the wanted element, none is left on.
void Card::SetCollider(bool isHorizontal) {
    for (auto& collider : colliders)
        if (collider) collider->SetEnabled(false);
    const std::size_t active = isHorizontal ? 1 : 0;
    if (active < colliders.size() && colliders[active]) colliders[active]->SetEnabled(true);
}

// SetCollider turns a tap area on whatever the state of the collection, so a card that must not
// take taps yet needs DisableColliders after this.
void Card::SetParentColelction(Collection& newCollection) {
    parentCollection = &newCollection;
    SetTextAllignment(newCollection.isHorizontal);
    SetCollider(newCollection.isHorizontal);
}

void Card::DisableColliders() {
    for (std::size_t i = 0; i < 2 && i < colliders.size(); ++i)
        if (colliders[i]) colliders[i]->SetEnabled(false);
}

void Card::SetTapsEnabled(bool enabled) {
    // A card without a collection ends up in DisableColliders even when taps are asked for.
    const Collection* parent = GetParentCollection();
    if (enabled && parent && !parent->IsCompleted())
        SetCollider(parent->isHorizontal);
    else
        DisableColliders();
}

// --- scale animations ----------------------------------------------------------------------------

void Card::PlayPopUpAnimation() {
    if (poffEffect) poffEffect->Play();
    StartRoutine(C_CardPopUp());
}

// Neither limited nor settled: the curve may overshoot `targetScale`, and the card keeps the scale
// the curve's last value gives. From 0.5 towards 0.6, a curve value of 0.5 gives 0.55 and a value
// of 0 the starting 0.5.
engine::Routine Card::C_CardPopUp() { return C_ScaleTowards(kPopUpDuration, targetScale, false, false); }

// --- hint markers ----------------------------------------------------------------------------------

void Card::ShowSolution(char16_t letter, bool isHorizontal) {
    // Remembered because HideSolution takes no orientation and must shrink the marker that was
    // shown last.
    solutionHEnabled = isHorizontal;
    StartRoutine(isHorizontal ? C_CardSoloutionHShow(letter) : C_CardSoloutionVShow(letter));
}

void Card::HideSolution() { StartRoutine(solutionHEnabled ? C_CardSoloutionHHide() : C_CardSoloutionVHide()); }

engine::Routine Card::C_SolutionShow(engine::Ref<engine::GameObject> marker, engine::Ref<engine::WorldText> label,
                                     engine::Ref<engine::CanvasGroup> group, engine::Vector3 from, engine::Vector3 to,
                                     float duration, engine::Vector3 showScale, char16_t letter) {
    if (label) label->SetText(ToUtf8(letter));
    if (!marker) co_return;
    // C_SolutionHide leaves the marker at scale zero, so a second hint would stay invisible
    // without this.
    marker->transform().SetLocalScale(showScale);
    engine::Ref<engine::SpriteRenderer> sprite = marker->GetComponent<engine::SpriteRenderer>();
    // Each step tests the references again, since the marker or its parts may be gone by the time
    // the routine resumes.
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
