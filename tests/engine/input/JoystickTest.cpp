/*
 * Checks an on-screen joystick from end to end: queued pointer events go in, and the stick's input
 * value and the handle's place on screen come out. Each test builds a canvas holding a touch area,
 * a ring and a handle, runs one frame so that the stick is set up, then sends its events at one
 * per frame. The case tables build a new scene with its own engine for each entry, so no drag or
 * setting carries over from one case to the next.
 */
#include "engine/input/Joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/ui/UIRect.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// The ring is 200 x 200 (half size 100) and centred on its 300 x 300 touch area at (300, 300).
constexpr Vector2 kCentre{300, 300};

// A plain aggregate, so a case names just the settings it changes through designated initialisers.
// Those must follow the order of the fields here. With the defaults, a drag of 100 pixels gives an
// input of exactly 1.
struct StickSettings {
    AxisOptions axisOptions = AxisOptions::Both;
    float deadZone = 0;
    float handleRange = 1;
    // Applied to the canvas transform rather than to the stick, which has to find the scale
    // through its parent.
    float canvasScale = 1;
    bool snapX = false;
    bool snapY = false;
};

class JoystickScene {
public:
    explicit JoystickScene(const StickSettings& settings = {}) {
        t.Boot();
        t->Build("Canvas", [&](GameObject& canvas) {
            canvas.AddComponent<Canvas>();
            canvas.transform().SetLocalScale({settings.canvasScale, settings.canvasScale, 1});
            Scene& scene = canvas.scene();
            GameObject& root = scene.CreateObject("Joystick", &canvas.transform());
            // Positions are in world units, which match screen pixels here, so the centre stays at
            // (300, 300) under any canvas scale. Sizes are local: with a scale of 2 the 200-unit
            // ring covers 400 pixels.
            root.transform().SetPosition({kCentre.x, kCentre.y, 0});
            root.AddComponent<UIRect>().size = {300, 300};
            GameObject& ring = scene.CreateObject("Background", &root.transform());
            ring.transform().SetPosition({kCentre.x, kCentre.y, 0});
            background = &ring.AddComponent<UIRect>();
            background->size = {200, 200};
            GameObject& knob = scene.CreateObject("Handle", &ring.transform());
            // Off centre on purpose: the set-up has to centre it.
            knob.transform().SetPosition({kCentre.x + 40, kCentre.y - 30, 0});
            handle = &knob.AddComponent<UIRect>();
            handle->size = {80, 80};
            stick = &root.AddComponent<Joystick>();
            // Written after AddComponent has returned but before the first frame, so the set-up
            // has to work from these values and not from the component's defaults.
            stick->axisOptions = settings.axisOptions;
            stick->deadZone = settings.deadZone;
            stick->handleRange = settings.handleRange;
            stick->snapX = settings.snapX;
            stick->snapY = settings.snapY;
            stick->background = background;
            stick->handle = handle;
        });
        t.Frames(1);
    }

    // Each pointer event is one frame, read by the stick in that frame's update.
    void Pointer(PointerEvent::Kind kind, Vector2 at) {
        // The event is queued before the frame runs, so the effect can be checked as soon as this
        // returns. A Down and a Move sent in turn land in two separate frames.
        t->input().QueuePointer({kind, at});
        t.Frames(1);
    }
    // Touches the ring's centre and drags by `offset` screen pixels.
    void DragBy(Vector2 offset) {
        const Vector2 centre = RingCentre();
        Pointer(PointerEvent::Kind::Down, centre);
        Pointer(PointerEvent::Kind::Move, centre + offset);
    }
    Vector2 RingCentre() const { return background->transform().position().xy(); }
    // Measured in screen pixels, so canvas scale is included: half travel on a ring scaled by 2
    // reads as 100, not 50.
    Vector2 HandleOffset() const { return handle->transform().position().xy() - RingCentre(); }

    testing_support::TestEngine t;
    Joystick* stick = nullptr;
    UIRect* background = nullptr;
    UIRect* handle = nullptr;
};

