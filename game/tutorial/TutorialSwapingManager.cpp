/*
 * Pairs two taps into a swap: the first tap picks a card and steps the cards after it down, the
 * second sends them back and starts both cards flying to each other's place.
 */
#include "game/tutorial/TutorialSwapingManager.h"

#include "engine/Engine.h"
#include "engine/core/Transform.h"
#include "game/board/SwapSteps.h"
#include "game/tutorial/TutorialCollection.h"

namespace game {

// While both cards are set, a tap matches neither branch, so it changes nothing and is not
// counted.
void TutorialSwapingManager::OnCardClick(TutorialCard& card, int32_t /*index*/, engine::Vector3 /*position*/) {
    if (!firstCard) {
        ++tapsTaken_;
        firstCard = &card;
        card.PlayAnimation();
        MoveCardsDown();
        PlayClip(cardPickSFX);
    } else if (!secondCard) {
        ++tapsTaken_;
        secondCard = &card;
        firstCard->StopAnimation();
        MoveCardsUp();
        OnSwap();
        PlayClip(cardSwapSFX);
    }
}

void TutorialSwapingManager::MoveCardsDown() { StepCardsAfter(*this, firstCard, {0, -kStepAsideDistance, 0}); }

void TutorialSwapingManager::MoveCardsUp() { ReturnCardsAfter(*this, firstCard); }

engine::Vector3 TutorialSwapingManager::SwapPlaceOf(const TutorialCard& card) const {
    // A first card dragged off its place trades the place it was picked in.
    if (&card == firstCard.get() && DragHome()) return *DragHome();
    // A card resting at y 2 that stepped down to 2 - kStepAsideDistance still trades y 2, not its
    // lowered place.
    return StandsAfter(firstCard, card) ? card.GetCardPosition() : card.transform().position();
}

void TutorialSwapingManager::OnSwap() {
    TutorialCard& a = *firstCard;
    TutorialCard& b = *secondCard;
    // Both places are read before either flight starts, so neither target comes from a card
    // already moving.
    const engine::Vector3 p1 = SwapPlaceOf(a);
    const engine::Vector3 p2 = SwapPlaceOf(b);
    if (a.GetParentCollection() != b.GetParentCollection()) {
        StartRoutine(C_SwapHorizontal(a, p2, 1));
        StartRoutine(C_SwapHorizontal(b, p1, -1));
    } else {
        StartRoutine(C_SwapVertical(a, p2, 1));
        StartRoutine(C_SwapVertical(b, p1, -1));
    }
    ExchangeCards(a, b);
}

}  // namespace game
