// One column of the tutorial board. Like the word board's collection it deals a word, checks it
// after each swap that touches it, waves, gathers its cards and plays its completion once; its
// cards vanish as they arrive at its centre. The collection of level one also shows the guide
// pointer its first spot when dealt and, once completed, slides off the bottom of the screen and
// starts level two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board/CollectionBase.h"
#include "game/tutorial/TutorialCard.h"

namespace game {

class TutorialCollection : public CollectionBase {
public:
    // The cards in word order, top first.
    std::vector<engine::Ref<TutorialCard>> cards;
    bool levelOneTutorial = false;

    // --- run time ---
    bool collectionCompleted = false;

    // The deal of a designer-written scramble: one card per letter of `_word`, flying out to its
    // slot; a card takes taps once it has landed there.
    void IntitializeCollection(int32_t _collectionSize, const std::u16string& _word, const std::u16string& _correctWord);
    // The letters of `cards` in order.
    std::u16string CurrentWord() const;
    // The word came right: its cards wave and gather, and take no more taps.
    bool spelled() const { return wordSpelled_; }

    // A card's flight out in the deal (isCompleted false) or into the centre at the close (true).
    engine::Routine C_CardMovement(engine::Transform& card, engine::Vector3 targetPos, bool isCompleted);
    using CollectionBase::C_CardMovement;
    // Waits `afterSeconds`, flies, and then starts tutorial level two.
    engine::Routine C_CardMovement(engine::Transform& moved, engine::Vector3 targetPos, float duration, float afterSeconds);

protected:
    void CheckCollection() override;
    void CloseCollection() override;

private:
    void OnCollectionCompleted();
    // Set when the word came right; its cards take no more taps (see CheckCollection).
    bool wordSpelled_ = false;
};

}  // namespace game
