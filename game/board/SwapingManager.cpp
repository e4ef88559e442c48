#include "game/board/SwapingManager.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/Engine.h"
#include "engine/core/Transform.h"
#include "game/board/Collection.h"
#include "game/board/Flights.h"
#include "game/board/SwapSteps.h"

namespace game {
namespace {

void PlayClip(const SFXClip& clip) {
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(clip);
}

}  // namespace

void SwapingManager::InitializeSwapingManager() {
    // Called once per level; a repeated call must not make the cards heard twice.
    StopListening();
    cards.clear();
    for (engine::Scene* scene : engine().loadedScenes())
        for (const auto& object : scene->objects())
            if (Card* card = object->GetComponent<Card>(); card && card->isActiveAndEnabled()) cards.emplace_back(card);
    for (const auto& card : cards) card->OnCardClick.AddListener(this, &SwapingManager::OnCardClick);
}

void SwapingManager::OnDestroy() { StopListening(); }

void SwapingManager::StopListening() {
    for (const auto& card : cards)
        if (card) card->OnCardClick.RemoveListener(this, &SwapingManager::OnCardClick);
}

void SwapingManager::OnCardClick(Card& card, int32_t /*index*/, engine::Vector3 /*position*/) {
    engine::Ref<Card> tapped(card);
    OnCardSelected.Invoke(card);
    if (!tapped) return;
    if (!firstCard) {
        firstCard = tapped;
        card.PlayAnimation();
        const Collection* collection = card.GetParentCollection();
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
    const engine::Vector3 homeA = a.GetCardPosition();
    const engine::Vector3 homeB = b.GetCardPosition();

    bool vertical = false;
    if (collectionA == collectionB)
        vertical = collectionA && !collectionA->isHorizontal;
    else
        vertical = collectionB && collectionB->isHorizontal;
    if (vertical) {
        StartRoutine(C_SwapVertical(a, homeB, 1));
        StartRoutine(C_SwapVertical(b, homeA, -1));
    } else {
        StartRoutine(C_SwapHorizontal(a, homeB, 1));
        StartRoutine(C_SwapHorizontal(b, homeA, -1));
    }

    ExchangeCards(a, b);
}

engine::Routine SwapingManager::C_SwapHorizontal(Card& card, engine::Vector3 targetPos, int32_t dir) {
    return C_Swap(engine::Ref<Card>(card), targetPos, {0, static_cast<float>(dir), 0});
}

engine::Routine SwapingManager::C_SwapVertical(Card& card, engine::Vector3 targetPos, int32_t dir) {
    return C_Swap(engine::Ref<Card>(card), targetPos, {static_cast<float>(dir), 0, 0});
}

// `bow` is the axis and side of the arc: (0, dir) for a horizontal flight, (dir, 0) for a vertical one.
engine::Routine SwapingManager::C_Swap(engine::Ref<Card> card, engine::Vector3 targetPos, engine::Vector3 bow) {
    engine::Ref<engine::GameObject> object = card ? &card->gameObject() : nullptr;
    co_await ArcFlight(time(), object, targetPos, swapingDuration, xCurve, yCurve, {bow.x, bow.y});
    if (card) card->SetCardPosition(targetPos);
    // Also when the card went away mid-flight, or the board would stay locked in the swap.
    OnCardSwaped();
}

void SwapingManager::OnCardSwaped() {
    if (firstCard)
        if (Collection* collection = firstCard->GetParentCollection()) collection->OnCollectionCheck.Invoke();
    if (secondCard)
        if (Collection* collection = secondCard->GetParentCollection()) collection->OnCollectionCheck.Invoke();
    firstCard = nullptr;
    secondCard = nullptr;
}

}  // namespace game
