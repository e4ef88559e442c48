// Turns card taps into swaps on the word board: the first tap picks a card (it pulses and the cards
// behind it step aside), the second sends the two cards flying to each other's slots, and the
// landing asks the collections involved to test their words.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "game/audio_settings/SFXManager.h"
#include "game/board/Card.h"

namespace game {

class SwapingManager : public engine::Component {
public:
    static inline engine::Ref<SwapingManager> instance;

    // Raised at every card tap that reaches the swapper, before it is acted on.
    engine::Event<Card&> OnCardSelected;

    // --- designer data ---
    float swapingDuration = 0.4f;
    // Progress along the straight line from start to target.
    engine::AnimationCurve xCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    // The bow across the direction of travel, in world units.
    engine::AnimationCurve yCurve;
    SFXClip cardPickSFX;
    SFXClip cardSwapSFX;

    // --- run time: Idle (none, none), Picked (set, none), Swapping (set, set) ---
    engine::Ref<Card> firstCard;
    engine::Ref<Card> secondCard;
    std::vector<engine::Ref<Card>> cards;

    // After the deal: listens to every card that exists now.
    void InitializeSwapingManager();

    engine::Routine C_SwapHorizontal(Card& card, engine::Vector3 targetPos, int32_t dir);
    engine::Routine C_SwapVertical(Card& card, engine::Vector3 targetPos, int32_t dir);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override;

private:
    void OnCardClick(Card& card, int32_t index, engine::Vector3 position);
    void MoveCardsSide();
    void MoveCardsDown();
    void MoveCardsUp();
    void OnSwap();
    void OnCardSwaped();
    void StopListening();
    engine::Routine C_Swap(engine::Ref<Card> card, engine::Vector3 targetPos, engine::Vector3 bow);
};

}  // namespace game
