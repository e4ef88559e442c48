/*
 * Runs the two-tap swap: the first tap picks a card and makes room behind it, the second closes
 * that room and starts two crossing flights. The state is the pair firstCard and secondCard from
 * SwapperBase; OnCardSwaped clears both on landing, and until then further taps only raise
 * OnCardSelected.
 */
#include "game/board/SwapingManager.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/Engine.h"
#include "engine/core/Transform.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/board/Collection.h"
#include "game/board/SwapSteps.h"

namespace game {

void SwapingManager::OnCardClick(Card& card, int32_t /*index*/, engine::Vector3 /*position*/) {
    // Taken before the event, so that a listener that removes the card leaves this reference false
    // and the tap ends below.
    engine::Ref<Card> tapped(card);
    OnCardSelected.Invoke(card);
    if (!tapped) return;
    if (!firstCard) {
        firstCard = tapped;
        card.PlayAnimation();
        const Collection* collection = card.GetParentCollection();
        // A card without a collection takes the downward step too.
        if (collection && collection->isHorizontal)
            MoveCardsSide();
        else
            MoveCardsDown();
        PlayClip(cardPickSFX);
    } else if (!secondCard) {
        secondCard = tapped;
        firstCard->StopAnimation();
        MoveCardsUp();
        OnSwap();
        if (AnalyticsManager::Instance) AnalyticsManager::Instance->OnSwap();
        PlayClip(cardSwapSFX);
    }
}

// --- making room -----------------------------------------------------------------------------------

void SwapingManager::MoveCardsSide() { StepCardsAfter(*this, firstCard, {kStepAsideDistance, 0, 0}); }

void SwapingManager::MoveCardsDown() { StepCardsAfter(*this, firstCard, {0, -kStepAsideDistance, 0}); }

void SwapingManager::MoveCardsUp() { ReturnCardsAfter(*this, firstCard); }

// --- the exchange ----------------------------------------------------------------------------------

void SwapingManager::OnSwap() {
    Card& a = *firstCard;
    Card& b = *secondCard;
    Collection* collectionA = a.GetParentCollection();
    Collection* collectionB = b.GetParentCollection();
    // Targets are the cards' slots, not their present places, so a dragged or stepped-aside card
    // doesn't shift where its partner lands.
    const engine::Vector3 homeA = a.GetCardPosition();
    const engine::Vector3 homeB = b.GetCardPosition();

    bool vertical = false;
    // Within one collection its own direction decides; between two, the second card's does. Two
    // cards from different rows travel up and down, so vertical is true and they bow sideways.
    if (collectionA == collectionB)
        vertical = collectionA && !collectionA->isHorizontal;
    else
        vertical = collectionB && collectionB->isHorizontal;
    if (vertical) {
        // Opposite signs bow the two cards to opposite sides, so they pass rather than meet.
        StartRoutine(C_SwapVertical(a, homeB, 1));
        StartRoutine(C_SwapVertical(b, homeA, -1));
    } else {
        StartRoutine(C_SwapHorizontal(a, homeB, 1));
        StartRoutine(C_SwapHorizontal(b, homeA, -1));
    }

    // Comes after the collections and homes were read for the flights.
    ExchangeCards(a, b);
}

}  // namespace game
