/*
 * Finds the next useful tap by comparing the letter in each slot with the one its column's word
 * needs there. NextGuidedTap skips columns that are not Open and judges cards with Misplaced,
 * which rests on WantedAt. It only reads the board and keeps no state between calls.
 */
#include "game/tutorial/GuidePlan.h"

#include <cstddef>

#include "game/tutorial/TutorialCard.h"
#include "game/tutorial/TutorialCollection.h"

namespace game {
namespace {

bool Open(const TutorialCollection& column) { return !column.cards.empty() && !column.collectionCompleted && !column.spelled(); }

// The letter the card's slot wants, or 0 for a card of no open column.
char16_t WantedAt(const TutorialCard& card) {
    const TutorialCollection* column = card.GetParentCollection();
    if (!column || !Open(*column)) return 0;
    // The slot is found by the card's identity, because a tutorial card's own index stays 0.
    for (std::size_t i = 0; i < column->cards.size(); ++i)
        if (column->cards[i].get() == &card) return i < column->correctWord.size() ? column->correctWord[i] : 0;
    return 0;
}

bool Misplaced(const TutorialCard& card) {
    // A wanted letter of 0 counts as not misplaced, so cards of closed columns are left alone.
    const char16_t wanted = WantedAt(card);
    return wanted != 0 && wanted != card.GetChar();
}

}  // namespace

const TutorialCard* NextGuidedTap(const std::vector<engine::Ref<TutorialCollection>>& level, const TutorialCard* picked) {
    if (picked) {
        if (!Misplaced(*picked)) return picked;
        const char16_t wanted = WantedAt(*picked);
        const TutorialCard* carrier = nullptr;
        for (const auto& column : level) {
            if (!column || !Open(*column)) continue;
            for (const auto& card : column->cards) {
                // A carrier already in its right slot is passed over, since taking it would spoil
                // that slot.
                if (!card || card.get() == picked || card->GetChar() != wanted || !Misplaced(*card)) continue;
                // With TAC for CAT and T picked, slot 0 wants C; the C stands where T belongs, so
                // it is returned at once.
                if (WantedAt(*card) == picked->GetChar()) return card.get();
                if (!carrier) carrier = card.get();
            }
        }
        return carrier ? carrier : picked;
    }
    for (const auto& column : level) {
        if (!column || !Open(*column)) continue;
        for (const auto& card : column->cards)
            if (card && Misplaced(*card)) return card.get();
    }
    return nullptr;
}

}  // namespace game
