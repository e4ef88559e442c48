/*
 * Runs one word's cards from deal to close. They fly to their slots, the letters they spell are
 * compared with the correct word, and a solved word is locked, recoloured and waved; closing
 * gathers the cards at the collection's own position. C_CardMovement serves both flights, its flag
 * deciding what a landing does.
 */
#include "game/board/Collection.h"

#include "engine/core/Transform.h"
#include "game/board/ShuffleManager.h"

namespace game {

void Collection::IntitializeCollection(int32_t _collectionSize, const std::u16string& _word, const std::u16string& _correctWord) {
    correctWord = _correctWord;
    DealCards(*this, _collectionSize, _word, cards, [this](Card& card, engine::Vector3 slot) {
        // Swaps and steps aside aim at the home, so the card knows it from the start; and it takes no
        // tap until it has landed, or a pick would step its neighbours aside from mid-air.
        card.SetCardPosition(slot);
        card.DisableColliders();
        StartRoutine(C_CardMovement(card.transform(), slot, false));
    });
}

// Also refreshes `incorrectWord`, which NudgeTheSlotOfTheWord reads, so CheckCollection has to
// call this first.
std::u16string Collection::GetCurrentWord() {
    incorrectWord.clear();
    for (const auto& card : cards)
        if (card) incorrectWord += card->GetChar();
    return incorrectWord;
}

void Collection::CheckCollection() {
    if (GetCurrentWord() != correctWord) {
        NudgeTheSlotOfTheWord();
        return;
    }
    StopNudge();
    for (const auto& card : cards)
        if (card) {
            card->DisableColliders();
            card->ShowSolved();
        }
    collectionCompleted = true;
    WaveOver(cards);
}

// If the cards here spell CAT but the correct word is DOG, the other unsolved collections whose
// word is CAT are nudged.
void Collection::NudgeTheSlotOfTheWord() {
    const ShuffleManager* board = ShuffleManager::instance.get();
    if (!board) return;
    for (const auto& other : board->collections)
        if (other && other.get() != this && !other->IsCompleted() && other->GetCorrectWord() == incorrectWord) other->Nudge();
}

void Collection::CloseCollection() {
    const engine::Vector3 home = transform().position();
    for (const auto& card : cards)
        if (card) StartRoutine(C_CardMovement(card->transform(), home, true));
}

void Collection::OnCollectionCompleted() {
    if (collectionClosed) return;
    PlayCompletionEffects();
    collectionClosed = true;
}

engine::Routine Collection::C_CardMovement(engine::Transform& card, engine::Vector3 targetPos, bool isCompleted) {
    // The card may be destroyed during the flight, so the routine tests this reference after the
    // wait instead of touching `card` again.
    engine::Ref<engine::GameObject> object(card.gameObject());
    co_await C_Move(object, targetPos, cardIntroDuration);
    if (!object) co_return;
    Card* moved = object->GetComponent<Card>();
    if (!moved) co_return;
    moved->cardPosition = targetPos;
    Collection* parent = moved->GetParentCollection();
    if (!isCompleted) {
        if (parent && !parent->IsCompleted()) moved->SetCollider(parent->isHorizontal);
        co_return;
    }
    // Each card of a closing word flies, but only the last in its collection reports, so the
    // effects wait for that one landing.
    if (parent && !parent->cards.empty() && parent->cards.back() == moved) OnCollectionCompleted();
}

}  // namespace game
