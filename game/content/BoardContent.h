// The word board's designer data (content/board.json): the card template's look and tap areas,
// card spacing, every duration and curve of the cards, collections, swaps and the word popup, and
// the tap-to-play control. Sizes and positions are world units unless a field says otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace game {

class ContentReader;

// The slides of the card's two hint markers, under the names the card gives them, so that the card
// keeps them whole. Positions are local to the card, in its units before its scale.
struct SolutionMarkersContent {
    // Cards in rows.
    engine::Vector3 solutionHOriginalPos{};
    engine::Vector3 solutionHTargetPos{};
    float solutionHAnimationDuration = 0.7f;
    // Cards in columns.
    engine::Vector3 solutionVOriginalPos{};
    engine::Vector3 solutionVTargetPos{};
    float solutionVAnimationDuration = 0.7f;
    bool operator==(const SolutionMarkersContent&) const = default;
};

// The pulse of a picked card: the same data on every board.
struct CardPulseContent {
    // The selection pulse (and the hint's pop-up) head for this scale.
    float targetScale = 0.78f;
    float scalingDuration = 0.8f;
    engine::AnimationCurve scalingCurve;
    bool operator==(const CardPulseContent&) const = default;
};

struct CardContent : CardPulseContent, SolutionMarkersContent {
    // The card face as drawn at its resting scale.
    engine::Vector2 size{1.2f, 1.2f};
    // Every dealt card's uniform scale. The solved-word wave pulses between the absolute scales
    // 0.7 and 0.8, so 0.7 lets it start and end at rest.
    float restScale = 0.7f;
    engine::Color faceColor{};
    engine::Color letterColor{};
    float letterSize = 0.8f;  // world units at the resting scale
    // Base draw orders of the face and of the letter; a deal raises both by the card's slot + 1.
    int32_t faceOrder = 10;
    int32_t letterOrder = 11;
    float poffDuration = 0.45f;
    int32_t markerOrder = 60;
    engine::Color markerLetterColor{};
    float markerLetterSize = 0.7f;
    bool operator==(const CardContent&) const = default;
};

// How a collection deals, waves and completes: the same data on every board.
struct CollectionMotionContent {
    float cardIntroDuration = 0.45f;
    engine::AnimationCurve easing;
    engine::AnimationCurve waveAnimationEasing;  // a card's place i / n -> the delay of its wave pulse, in seconds
    engine::AnimationCurve waveScalingCurve;
    float targetScale = 1.1f;
    float scalingDuration = 0.35f;
    engine::AnimationCurve scalingCurve;
    bool operator==(const CollectionMotionContent&) const = default;
};

struct CollectionContent : CollectionMotionContent {
    // Centre-to-centre distance of neighbouring cards. Less than the card size makes them overlap,
    // later cards over earlier ones, and the tap areas shrink to the part that shows.
    float rowSpacing = 1.0f;
    float columnSpacing = 0.9f;
    engine::Color plateColor{};  // the collection's own backing, which the completion pop scales
    int32_t plateOrder = 0;
    float confettiDuration = 1.2f;
    bool operator==(const CollectionContent&) const = default;
};

struct SwapContent {
    float swapingDuration = 0.42f;
    // Progress along the straight line from start to target.
    engine::AnimationCurve xCurve;
    // The bow across the direction of travel, in world units.
    engine::AnimationCurve yCurve;
    bool operator==(const SwapContent&) const = default;
};

// Where the word popup's label heads and how: what the popup keeps.
struct PopupMotionContent {
    engine::Color targetColor{};
    engine::Vector3 targetScale{1, 1, 1};
    engine::Vector3 targetPosition{};  // local position the label heads for
    float animationDuration = 1.2f;
    engine::AnimationCurve colorCurve;
    engine::AnimationCurve positionCurve;
    engine::AnimationCurve scaleCurve;
    bool operator==(const PopupMotionContent&) const = default;
};

struct PopupContent : PopupMotionContent {
    engine::Vector3 restPosition{};  // world position of the label at rest
    engine::Vector3 restScale{1, 1, 1};
    engine::Color restColor{};
    float fontSize = 1.1f;
    int32_t sortingOrder = 100;
    bool operator==(const PopupContent&) const = default;
};

// Reference-resolution pixels, origin bottom left.
struct PlayControlContent {
    engine::Vector2 position{540, 420};
    engine::Vector2 size{600, 180};
    std::string label;
    float labelSize = 72;
    float showDuration = 0.25f;
    float hideDuration = 0.2f;
    bool operator==(const PlayControlContent&) const = default;
};

struct BoardContent {
    CardContent card;
    CollectionContent collection;
    SwapContent swap;
    PopupContent popup;
    PlayControlContent playControl;
    bool operator==(const BoardContent&) const = default;
};

// Throws ContentError with the field's path on a missing field, a wrong type, a negative or too
// short duration, an empty curve or one outside the bounds of what it drives, or a size that is
// not positive.
BoardContent ParseBoardContent(const ContentReader& section);
// The fields of a card's pulse, in the section `r`, the same in every file that has them.
CardPulseContent ParseCardPulse(const ContentReader& r);
// The fields of a collection's motion, in the section `r`, the same in every file that has them.
CollectionMotionContent ParseCollectionMotion(const ContentReader& r);
// The swap section alone; the tutorial board reads its swaps in the same form.
SwapContent ParseSwapContent(const ContentReader& section);

}  // namespace game
