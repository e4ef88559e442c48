// The paid hint of a word level: for one coin it finds the first misplaced letter of the first
// unsolved word, points at that card (which shows its wanted letter once the coin lands on it),
// then at a card carrying that letter, and follows the player's two picks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "game/board/Card.h"
#include "game/board/Collection.h"
#include "game/board/HandPose.h"
#include "game/common/Economy.h"
#include "game/hints/HintRefusal.h"
#include "game/hints/HintState.h"

namespace game {

class HintManager : public engine::Component {
public:
    static inline engine::Ref<HintManager> instance;
    Economy economy;  // what a hint costs

    // Every destination of the pointer, the resting place included, lies this far along the world's
    // x axis from the point it shows (a card's centre, or the home).
    static constexpr engine::Vector3 kPointerLead{1.2f, 0, 0};

    // The pointer object keeps to those destinations; its art, `hand`, is a child drawn back by the
    // lead and by its fingertip, `handTip` (from the art's centre, the hand upright as drawn,
    // pointing up), so that the fingertip lies on the card's tip point (`TipOn`) or on the home.
    engine::Ref<engine::GameObject> pointerTransform;
    engine::Ref<engine::GameObject> hand;
    engine::Vector2 handTip{};
    // Where the fingertip rests on a card, from the card's centre: low on a row's card, the hand
    // hanging below the row; on the right of a column's card, the hand turned to point left from
    // beside the column. Either way it covers no other card of the word. Where that pose would
    // carry the art past the screen's safe edge, the hand shows the card mirrored: from above a
    // row's card, from the left of a column's.
    engine::Vector2 rowCardTip{0, -0.28f};
    engine::Vector2 columnCardTip{0.3f, 0};
    engine::Ref<engine::GameObject> homeTransform;
    // The home keeps to a spot of the screen, `homeBeside` from the centre of `homeBy` (the hint
    // button), wherever the screen's shape puts that button: placed when the level starts.
    engine::Ref<engine::GameObject> homeBy;
    engine::Vector2 homeBeside{};
    // The button's answer to a request the balance cannot pay for; found on `homeBy` when unset.
    engine::Ref<HintRefusal> refusal;
    // While no hint runs and the balance cannot pay for one, the resting hand fades out (at this
    // share of full a second), so it does not point at a button that would only refuse.
    static constexpr float kHandFadePerSecond = 4;
    float pointerDuration = 0.4f;
    engine::AnimationCurve pointerMovementEasing = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::vector<engine::Ref<Collection>> collections;
    HintState hintState = HintState::ChoosingWrongChar;
    engine::Ref<Card> correctCard;
    engine::Ref<Card> incorrectCard;

    void GetHint();
    // The point the hand shows on `card`, as its collection lays it out now and the screen's safe
    // area poses the hand there.
    engine::Vector3 TipOn(const Card& card) const;

protected:
    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;

private:
    void ResetValues();
    void PlaceHome();
    void FadeRestingHand(bool atOnce);
    Collection* GetCollection();
    // False when the collection has no misplaced letter.
    bool GetHintLetters(Collection& collection, char16_t& correctChar, char16_t& wrongChar, int32_t& incorrectCharOrder);
    void GetHintCards(const Collection& collection, char16_t correctChar, char16_t incorrectChar, int32_t incorrectCharOrder,
                      engine::Ref<Card>& correct, engine::Ref<Card>& incorrect);
    // How the hand shows a point: its fingertip from the point and its art from the fingertip, the
    // art turned from upright by `turn` degrees (or the other way, mirrored along `axis`).
    struct HandAim {
        HandPose pose;
        float turn = 0;
        bool mirrored = false;
        MirrorAxis axis = MirrorAxis::Sideways;
    };
    HandAim AimAt(const Card& card) const;
    HandAim AimAtHome() const;
    // Where the art sits under the pointer when it shows a point so.
    engine::Vector3 HandPlace(const HandAim& aim) const;
    // To `targetPos` + the lead, the hand posed by `aim` at once; its art slides to its new place
    // under the pointer in step with the pointer's glide, so that it too flies straight from where
    // it was drawn to where it shows the point.
    void MovePointer(engine::Vector3 targetPos, const HandAim& aim);
    void PointAt(const Card& card);
    void PlaceHand(const HandAim& aim);
    engine::Routine C_MovePointer(engine::Vector3 targetPos);
    engine::Routine C_SlideHand(engine::Vector3 place);
    void DeductCurrency();
    void OnCardSelected(Card& card);
    void OnCoinArrive();
    void StopHint();

    engine::Connection coinArrive_;
    // Held only while a hint runs.
    engine::Connection cardSelected_;
};

}  // namespace game
