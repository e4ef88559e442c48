#include "game/board/SwapingManager.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/base/Clock.h"
#include "engine/Engine.h"
#include "engine/core/Transform.h"
#include "game/board/Collection.h"

namespace game {
namespace {

constexpr float kMoveDuration = 0.2f;
constexpr float kMoveDistance = 0.3f;

// Where the card sits in its collection's list, or -1.
int32_t IndexIn(const Collection& collection, const Card& card) {
    const auto& list = collection.cards;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == &card) return static_cast<int32_t>(i);
    return -1;
}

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

namespace {

// Calls `f` for every card after the picked one in its collection: the cards that step aside.
template <class F>
void ForEachCardAfter(const engine::Ref<Card>& picked, F&& f) {
    Collection* collection = picked ? picked->GetParentCollection() : nullptr;
    if (!collection) return;
    const int32_t at = IndexIn(*collection, *picked);
    if (at < 0) return;
    for (std::size_t i = static_cast<std::size_t>(at) + 1; i < collection->cards.size(); ++i)
        if (Card* c = collection->cards[i].get(); c && c->GetParentCollection()) f(*c, *c->GetParentCollection());
}

}  // namespace

void SwapingManager::MoveCardsAfterFirst(engine::Vector3 step) {
    ForEachCardAfter(firstCard, [&](Card& c, Collection& owner) {
        const engine::Vector3 now = c.transform().position();
        c.SetCardPosition(now);
        StartRoutine(owner.C_CardMovement(c.transform(), engine::Vector3{now.x + step.x, now.y + step.y, 0}, kMoveDuration));
    });
}

void SwapingManager::MoveCardsSide() { MoveCardsAfterFirst({kMoveDistance, 0, 0}); }

void SwapingManager::MoveCardsDown() { MoveCardsAfterFirst({0, -kMoveDistance, 0}); }

void SwapingManager::MoveCardsUp() {
    ForEachCardAfter(firstCard, [&](Card& c, Collection& owner) {
        StartRoutine(owner.C_CardMovement(c.transform(), c.GetCardPosition(), kMoveDuration));
    });
}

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

    // The lists, draw orders and collections describe the new board at once; only the flights take time.
    if (collectionA && collectionB) {
        const int32_t iA = IndexIn(*collectionA, a);
        const int32_t iB = IndexIn(*collectionB, b);
        if (iA >= 0) collectionA->cards[static_cast<std::size_t>(iA)] = &b;
        if (iB >= 0) collectionB->cards[static_cast<std::size_t>(iB)] = &a;
    }
    const engine::Vector2 ordersA = a.GetOrderLayers();
    const engine::Vector2 ordersB = b.GetOrderLayers();
    a.SetOrderLayer(static_cast<int32_t>(ordersB.x), static_cast<int32_t>(ordersB.y));
    b.SetOrderLayer(static_cast<int32_t>(ordersA.x), static_cast<int32_t>(ordersA.y));
    if (collectionB) a.SetParentColelction(*collectionB);
    if (collectionA) b.SetParentColelction(*collectionA);
}

engine::Routine SwapingManager::C_SwapHorizontal(Card& card, engine::Vector3 targetPos, int32_t dir) {
    return C_Swap(engine::Ref<Card>(card), targetPos, {0, static_cast<float>(dir), 0});
}

engine::Routine SwapingManager::C_SwapVertical(Card& card, engine::Vector3 targetPos, int32_t dir) {
    return C_Swap(engine::Ref<Card>(card), targetPos, {static_cast<float>(dir), 0, 0});
}

// `bow` is the axis and side of the arc: (0, dir) for a horizontal flight, (dir, 0) for a vertical one.
engine::Routine SwapingManager::C_Swap(engine::Ref<Card> card, engine::Vector3 targetPos, engine::Vector3 bow) {
    const engine::Vector3 from = card ? card->transform().position() : targetPos;
    // The flight runs its full time even when the card goes: the landing clears the swap.
    co_await engine::Tween(time(), swapingDuration, {}, [&](float t) {
        const float p = xCurve.Evaluate(t);
        const float o = yCurve.Evaluate(t);
        if (card)
            card->transform().SetPosition({from.x + (targetPos.x - from.x) * p + o * bow.x,
                                           from.y + (targetPos.y - from.y) * p + o * bow.y, 0});
    });
    if (card) {
        card->transform().SetPosition(targetPos);
        card->SetCardPosition(targetPos);
    }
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
