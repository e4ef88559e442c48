// The tutorial's guide pointer and the hand-over between its two levels. The pointer walks a
// designer-written list of spots, one per request: a straight glide of 1 s, or an arched glide in
// the shape of a card's vertical swap. Level two begins with two objects popping in; 0.3 s later
// it is dealt, and 0.4 s after that the pointer moves on.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace game {

class TutorialManager : public engine::Component {
public:
    static inline engine::Ref<TutorialManager> instance;

    // --- designer data ---
    engine::AnimationCurve easing;  // a straight glide's progress, held to [0, 1]
    engine::Ref<engine::GameObject> pointer;
    // The spots in the order the script visits them; a spot's position is read as the pointer
    // heads for it.
    std::vector<engine::Ref<engine::GameObject>> pointerTransforms;
    engine::Ref<engine::GameObject> cardOne;
    engine::Ref<engine::GameObject> cardTwo;
    engine::AnimationCurve scalingCurve;
    float scalingDuration = 0.35f;
    float targetScale = 1;
    float swapingDuration = 0.6f;
    engine::AnimationCurve xCurve;
    engine::AnimationCurve yCurve;

    // --- run time: the next spot; it only grows ---
    int32_t currentPointerTransform = 0;

    void NextPointerSpot();
    void NextPointerSpotDouble();
    void StartLevelTwo();

    engine::Routine C_CardScalePlay();
    engine::Routine C_PointerMovement(engine::Transform& moved, engine::Vector3 targetPos, float duration);
    engine::Routine C_PointerMovement(engine::Transform& moved, engine::Vector3 targetPos, float duration, float after);

protected:
    void Awake() override { instance = this; }

private:
    enum class Glide { Straight, Arched };
    // The next spot's position, or nothing (one log line) when the script has run past its end.
    void GlideToNextSpot(Glide glide);
    engine::Routine C_StartLevelTwo();
    engine::Routine C_VerticalMovement(engine::Transform& pointer, engine::Vector3 targetPos, int32_t dir);
};

}  // namespace game
