/*
 * Turns the board's content section into plain structs for cards, collections, swaps, the popup
 * and the play control. ParseBoardContent hands each named subsection to its own reader, which
 * fetches fields by key and passes them through helpers that fit the kind of value. The pulse,
 * collection motion and swap parsers stand outside the unnamed namespace, so they can also be
 * called on their own.
 */
#include "game/content/BoardContent.h"

#include "game/content/ContentFields.h"

namespace game {
namespace {

// The picked card's neighbours return home in 0.2 s while a swap flight may carry one of them; the
// flight must end last to settle it.
constexpr float kShortestSwap = 0.2f;

engine::Vector2 Vec2(const ContentReader& r) { return r.Vector2(); }

engine::Vector3 Vec3(const ContentReader& r) { return r.Vector3(); }

engine::Color Colour(const ContentReader& r) { return r.Colour(); }

// Fills three separate outputs because CardContent keeps each marker's values as flat fields, not
// as a struct.
void ReadMarker(const ContentReader& r, engine::Vector3& originalPos, engine::Vector3& targetPos, float& animationDuration) {
    originalPos = Vec3(r.Field("originalPos"));
    targetPos = Vec3(r.Field("targetPos"));
    animationDuration = ReadSeconds(r.Field("animationDuration"));
}

CardContent ReadCard(const ContentReader& r) {
    CardContent c;
    c.size = ReadPositiveVec2(r.Field("size"));
    c.restScale = ReadPositive(r.Field("restScale"));
    c.faceColor = Colour(r.Field("faceColor"));
    c.letterColor = Colour(r.Field("letterColor"));
    c.letterSize = ReadPositive(r.Field("letterSize"));
    c.faceOrder = ReadOrder(r.Field("faceOrder"));
    c.letterOrder = ReadOrder(r.Field("letterOrder"));
    // Assigns only the pulse base of c and leaves the fields read above alone. It gets the same
    // reader, so the pulse's keys lie directly in the card section.
    static_cast<CardPulseContent&>(c) = ParseCardPulse(r);
    c.poffDuration = ReadSeconds(r.Field("poffDuration"));
    // Both markers share one order, letter colour and letter size; only positions and duration are
    // read per direction. The path solutionMarkers, horizontal, targetPos ends up in
    // solutionHTargetPos.
    const auto markers = r.Field("solutionMarkers");
    c.markerOrder = ReadOrder(markers.Field("order"));
    c.markerLetterColor = Colour(markers.Field("letterColor"));
    c.markerLetterSize = ReadPositive(markers.Field("letterSize"));
    ReadMarker(markers.Field("horizontal"), c.solutionHOriginalPos, c.solutionHTargetPos, c.solutionHAnimationDuration);
    ReadMarker(markers.Field("vertical"), c.solutionVOriginalPos, c.solutionVTargetPos, c.solutionVAnimationDuration);
    return c;
}

CollectionContent ReadCollection(const ContentReader& r) {
    CollectionContent c;
    // Fills the motion base from the same section, as ReadCard does for the pulse; the layout
    // fields follow.
    static_cast<CollectionMotionContent&>(c) = ParseCollectionMotion(r);
    c.rowSpacing = ReadPositive(r.Field("rowSpacing"));
    c.columnSpacing = ReadPositive(r.Field("columnSpacing"));
    c.plateColor = Colour(r.Field("plateColor"));
    c.plateOrder = ReadOrder(r.Field("plateOrder"));
    c.confettiDuration = ReadSeconds(r.Field("confettiDuration"));
    return c;
}

// TextPopup's animation takes its starting look from the label itself, and its targets, duration
// and curves from fields named as here.
PopupContent ReadPopup(const ContentReader& r) {
    PopupContent p;
    p.restPosition = Vec3(r.Field("restPosition"));
    p.restScale = Vec3(r.Field("restScale"));
    p.restColor = Colour(r.Field("restColor"));
    p.fontSize = ReadPositive(r.Field("fontSize"));
    p.sortingOrder = ReadOrder(r.Field("sortingOrder"));
    p.targetColor = Colour(r.Field("targetColor"));
    p.targetScale = Vec3(r.Field("targetScale"));
    p.targetPosition = Vec3(r.Field("targetPosition"));
    p.animationDuration = ReadSeconds(r.Field("animationDuration"));
    // Colour gets the clamped kind because the popup limits that share to the unit range, while
    // position and scale may overshoot.
    p.colorCurve = r.Field("colorCurve").Curve(kClampedShare);
    p.positionCurve = r.Field("positionCurve").Curve(kShare);
    p.scaleCurve = r.Field("scaleCurve").Curve(kShare);
    return p;
}

PlayControlContent ReadPlayControl(const ContentReader& r) {
    PlayControlContent p;
    p.position = Vec2(r.Field("position"));
    p.size = ReadPositiveVec2(r.Field("size"));
    p.label = r.Field("label").String();
    p.labelSize = ReadPositive(r.Field("labelSize"));
    p.showDuration = ReadSeconds(r.Field("showDuration"));
    p.hideDuration = ReadSeconds(r.Field("hideDuration"));
    return p;
}

}  // namespace

// Shares the keys targetScale, scalingDuration and scalingCurve with the collection's motion; they
// don't clash because each parser is given its own section.
CardPulseContent ParseCardPulse(const ContentReader& r) {
    CardPulseContent c;
    c.targetScale = ReadPositive(r.Field("targetScale"));
    // A pulse cycle of no length would have nothing to show.
    c.scalingDuration = ReadPositiveSeconds(r.Field("scalingDuration"));
    c.scalingCurve = r.Field("scalingCurve").Curve(kShare);
    return c;
}

CollectionMotionContent ParseCollectionMotion(const ContentReader& r) {
    CollectionMotionContent c;
    c.cardIntroDuration = ReadSeconds(r.Field("cardIntroDuration"));
    c.easing = r.Field("easing").Curve(kClampedShare);
    // Read under a limit of its own, apart from the shares used by the other curves here.
    c.waveAnimationEasing = r.Field("waveAnimationEasing").Curve(kWaveDelay);
    c.waveScalingCurve = r.Field("waveScalingCurve").Curve(kShare);
    c.targetScale = ReadPositive(r.Field("targetScale"));
    // Uses the plain seconds reader, unlike the card pulse's duration, which must be positive.
    c.scalingDuration = ReadSeconds(r.Field("scalingDuration"));
    c.scalingCurve = r.Field("scalingCurve").Curve(kShare);
    return c;
}

SwapContent ParseSwapContent(const ContentReader& r) {
    SwapContent s;
    // The second argument is the shortest duration accepted. It equals kStepAsideSeconds in
    // StepAside.h but is a separate constant, so lengthening the step means raising both, or a
    // neighbour's return could outlast the flight that carries it.
    s.swapingDuration = ReadSeconds(r.Field("swapingDuration"), kShortestSwap);
    s.xCurve = r.Field("xCurve").Curve(kShare);
    // The two curves are read under different limits, so they are not interchangeable in the
    // content.
    s.yCurve = r.Field("yCurve").Curve(kBow);
    return s;
}

// The sections are independent of each other, so their order here doesn't matter. A new section
// needs a field in BoardContent, a reader above and a line here.
BoardContent ParseBoardContent(const ContentReader& section) {
    BoardContent b;
    b.card = ReadCard(section.Field("card"));
    b.collection = ReadCollection(section.Field("collection"));
    b.swap = ParseSwapContent(section.Field("swap"));
    b.popup = ReadPopup(section.Field("popup"));
    b.playControl = ReadPlayControl(section.Field("playControl"));
    return b;
}

}  // namespace game
