// Turns taps on tutorial cards into swaps, as the word board's swapper does, with the tutorial's
// own rules: every collection is a column (a pick steps the cards after it down, a swap inside a
// column takes the vertical flight), the two cards trade the places they stand in at the second
// tap, no home slot is recorded, and the listeners can be dropped so that level two can be dealt
// in the same scene.
#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "game/board/SwapperBase.h"
#include "game/tutorial/TutorialCard.h"

namespace game {

class TutorialSwapingManager : public SwapperBase<TutorialCard> {
public:
    static inline engine::Ref<TutorialSwapingManager> instance;

    // Listens to every active tutorial card there is now.
    void InitializeSwapingManager() { ListenToActiveCards(); }
    void RemoveListeners() { StopListening(); }
    // Taps taken so far, as a pick or as the second card of a swap (not those a swap in flight
    // ignores): the guide hand tells from it whether a tap went where it showed.
    uint32_t tapsTaken() const { return tapsTaken_; }

protected:
    void Awake() override { instance = this; }
    void OnCardClick(TutorialCard& card, int32_t index, engine::Vector3 position) override;

private:
    void MoveCardsDown();
    void MoveCardsUp();
    void OnSwap();
    // Where the card stands for the swap: where it is, or, for a card stepped down out of the
    // way of the pick, the place it stepped down from, or, for a picked card dragged away, the
    // place it was picked in.
    engine::Vector3 SwapPlaceOf(const TutorialCard& card) const;

    uint32_t tapsTaken_ = 0;
};

}  // namespace game
