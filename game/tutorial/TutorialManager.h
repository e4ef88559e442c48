// The tutorial's guide pointer and the hand-over between its two levels. The pointer walks a
// designer-written list of spots, one per request: a straight glide of 1 s, or an arched glide in
// the shape of a card's vertical swap. Level two begins with two objects popping in; 0.3 s later
// it is dealt, and 0.4 s after that the pointer moves on.
//
// The script holds while the player taps what the hand shows. A tap on anything else (another
// card, a card in mid-swap) leaves it for good: from then on the hand finds its own way from
// wherever the board stands (`NextGuidedTap`), so that following it always finishes the level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/board/BoardLayout.h"
#include "game/common/PointerRequest.h"
#include "game/content/TutorialContent.h"

namespace game {

class TutorialCard;
class TutorialCollection;

// Its glides (`easing`, `swapingDuration`, `xCurve`, `yCurve`, with `cardTip`) and the pop-in
// (`scalingCurve`, `scalingDuration`, `targetScale`) are designer data kept whole.
class TutorialManager : public engine::Component, public TutorialGuideContent, public TutorialPopInMotionContent {
public:
    static inline engine::Ref<TutorialManager> instance;

    // --- designer data ---
    engine::Ref<engine::GameObject> pointer;
    // The spots in the order the script visits them; a spot's position is read as the pointer
    // heads for it.
    std::vector<engine::Ref<engine::GameObject>> pointerTransforms;
    engine::Ref<engine::GameObject> cardOne;
    engine::Ref<engine::GameObject> cardTwo;
    // What each spot of `pointerTransforms` shows: a slot of a column, or, with no column, a
    // resting place beside the board.
    struct SpotCard {
        engine::Ref<TutorialCollection> collection;
        std::size_t slot = 0;
    };
    std::vector<SpotCard> spotCards;

    // --- run time: the next spot; it only grows ---
    int32_t currentPointerTransform = 0;

    void NextPointerSpot();
    void NextPointerSpotDouble();
    void StartLevelTwo();

    // Whether the hand shows this card now: the spot it last headed for is the card's slot.
    bool Shows(const TutorialCard& card) const;
    // After a tap on a card: `followed` when the hand showed it and the swapper took the tap. On
    // the script the letter's request moves the hand on; anything else leaves the script.
    void CardTapped(PointerRequest request, bool followed);
    bool onScript() const { return !offScript_; }

    engine::Routine C_CardScalePlay();
    engine::Routine C_PointerMovement(engine::Transform& moved, engine::Vector3 targetPos, float duration);
    engine::Routine C_PointerMovement(engine::Transform& moved, engine::Vector3 targetPos, float duration, float after);

protected:
    void Awake() override { instance = this; }
    // Off the script, the hand heads wherever the board now needs the next tap.
    void LateUpdate() override;

private:
    enum class Glide { Straight, Arched };
    // The next spot's position, or nothing (one log line) when the script has run past its end.
    void GlideToNextSpot(Glide glide);
    void LeaveScript();
    // Where the hand heads, and whether it shows a card there.
    struct Aim {
        engine::Vector3 at;
        bool onCard = false;
    };
    // The point the hand should show off the script: the fingertip on the next card to tap, or a
    // resting place once the level's words are spelled.
    Aim OwnWay() const;
    // The hand shows a card from its right, its art beside the card. Where that art would pass the
    // screen's safe edge it shows the card from its left instead, mirrored, and its arched glides
    // bow to that side; off the cards it takes its own pose again. Returns the point to head for.
    engine::Vector3 Posed(Aim aim);
    engine::Vector3 RestingPlace() const;
    void StopGlides();

    bool mirrored_ = false;
    // The art's place under the pointer in its own pose, read before any mirroring.
    std::optional<engine::Vector3> artPlace_;
    // Where the fingertip may go with the art on the safe area, in the pose now taken.
    std::optional<WorldBox> tipRoom_;
    bool offScript_ = false;
    bool headingSomewhere_ = false;
    engine::Vector3 destination_{};
    // The glides that place the pointer now; leaving the script stops them.
    std::vector<engine::RoutineHandle> glides_;
    engine::Routine C_StartLevelTwo();
    engine::Routine C_VerticalMovement(engine::Transform& pointer, engine::Vector3 targetPos, int32_t dir);
};

}  // namespace game
