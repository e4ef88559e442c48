// What both boards' swappers share: the designer data of a swap, the selection, listening to the
// cards, a picked card following the finger that drags it, the arched flights and what their
// landing asks of the collections. Each swapper decides what a tap does and where the two cards fly.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/event/Event.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio_settings/SFXManager.h"
#include "game/board/CardBase.h"
#include "game/board/Flights.h"
#include "game/common/StepAside.h"
#include "game/content/BoardContent.h"

namespace game {

// `CardT` has `ClickEvent()` (its tap event), `SetTapsEnabled(bool)` and `GetParentCollection()`,
// whose collection has `OnCollectionCheck` and the timed move `C_CardMovement(transform, target,
// seconds)`.
template <class CardT>
class SwapperBase : public engine::Component, public SwapContent {
public:
    // --- designer data: besides these, the flights (`swapingDuration`, `xCurve`, `yCurve`), kept whole ---
    SFXClip cardPickSFX;
    SFXClip cardSwapSFX;

    // --- run time: Idle (none, none), Picked (set, none), Swapping (set, set) ---
    engine::Ref<CardT> firstCard;
    engine::Ref<CardT> secondCard;
    std::vector<engine::Ref<CardT>> cards;

    // The flight of a swap between two collections bows across the travel, up or down by `dir`;
    // one inside a column bows sideways.
    engine::Routine C_SwapHorizontal(CardT& card, engine::Vector3 targetPos, int32_t dir) {
        return C_Swap(engine::Ref<CardT>(card), targetPos, {0, static_cast<float>(dir)});
    }
    engine::Routine C_SwapVertical(CardT& card, engine::Vector3 targetPos, int32_t dir) {
        return C_Swap(engine::Ref<CardT>(card), targetPos, {static_cast<float>(dir), 0});
    }

protected:
    // The press that picked a card drags it once it has moved past the tap slop: the card follows
    // the finger, keeping the point it was held by, and takes no taps meanwhile, so that the lift
    // reaches the card under it. That lift taps the card there (the engine's tap dispatch) and the
    // swap flies from where the finger left the picked card; a lift over no card sends it back to
    // where it was picked in the time the cards behind it step aside, still picked.
    void Update() override { FollowFinger(); }
    // Where the first card stood when a drag took it away, until the selection clears.
    std::optional<engine::Vector3> DragHome() const { return dragHome_; }

    virtual void OnCardClick(CardT& card, int32_t index, engine::Vector3 position) = 0;
    // After a card's flight has put it on `targetPos`.
    virtual void Landed(CardT& /*card*/, engine::Vector3 /*targetPos*/) {}

    // Listens to every active card there is now, and to no card it listened to before.
    void ListenToActiveCards() {
        StopListening();
        cards.clear();
        for (engine::Scene* scene : engine().loadedScenes())
            for (const auto& object : scene->objects())
                if (CardT* card = object->template GetComponent<CardT>(); card && card->isActiveAndEnabled()) cards.emplace_back(card);
        for (const auto& card : cards) clicks_.push_back(card->ClickEvent().Connect(this, &SwapperBase::OnCardClick));
    }
    void StopListening() { clicks_.clear(); }
    static void PlayClip(const SFXClip& clip) {
        if (SFXManager::Instance) SFXManager::Instance->PlayClip(clip);
    }

