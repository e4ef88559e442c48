/*
 * Plans the swaps on a flat list of slots, each pairing a card with the letter its place needs,
 * and moves no real card. It goes left to right, fetching the right card for each wrong slot from
 * a later one, so finished slots stay right.
 */
#include "game/autoplay/BoardSolver.h"

#include <set>

namespace game {

std::vector<CardPair> SolvingSwaps(const std::vector<engine::Ref<Collection>>& collections) {
    struct Slot {
        Card* card;
        char16_t target;
        std::size_t collection;
    };
    std::vector<Slot> slots;
    for (std::size_t c = 0; c < collections.size(); ++c) {
        if (!collections[c]) continue;
        const Collection& collection = *collections[c];
        if (collection.IsCompleted()) continue;
        const std::u16string target = collection.GetCorrectWord();
        for (std::size_t i = 0; i < collection.cards.size() && i < target.size(); ++i)
            if (Card* card = collection.cards[i].get()) slots.push_back({card, target[i], c});
    }
    auto wrong = [&](std::size_t k) { return slots[k].card->GetChar() != slots[k].target; };
    std::vector<CardPair> swaps;
    std::set<std::size_t> touched;
    for (std::size_t p = 0; p < slots.size(); ++p) {
        if (!wrong(p)) continue;
        // Prefer a partner that this swap puts right as well.
        std::size_t best = slots.size();
        for (std::size_t q = p + 1; q < slots.size(); ++q) {
            if (!wrong(q) || slots[q].card->GetChar() != slots[p].target) continue;
            // A later slot that wants this card's letter ends the search. With T A C for CAT, slot
            // 0 needs C, and slot 2 holds C and needs T, so one swap fixes both.
            if (best == slots.size() || slots[q].target == slots[p].card->GetChar()) best = q;
            if (slots[q].target == slots[p].card->GetChar()) break;
        }
        if (best == slots.size()) return {};
        swaps.emplace_back(slots[p].card, slots[best].card);
        // Swapped in the plan only: later pairs assume the earlier ones were made.
        std::swap(slots[p].card, slots[best].card);
        touched.insert(slots[p].collection);
        touched.insert(slots[best].collection);
    }
    for (std::size_t c = 0; c < collections.size(); ++c)
        if (collections[c] && !collections[c]->IsCompleted() && !touched.count(c) && !collections[c]->cards.empty())
            swaps.emplace_back(collections[c]->cards[0].get(), collections[c]->cards[0].get());
    return swaps;
}

}  // namespace game
