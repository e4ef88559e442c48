// Turns taps on tutorial cards into swaps, as the word board's swapper does, with the tutorial's
// own rules: every collection is a column (a pick steps the cards after it down, a swap inside a
// column takes the vertical flight), the two cards trade the places they stand in at the second
// tap, no home slot is recorded, and the listeners can be dropped so that level two can be dealt
// in the same scene.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/audio_settings/SFXManager.h"
#include "game/tutorial/TutorialCard.h"

namespace game {

class TutorialSwapingManager : public engine::Component {
public:
    static inline engine::Ref<TutorialSwapingManager> instance;

    // --- designer data ---
    float swapingDuration = 0.4f;
    engine::AnimationCurve xCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve yCurve;
    SFXClip cardPickSFX;
    SFXClip cardSwapSFX;

    // --- run time: Idle (none, none), Picked (set, none), Swapping (set, set) ---
    engine::Ref<TutorialCard> firstCard;
    engine::Ref<TutorialCard> secondCard;
    std::vector<engine::Ref<TutorialCard>> cards;

    // Listens to every active tutorial card there is now.
    void InitializeSwapingManager();
    void RemoveListeners();

    engine::Routine C_SwapHorizontal(TutorialCard& card, engine::Vector3 targetPos, int32_t dir);
    engine::Routine C_SwapVertical(TutorialCard& card, engine::Vector3 targetPos, int32_t dir);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override { RemoveListeners(); }

private:
    void OnCardClick(TutorialCard& card, int32_t index, engine::Vector3 position);
    void MoveCardsDown();
    void MoveCardsUp();
    void OnSwap();
    void OnCardSwaped();
    // Where the card stands for the swap: where it is, or, for a card stepped down out of the
    // way of the pick, the place it stepped down from.
    engine::Vector3 SwapPlaceOf(const TutorialCard& card) const;
    engine::Routine C_Swap(engine::Ref<TutorialCard> card, engine::Vector3 targetPos, engine::Vector2 bow);
};

}  // namespace game
