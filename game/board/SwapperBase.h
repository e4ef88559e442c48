// What both boards' swappers share: the designer data of a swap, the selection, listening to the
// cards, the arched flights and what their landing asks of the collections. Each swapper decides
// what a tap does and where the two cards fly.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "game/audio_settings/SFXManager.h"
#include "game/board/CardBase.h"
#include "game/board/Flights.h"
#include "game/content/BoardContent.h"

namespace game {

// `CardT` has `ClickEvent()` (its tap event) and `GetParentCollection()`, whose collection has
// `OnCollectionCheck`.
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
    }

private:
    engine::Routine C_Swap(engine::Ref<CardT> card, engine::Vector3 targetPos, engine::Vector2 bow) {
        engine::Ref<engine::GameObject> object = card ? &card->gameObject() : nullptr;
        if (card) card->SetLifted(CardBase::Lift::Flying, true);
        co_await ArcFlight(time(), object, targetPos, swapingDuration, xCurve, yCurve, bow);
        if (card) card->SetLifted(CardBase::Lift::Flying, false);
        if (card) Landed(*card, targetPos);
        // Also when the card went away mid-flight, or the board would stay locked in the swap.
        OnCardSwaped();
    }

    // One per card of `cards`; a card that went away took its listener with it.
    std::vector<engine::Connection> clicks_;
};

}  // namespace game