// The tolerance absorbs rounding from the divisions by ring size and scale. The label tells which
// table entry failed, since a whole table runs inside one test.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST(JoystickTest, SetUpCentresTheHandleAndTakesAbsoluteDesignerValues) {
    JoystickScene scene({.deadZone = -0.2f, .handleRange = -0.5f});
    EXPECT_EQ(scene.stick->deadZone, 0.2f);
    EXPECT_EQ(scene.stick->handleRange, 0.5f);
    // The stick is not given its canvas by the scene; it has to find the one on its parent object.
    EXPECT_EQ(scene.stick->canvas(), scene.stick->gameObject().transform().parent()->gameObject().GetComponent<Canvas>());
    ExpectNear(scene.HandleOffset(), {0, 0}, "handle centred");
    EXPECT_EQ(scene.handle->pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(scene.background->pivot, (Vector2{0.5f, 0.5f}));
}

// The expected values follow one chain: divide the offset by the ring's half size times the canvas
// scale, drop the unused axis, zero anything not longer than the dead zone, and cap the length at
// 1. The handle then sits at input times half size times scale times handle range. For (300, 400)
// that gives (3, 4), of length 5, which becomes (0.6, 0.8) and puts the handle at (60, 80).
TEST(JoystickTest, DragBecomesInputAndMovesTheHandle) {
    struct Case {
        const char* name;
        StickSettings settings;
        Vector2 offset;
        Vector2 input;
        Vector2 handle;  // screen pixels from the ring's centre
    };
    const std::vector<Case> cases = {
        {"half the ring's width to the right", {}, {100, 0}, {1, 0}, {100, 0}},
        {"a short drag keeps its length", {}, {30, -40}, {0.3f, -0.4f}, {30, -40}},
        {"shorter than the dead zone", {.deadZone = 0.2f}, {15, 10}, {0, 0}, {0, 0}},
        {"exactly on the dead zone", {.deadZone = 0.2f}, {20, 0}, {0, 0}, {0, 0}},
        {"just past the dead zone", {.deadZone = 0.2f}, {21, 0}, {0.21f, 0}, {21, 0}},
        {"past the ring becomes its direction", {}, {300, 400}, {0.6f, 0.8f}, {60, 80}},
        {"a negative dead zone counts as its size", {.deadZone = -0.2f}, {15, 10}, {0, 0}, {0, 0}},
        {"half the handle range", {.handleRange = 0.5f}, {100, 0}, {1, 0}, {50, 0}},
        {"horizontal only drops y", {.axisOptions = AxisOptions::Horizontal}, {30, 80}, {0.3f, 0}, {30, 0}},
        {"horizontal only ignores a vertical drag", {.axisOptions = AxisOptions::Horizontal}, {0, 90}, {0, 0}, {0, 0}},
        {"vertical only drops x", {.axisOptions = AxisOptions::Vertical}, {30, 80}, {0, 0.8f}, {0, 80}},
        {"dead zone applies after the axis is dropped",
         {.axisOptions = AxisOptions::Horizontal, .deadZone = 0.2f}, {10, 90}, {0, 0}, {0, 0}},
        {"a canvas scaled by 2 doubles the travel", {.canvasScale = 2}, {100, 0}, {0.5f, 0}, {100, 0}},
    };
    for (const Case& c : cases) {
        JoystickScene scene(c.settings);
        scene.DragBy(c.offset);
        ExpectNear(scene.stick->input(), c.input, c.name);
        ExpectNear(scene.HandleOffset(), c.handle, c.name);
    }
}

// The move to 500 pixels below the centre would be an input of -5, so the length cap makes it -1.
TEST(JoystickTest, DragFollowsThePointerUntilReleaseThenCentres) {
    JoystickScene scene;
    scene.DragBy({50, 0});
    // Leaving the touch area does not end the drag: the finger still holds the stick.
    scene.Pointer(PointerEvent::Kind::Move, kCentre + Vector2{0, -500});
    ExpectNear(scene.stick->input(), {0, -1}, "held outside the area");
    scene.Pointer(PointerEvent::Kind::Up, kCentre + Vector2{0, -500});
    ExpectNear(scene.stick->input(), {0, 0}, "released");
    ExpectNear(scene.HandleOffset(), {0, 0}, "released");
    EXPECT_TRUE(scene.background->gameObject().activeSelf()) << "a release leaves the ring where it is";
    // Moving after the release drives nothing.
    scene.Pointer(PointerEvent::Kind::Move, kCentre + Vector2{80, 0});
    ExpectNear(scene.stick->input(), {0, 0}, "after release");
}

