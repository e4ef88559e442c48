// One word slot of the board, a row or a column of cards that must come to spell its target word:
// deals and lays out its cards, tests its word when asked, and once solved locks, waves and gathers
// its cards and plays its completion effects once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board/Card.h"
#include "game/board/CollectionBase.h"

namespace game {

class Collection : public CollectionBase {
public:
    LETTERLOFT_COMPONENT_TYPE(Collection, CollectionBase)
    // Entry i is the card in slot i; their letters in order are the current word.
    std::vector<engine::Ref<Card>> cards;
    bool isHorizontal = true;

    // --- run time ---
    std::u16string incorrectWord;
    bool collectionCompleted = false;
    bool collectionClosed = false;

    // The deal: one card per letter of `_word`, flying out to its slot. Each card knows that slot
    // as its home from the start and takes taps once it has landed there.
    void IntitializeCollection(int32_t _collectionSize, const std::u16string& _word, const std::u16string& _correctWord);
    bool IsCompleted() const { return collectionCompleted; }
    // Also kept in `incorrectWord`.
    std::u16string GetCurrentWord();

    // A card's flight to a slot (isCompleted false; the card takes taps again on landing) or back
    // into the collection (true).
    engine::Routine C_CardMovement(engine::Transform& card, engine::Vector3 targetPos, bool isCompleted);
    using CollectionBase::C_CardMovement;

protected:
    void CheckCollection() override;
    void CloseCollection() override;

private:
    void OnCollectionCompleted();
    // The current word is another unsolved slot's: that slot nudges, so the player sees where it
    // belongs. Nothing locks.
    void NudgeTheSlotOfTheWord();
};

}  // namespace game
