#include "game/tutorial/TutorialSwapingManager.h"

#include "engine/Engine.h"
#include "engine/core/Transform.h"
#include "game/board/Flights.h"
#include "game/board/SwapSteps.h"
#include "game/tutorial/TutorialCollection.h"

namespace game {
namespace {

void PlayClip(const SFXClip& clip) {
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(clip);
}

}  // namespace

void TutorialSwapingManager::InitializeSwapingManager() {
    // A card must not be heard twice, whatever was listened to before.
    RemoveListeners();
    cards.clear();
    for (engine::Scene* scene : engine().loadedScenes())
        for (const auto& object : scene->objects())
            if (auto* card = object->GetComponent<TutorialCard>(); card && card->isActiveAndEnabled()) cards.emplace_back(card);
    for (const auto& card : cards) card->OnTutorialCardClick.AddListener(this, &TutorialSwapingManager::OnCardClick);
}

void TutorialSwapingManager::RemoveListeners() {
    for (const auto& card : cards)
        if (card) card->OnTutorialCardClick.RemoveListener(this, &TutorialSwapingManager::OnCardClick);
}

void TutorialSwapingManager::OnCardClick(TutorialCard& card, int32_t /*index*/, engine::Vector3 /*position*/) {
    if (!firstCard) {
        firstCard = &card;
        card.PlayAnimation();
        MoveCardsDown();
        PlayClip(cardPickSFX);
    } else if (!secondCard) {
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
    return StandsAfter(firstCard, card) ? card.GetCardPosition() : card.transform().position();
}

void TutorialSwapingManager::OnSwap() {
    TutorialCard& a = *firstCard;
    TutorialCard& b = *secondCard;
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

engine::Routine TutorialSwapingManager::C_SwapHorizontal(TutorialCard& card, engine::Vector3 targetPos, int32_t dir) {
    return C_Swap(engine::Ref<TutorialCard>(card), targetPos, {0, static_cast<float>(dir)});
}

engine::Routine TutorialSwapingManager::C_SwapVertical(TutorialCard& card, engine::Vector3 targetPos, int32_t dir) {
    return C_Swap(engine::Ref<TutorialCard>(card), targetPos, {static_cast<float>(dir), 0});
}

engine::Routine TutorialSwapingManager::C_Swap(engine::Ref<TutorialCard> card, engine::Vector3 targetPos, engine::Vector2 bow) {
    engine::Ref<engine::GameObject> object = card ? &card->gameObject() : nullptr;
    co_await ArcFlight(time(), object, targetPos, swapingDuration, xCurve, yCurve, bow);
    OnCardSwaped();
}

void TutorialSwapingManager::OnCardSwaped() {
    if (firstCard)
        if (TutorialCollection* collection = firstCard->GetParentCollection()) collection->OnCollectionCheck.Invoke();
    if (secondCard)
        if (TutorialCollection* collection = secondCard->GetParentCollection()) collection->OnCollectionCheck.Invoke();
    firstCard = nullptr;
    secondCard = nullptr;
}

}  // namespace game