// A drag is decided by where the Down lands. Had this one counted, the later Move inside the area
// would have given an input of 0.4.
TEST(JoystickTest, TouchOutsideItsAreaIsNotADrag) {
    JoystickScene scene;
    scene.Pointer(PointerEvent::Kind::Down, kCentre + Vector2{200, 0});  // the area's half width is 150
    scene.Pointer(PointerEvent::Kind::Move, kCentre + Vector2{40, 0});
    ExpectNear(scene.stick->input(), {0, 0}, "outside");
}

// Unlike a release, deactivation does not clear the input: it stays at the 0.5 from the drag. The
// Move after reactivation would make it -0.8 if the drag were still held.
TEST(JoystickTest, DeactivationDropsTheDrag) {
    JoystickScene scene;
    scene.DragBy({50, 0});
    scene.stick->gameObject().SetActive(false);
    scene.t.Frames(1);
    scene.stick->gameObject().SetActive(true);
    scene.Pointer(PointerEvent::Kind::Move, kCentre + Vector2{-80, 0});
    ExpectNear(scene.stick->input(), {0.5f, 0}, "the finger still down no longer drives it");
}

// No frame runs between Reset and the checks, so it has to act at once. Hiding the ring is what
// sets it apart from a release, which leaves the ring active.
TEST(JoystickTest, ResetHidesTheRingDropsTheInputAndCentresTheHandle) {
    JoystickScene scene;
    scene.DragBy({60, 60});
    scene.stick->Reset();
    EXPECT_FALSE(scene.background->gameObject().activeSelf());
    ExpectNear(scene.stick->input(), {0, 0}, "input");
    ExpectNear(scene.HandleOffset(), {0, 0}, "handle");
}

// With both axes in use the angle decides which components survive: x is dropped 20 degrees from
// up but kept at 30, so the cut lies between the two. With a single axis just the sign counts, so
// a drag of -5 pixels, an input of -0.05, still snaps to -1.
TEST(JoystickTest, SnappingGoesToMinusOneZeroOrOneByDirection) {
    struct Case {
        const char* name;
        AxisOptions axes;
        Vector2 offset;
        Vector2 direction;
    };
    const std::vector<Case> cases = {
        {"mostly right", AxisOptions::Both, {90, 10}, {1, 0}},
        {"mostly up", AxisOptions::Both, {10, 90}, {0, 1}},
        {"diagonal keeps both", AxisOptions::Both, {60, 60}, {1, 1}},
        {"down left diagonal", AxisOptions::Both, {-50, -40}, {-1, -1}},
        {"just below the horizontal", AxisOptions::Both, {30, -5}, {1, 0}},
        {"30 degrees from up snaps both", AxisOptions::Both, {50, 86.6f}, {1, 1}},
        {"20 degrees from up keeps only y", AxisOptions::Both, {34.2f, 94}, {0, 1}},
        {"no input", AxisOptions::Both, {0, 0}, {0, 0}},
        {"one axis keeps its sign", AxisOptions::Horizontal, {-5, 90}, {-1, 0}},
        {"vertical axis keeps its sign", AxisOptions::Vertical, {90, 5}, {0, 1}},
    };
    for (const Case& c : cases) {
        JoystickScene scene({.axisOptions = c.axes, .snapX = true, .snapY = true});
        scene.DragBy(c.offset);
        ExpectNear(scene.stick->Direction(), c.direction, c.name);
    }
    // Without the snap flags the direction is the unrounded input, here 30 / 100 and 20 / 100.
    JoystickScene unsnapped;
    unsnapped.DragBy({30, 20});
    ExpectNear(unsnapped.stick->Direction(), {0.3f, 0.2f}, "snap flags off");
}

// The result is relative to the joystick's own centre: (350, 250) less (300, 300) is (50, -50). In
// the scaled scene the difference is (100, -100) pixels, halved to the same local point.
TEST(JoystickTest, ScreenPointBecomesAPositionBelowTheJoystick) {
    JoystickScene scene;
    ExpectNear(scene.stick->ScreenPointToAnchoredPosition({350, 250}), {50, -50}, "unscaled");
    JoystickScene scaled({.canvasScale = 2});
    // Below a canvas scaled by 2 a local unit is two screen pixels.
    ExpectNear(scaled.stick->ScreenPointToAnchoredPosition({400, 200}), {50, -50}, "scaled canvas");
}

}  // namespace
}  // namespace engine
