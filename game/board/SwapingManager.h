// Turns card taps into swaps on the word board: the first tap picks a card (it pulses and the cards
// behind it step aside), the second sends the two cards flying to each other's slots, and the
// landing asks the collections involved to test their words.
#pragma once

#include <cstdint>

#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "game/board/Card.h"
#include "game/board/SwapperBase.h"

namespace game {

class SwapingManager : public SwapperBase<Card> {
public:
    static inline engine::Ref<SwapingManager> instance;

    // Raised at every card tap that reaches the swapper, before it is acted on.
    engine::Event<Card&> OnCardSelected;

    // After the deal: listens to every card that exists now.
    void InitializeSwapingManager() { ListenToActiveCards(); }

protected:
    void Awake() override { instance = this; }
    void OnCardClick(Card& card, int32_t index, engine::Vector3 position) override;
    // A landed card's slot is its home from now on.
    void Landed(Card& card, engine::Vector3 targetPos) override { card.SetCardPosition(targetPos); }

private:
    void MoveCardsSide();
    void MoveCardsDown();
    void MoveCardsUp();
    void OnSwap();
};

}  // namespace game
