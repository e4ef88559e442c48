#include "game/content/BoardContent.h"

namespace game {
namespace {

constexpr float kMaxSeconds = 60;
constexpr float kMaxUnits = 1000;
constexpr int32_t kMaxOrder = 30000;
// The picked card's neighbours return home in 0.2 s while a swap flight may carry one of them; the
// flight must end last to settle it.
constexpr float kShortestSwap = 0.2f;

// Sideways bow of a swap flight, in world units: a few cards' width at most.
constexpr CurveBounds kBow{-3, 3};
// Seconds before a card of a solved word starts its wave; the word closes after its last card's.
constexpr CurveBounds kWaveDelay{0, 3};

std::string Format(float v) { return ContentReader::Format(v); }

float Seconds(const ContentReader& r, float min = 0) {
    const float v = r.Float();
    if (v < 0) r.Fail("must not be negative");
    if (v < min) r.Fail("must be at least " + Format(min) + " s");
    if (v > kMaxSeconds) r.Fail("must be at most " + Format(kMaxSeconds) + " s");
    return v;
}

float Positive(const ContentReader& r) {
    const float v = r.Float();
    if (v <= 0) r.Fail("must be greater than 0");
    if (v > kMaxUnits) r.Fail("must be at most " + Format(kMaxUnits));
    return v;
}

engine::Vector2 Vec2(const ContentReader& r) { return r.Vector2(); }

engine::Vector3 Vec3(const ContentReader& r) { return r.Vector3(); }

engine::Vector2 PositiveVec2(const ContentReader& r) {
    if (r.Size() != 2) r.Fail("expected [x, y]");
    return {Positive(r.At(0)), Positive(r.At(1))};
}

engine::Color Colour(const ContentReader& r) { return r.Colour(); }

int32_t Order(const ContentReader& r) { return r.Int(-kMaxOrder, kMaxOrder); }

SolutionMarkerContent ReadMarker(const ContentReader& r) {
    return {Vec3(r.Field("originalPos")), Vec3(r.Field("targetPos")), Seconds(r.Field("animationDuration"))};
}

CardContent ReadCard(const ContentReader& r) {
    CardContent c;
    c.size = PositiveVec2(r.Field("size"));
    c.restScale = Positive(r.Field("restScale"));
    c.faceColor = Colour(r.Field("faceColor"));
    c.letterColor = Colour(r.Field("letterColor"));
    c.letterSize = Positive(r.Field("letterSize"));
    c.faceOrder = Order(r.Field("faceOrder"));
    c.letterOrder = Order(r.Field("letterOrder"));
    c.targetScale = Positive(r.Field("targetScale"));
    // A pulse cycle of no length would have nothing to show.
    const auto pulse = r.Field("scalingDuration");
    c.scalingDuration = Seconds(pulse);
    if (c.scalingDuration <= 0) pulse.Fail("must be greater than 0");
    c.scalingCurve = r.Field("scalingCurve").Curve(kShare);
    c.poffDuration = Seconds(r.Field("poffDuration"));
    const auto markers = r.Field("solutionMarkers");
    c.markerOrder = Order(markers.Field("order"));
    c.markerLetterColor = Colour(markers.Field("letterColor"));
    c.markerLetterSize = Positive(markers.Field("letterSize"));
    c.solutionH = ReadMarker(markers.Field("horizontal"));
    c.solutionV = ReadMarker(markers.Field("vertical"));
    return c;
}

CollectionContent ReadCollection(const ContentReader& r) {
    CollectionContent c;
    c.rowSpacing = Positive(r.Field("rowSpacing"));
    c.columnSpacing = Positive(r.Field("columnSpacing"));
    c.plateColor = Colour(r.Field("plateColor"));
    c.plateOrder = Order(r.Field("plateOrder"));
    c.cardIntroDuration = Seconds(r.Field("cardIntroDuration"));
    c.easing = r.Field("easing").Curve(kClampedShare);
    c.waveAnimationEasing = r.Field("waveAnimationEasing").Curve(kWaveDelay);
    c.waveScalingCurve = r.Field("waveScalingCurve").Curve(kShare);
    c.targetScale = Positive(r.Field("targetScale"));
    c.scalingDuration = Seconds(r.Field("scalingDuration"));
    c.scalingCurve = r.Field("scalingCurve").Curve(kShare);
    c.confettiDuration = Seconds(r.Field("confettiDuration"));
    return c;
}

SwapContent ReadSwap(const ContentReader& r) {
    SwapContent s;
    s.swapingDuration = Seconds(r.Field("swapingDuration"), kShortestSwap);
    s.xCurve = r.Field("xCurve").Curve(kShare);
    s.yCurve = r.Field("yCurve").Curve(kBow);
    return s;
}

PopupContent ReadPopup(const ContentReader& r) {
    PopupContent p;
    p.restPosition = Vec3(r.Field("restPosition"));
    p.restScale = Vec3(r.Field("restScale"));
    p.restColor = Colour(r.Field("restColor"));
    p.fontSize = Positive(r.Field("fontSize"));
    p.sortingOrder = Order(r.Field("sortingOrder"));
    p.targetColor = Colour(r.Field("targetColor"));
    p.targetScale = Vec3(r.Field("targetScale"));
    p.targetPosition = Vec3(r.Field("targetPosition"));
    p.animationDuration = Seconds(r.Field("animationDuration"));
    p.colorCurve = r.Field("colorCurve").Curve(kClampedShare);
    p.positionCurve = r.Field("positionCurve").Curve(kShare);
    p.scaleCurve = r.Field("scaleCurve").Curve(kShare);
    return p;
}

PlayControlContent ReadPlayControl(const ContentReader& r) {
    PlayControlContent p;
    p.position = Vec2(r.Field("position"));
    p.size = PositiveVec2(r.Field("size"));
    p.label = r.Field("label").String();
    p.labelSize = Positive(r.Field("labelSize"));
    p.showDuration = Seconds(r.Field("showDuration"));
    p.hideDuration = Seconds(r.Field("hideDuration"));
    return p;
}

}  // namespace

BoardContent ParseBoardContent(const ContentReader& section) {
    BoardContent b;
    b.card = ReadCard(section.Field("card"));
    b.collection = ReadCollection(section.Field("collection"));
    b.swap = ReadSwap(section.Field("swap"));
    b.popup = ReadPopup(section.Field("popup"));
    b.playControl = ReadPlayControl(section.Field("playControl"));
    return b;
}

}  // namespace game