    // Both flights end in the same frame: the first to land asks the collections to test their
    // words and clears the selection; the second finds it cleared. A swap inside one collection
    // therefore tests it twice.
    void OnCardSwaped() {
        if (firstCard)
            if (auto* collection = firstCard->GetParentCollection()) collection->OnCollectionCheck.Invoke();
        if (secondCard)
            if (auto* collection = secondCard->GetParentCollection()) collection->OnCollectionCheck.Invoke();
        firstCard = nullptr;
        secondCard = nullptr;
        dragHome_.reset();
    }

private:
    void FollowFinger() {
        const engine::Input& input = engine().input();
        if (dragged_) {
            CardT& card = *dragged_;
            if (&card != firstCard.get() || secondCard) {
                // The lift tapped another card: the swap has taken this one from the finger.
                dragged_ = nullptr;
                card.SetTapsEnabled(true);
            } else if (!HeldOn(input, card)) {
                dragged_ = nullptr;
                card.SetTapsEnabled(true);
                if (auto* collection = card.GetParentCollection(); collection && dragHome_) {
                    putBack_ = StartRoutine(collection->C_CardMovement(card.transform(), *dragHome_, kStepAsideSeconds));
                    putBackCard_ = &card;
                }
            } else {
                MoveUnderFinger(input, card);
            }
            return;
        }
        if (!firstCard || secondCard || !HeldOn(input, *firstCard)) return;
        const engine::Vector2 moved = input.pointerPosition() - input.pressedAt;
        if (moved.x * moved.x + moved.y * moved.y < engine::Input::kDragSlop * engine::Input::kDragSlop) return;
        const engine::Camera* camera = engine::Camera::main(engine());
        if (!camera) return;
        dragged_ = firstCard;
        dragHome_ = firstCard->transform().position();
        grab_ = *dragHome_ - camera->ScreenToWorldPoint({input.pressedAt.x, input.pressedAt.y, 0});
        firstCard->SetTapsEnabled(false);
        MoveUnderFinger(input, *firstCard);
    }
    // The press went down on this card and is still held.
    static bool HeldOn(const engine::Input& input, const CardT& card) {
        const engine::Collider2D* pressed = input.pressedCollider.get();
        return input.GetPointer() && pressed && &pressed->gameObject() == &card.gameObject();
    }
    void MoveUnderFinger(const engine::Input& input, CardT& card) {
        const engine::Camera* camera = engine::Camera::main(engine());
        if (!camera) return;
        const engine::Vector2 finger = input.pointerPosition();
        const engine::Vector3 at = camera->ScreenToWorldPoint({finger.x, finger.y, 0}) + grab_;
        card.transform().SetPosition({at.x, at.y, dragHome_ ? dragHome_->z : 0});
    }

    engine::Routine C_Swap(engine::Ref<CardT> card, engine::Vector3 targetPos, engine::Vector2 bow) {
        // A card on its way back from a drag flies from where it is now.
        if (card && card == putBackCard_) {
            StopRoutine(putBack_);
            putBackCard_ = nullptr;
        }
        engine::Ref<engine::GameObject> object = card ? &card->gameObject() : nullptr;
        if (card) card->SetLifted(CardBase::Lift::Flying, true);
        co_await ArcFlight(time(), object, targetPos, swapingDuration, xCurve, yCurve, bow, FlightRoom(card.get()));
        if (card) card->SetLifted(CardBase::Lift::Flying, false);
        if (card) Landed(*card, targetPos);
        // Also when the card went away mid-flight, or the board would stay locked in the swap.
        OnCardSwaped();
    }

    // Where a flying card's middle may go: its face, as large as it is now or at rest, stays on the
    // screen's safe area, so a bow by the screen's edge flattens rather than leaving it.
    std::optional<WorldBox> FlightRoom(const CardT* card) {
        const auto* face = card ? card->template GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!face) return std::nullopt;
        const float scale = std::max(std::fabs(card->transform().lossyScale().x), card->originalScale);
        return SafeWorld(engine(), face->size * (scale / 2));
    }

    // One per card of `cards`; a card that went away took its listener with it.
    std::vector<engine::Connection> clicks_;
    // The card under the finger, and the offset from the finger to its centre.
    engine::Ref<CardT> dragged_;
    engine::Vector3 grab_{};
    std::optional<engine::Vector3> dragHome_;
    // The card flying back from a drag that ended over no card, and its flight.
    engine::Ref<CardT> putBackCard_;
    engine::RoutineHandle putBack_;
};

}  // namespace game
