// The steps of a swap that both boards' swappers take alike, for any card and collection type: a
// card's slot in its collection, stepping the cards after a picked one aside and back, and the
// exchange of two cards' slots, draw orders and collections.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "game/common/StepAside.h"

namespace game {

// Where the card sits in its collection's list, or -1.
template <class CollectionT, class CardT>
int32_t IndexIn(const CollectionT& collection, const CardT& card) {
    const auto& list = collection.cards;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == &card) return static_cast<int32_t>(i);
    return -1;
}

// Calls `f(card, collection)` for every card after the picked one in its collection.
template <class CardT, class F>
void ForEachCardAfter(const engine::Ref<CardT>& picked, F&& f) {
    auto* collection = picked ? picked->GetParentCollection() : nullptr;
    if (!collection) return;
    const int32_t at = IndexIn(*collection, *picked);
    if (at < 0) return;
    for (std::size_t i = static_cast<std::size_t>(at) + 1; i < collection->cards.size(); ++i)
        if (CardT* c = collection->cards[i].get(); c && c->GetParentCollection()) f(*c, *c->GetParentCollection());
}

// Whether `card` is one of the cards after `picked` in the picked card's collection.
template <class CardT>
bool StandsAfter(const engine::Ref<CardT>& picked, const CardT& card) {
    bool found = false;
    ForEachCardAfter(picked, [&](CardT& c, auto&) { found = found || &c == &card; });
    return found;
}

// The cards after the picked one remember where they stand and step by `step`; the flights run on
// `runner` (the swapper), driven by each card's collection.
template <class CardT>
void StepCardsAfter(engine::Component& runner, const engine::Ref<CardT>& picked, engine::Vector3 step) {
    ForEachCardAfter(picked, [&](CardT& c, auto& owner) {
        const engine::Vector3 now = c.transform().position();
        c.SetCardPosition(now);
        runner.StartRoutine(owner.C_CardMovement(c.transform(), engine::Vector3{now.x + step.x, now.y + step.y, 0}, kStepAsideSeconds));
    });
}

// ... and step back to where they stood.
template <class CardT>
void ReturnCardsAfter(engine::Component& runner, const engine::Ref<CardT>& picked) {
    ForEachCardAfter(picked, [&](CardT& c, auto& owner) {
        runner.StartRoutine(owner.C_CardMovement(c.transform(), c.GetCardPosition(), kStepAsideSeconds));
    });
}

// The lists, draw orders and collections describe the new board at once; only the flights take
// time. Read before any change, so a card swapped with itself stays as it was.
template <class CardT>
void ExchangeCards(CardT& a, CardT& b) {
    auto* collectionA = a.GetParentCollection();
    auto* collectionB = b.GetParentCollection();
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

}  // namespace game
