/*
 * Plays touches into a floating and a fixed on-screen stick inside a running engine and checks
 * what the player would see and what the stick reports. Each test boots an engine with a camera,
 * builds the stick through a JoystickRig and lets one frame pass before the first touch. After
 * that each pointer event costs one frame, so the assertions read the state that frame left
 * behind. Screen positions are in pixels; the stick's input is the drag divided by the ring's
 * radius.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/scenes/JoystickBuilder.h"
#include "game/toolkit/FloatingJoystick.h"
#include "support/TestEngine.h"
#include "JoystickTestScene.h"

namespace {

using engine::Vector2;
using testing_support::JoystickRig;
using testing_support::TestEngine;

// A camera 10 units in front of the world plane, 100 pixels per unit: the world origin is at
// (540, 960) on screen.
void BuildCamera(engine::Scene& scene) {
    auto& object = scene.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition({0, 0, -10});
    // Half the view is 9.6 units high, which gives 100 pixels per unit on a screen 1920 pixels
    // high (960 / 9.6).
    object.AddComponent<engine::Camera>().orthographicSize = 9.6f;
}

constexpr Vector2 kTouch{700, 1200};
// kTouch seen through that camera: (700 - 540) / 100 = 1.6 and (1200 - 960) / 100 = 2.4. Change
// either constant and the other must follow, or the collider cases miss the finger.
constexpr engine::Vector3 kTouchWorld{1.6f, 2.4f, 0};
// The layout's ring is 360 wide: a drag of 180 pixels is full travel.
constexpr float kRadius = 180;

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class FloatingJoystickTest : public testing::Test {
protected:
    void SetUp() override { t.Boot(); }

    // Takes the layout by value because it overwrites the kind. Without a camera the stick is
    // built with a null one. A second call replaces the rig, so a reference from an earlier call
    // must not be kept.
    JoystickRig& Rig(game::JoystickLayout layout = {}, bool withCamera = true) {
        layout.kind = game::JoystickKind::Floating;
        rig = std::make_unique<JoystickRig>(*t, layout, withCamera ? engine::Camera::main(*t) : nullptr);
        t.Frames(1);
        return *rig;
    }
    // The cast is unchecked; it holds because Rig() forces the floating kind. Call Rig() first, as
    // rig is null until then.
    game::FloatingJoystick& floating() { return static_cast<game::FloatingJoystick&>(*rig->stick); }

    TestEngine t{BuildCamera};
    // Declared after the engine so that it is destroyed before it: the rig keeps a reference to
    // the engine.
    std::unique_ptr<JoystickRig> rig;
};

TEST_F(FloatingJoystickTest, AppearsWhereTheFingerGoesDownAndFollowsTheDrag) {
    JoystickRig& r = Rig();
    EXPECT_FALSE(r.ringShown()) << "hidden until touched";
    r.Down(kTouch);
    EXPECT_TRUE(r.ringShown());
    ExpectNear(r.ringCentre(), kTouch, "ring under the finger");
    ExpectNear(r.handleOffset(), {0, 0}, "handle centred on touch down");
    EXPECT_TRUE(floating().joystickEnabled);

    r.Move(kTouch + Vector2{kRadius, 0});
    ExpectNear(r.stick->input(), {1, 0}, "half the ring to the right");
    ExpectNear(r.handleOffset(), {kRadius, 0}, "handle at the ring's edge");
    // The drag is measured from where the touch began, not from the last move: the earlier 180
    // pixels to the right leave no trace, and -90 / 180 gives -0.5.
    r.Move(kTouch + Vector2{0, -kRadius / 2});
    ExpectNear(r.stick->input(), {0, -0.5f}, "half way down");
    ExpectNear(r.ringCentre(), kTouch, "the ring stays where the touch began");

    r.Up(kTouch);
    EXPECT_FALSE(r.ringShown());
    ExpectNear(r.stick->input(), {0, 0}, "released");
    ExpectNear(r.handleOffset(), {0, 0}, "released");

    r.Down({200, 300});
    ExpectNear(r.ringCentre(), {200, 300}, "the next touch brings it elsewhere");
}

TEST_F(FloatingJoystickTest, TouchesOnUIOrBlockingCollidersStartNoDrag) {
    using CanvasObject = engine::GameObject;
    using Scene = engine::Scene;
    // Builders get both the canvas and the scene, since UI obstacles hang below the canvas while
    // colliders stand in the world.
    struct Case {
        const char* name;
        std::function<void(CanvasObject& canvas, Scene& scene)> build;
        bool blocked;
    };
    // Positions the rectangle in screen pixels, right where the finger will land.
    auto uiAt = [](engine::GameObject& canvas, engine::Scene& scene, const char* name) -> engine::GameObject& {
        auto& o = scene.CreateObject(name, &canvas.transform());
        o.transform().SetPosition({kTouch.x, kTouch.y, 0});
        o.AddComponent<engine::UIRect>().size = {200, 120};
        return o;
    };
    auto colliderAt = [](engine::Scene& scene, const char* tag, engine::Vector3 at) {
        auto& o = scene.CreateObject("Tile");
        o.SetTag(tag);
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider2D>();
    };
    // The depth cases are counted from the camera at z = -10: z = 90 is 100 units away and still
    // blocks, z = 91 is 101 away and does not, and z = -11 lies one unit behind the camera.
    const std::vector<Case> cases = {
        {"a button", [&](CanvasObject& c, Scene& s) { uiAt(c, s, "Button").AddComponent<engine::Button>(); }, true},
        {"an image that catches taps", [&](CanvasObject& c, Scene& s) { uiAt(c, s, "Panel").AddComponent<engine::Image>(); }, true},
        {"an image that lets taps through",
         [&](CanvasObject& c, Scene& s) { uiAt(c, s, "Glow").AddComponent<engine::Image>().raycastTarget = false; }, false},
        {"a blocking collider on the world plane", [&](CanvasObject&, Scene& s) { colliderAt(s, "Card", kTouchWorld); }, true},
        {"a blocking collider 100 units out", [&](CanvasObject&, Scene& s) { colliderAt(s, "Card", kTouchWorld + engine::Vector3{0, 0, 90}); }, true},
        {"a blocking collider beyond the ray", [&](CanvasObject&, Scene& s) { colliderAt(s, "Card", kTouchWorld + engine::Vector3{0, 0, 91}); }, false},
        {"a blocking collider behind the camera", [&](CanvasObject&, Scene& s) { colliderAt(s, "Card", kTouchWorld + engine::Vector3{0, 0, -11}); }, false},
        {"a collider of another tag", [&](CanvasObject&, Scene& s) { colliderAt(s, "Untagged", kTouchWorld); }, false},
        {"a blocking collider elsewhere", [&](CanvasObject&, Scene& s) { colliderAt(s, "Card", {-3, -3, 0}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An engine for each case keeps one case's obstacles from blocking the next.
        TestEngine e{BuildCamera};
        e.Boot();
        e->Build("Obstacles", [&](engine::GameObject& canvas) {
            canvas.AddComponent<engine::Canvas>();
            c.build(canvas, canvas.scene());
        });
        game::JoystickLayout layout;
        // The names listed here are matched against the tags that colliderAt sets. The kind stays
        // at its default, which the cast below needs to be the floating one.
        layout.ignoreLayers = {"Card"};
        JoystickRig r(*e, layout, engine::Camera::main(*e));
        e.Frames(1);
        r.Down(kTouch);
        r.Move(kTouch + Vector2{kRadius, 0});
        EXPECT_EQ(r.ringShown(), !c.blocked) << c.name;
        EXPECT_EQ(static_cast<game::FloatingJoystick&>(*r.stick).joystickEnabled, !c.blocked) << c.name;
        ExpectNear(r.stick->input(), c.blocked ? Vector2{0, 0} : Vector2{1, 0}, c.name);
    }
}

TEST_F(FloatingJoystickTest, NotRunningKeepsItHiddenAndCentred) {
    JoystickRig& r = Rig();
    r.Down(kTouch);
    r.Move(kTouch + Vector2{kRadius, 0});
    // Stopped while the finger is still down; the next frame must drop the drag although the
    // pointer keeps moving.
    floating().running = false;
    r.Move(kTouch + Vector2{kRadius, kRadius});
    EXPECT_FALSE(r.ringShown());
    ExpectNear(r.stick->input(), {0, 0}, "stopped mid-drag");
    ExpectNear(r.handleOffset(), {0, 0}, "stopped mid-drag");
    r.Up(kTouch);
    r.Down(kTouch);
    EXPECT_FALSE(r.ringShown()) << "a new touch does not bring it up either";
}

TEST_F(FloatingJoystickTest, WithoutACameraItWaitsForOne) {
    JoystickRig& r = Rig({}, false);
    r.Down(kTouch);
    r.Move(kTouch + Vector2{kRadius, 0});
    EXPECT_FALSE(r.ringShown());
    ExpectNear(r.stick->input(), {0, 0}, "no camera");
    // Ends the first touch, so the next Down is a fresh one that the camera can serve.
    r.Up(kTouch);

    r.manager->InitializeCam(engine::Camera::main(*t));
    r.Down(kTouch);
    r.Move(kTouch + Vector2{kRadius, 0});
    EXPECT_TRUE(r.ringShown());
    ExpectNear(r.stick->input(), {1, 0}, "with the camera");
}

class FixedJoystickTest : public testing::Test {
protected:
    void SetUp() override {
        t.Boot();
        game::JoystickLayout layout;
        layout.kind = game::JoystickKind::Fixed;
        layout.position = kPlace;
        rig = std::make_unique<JoystickRig>(*t, layout, engine::Camera::main(*t));
        t.Frames(1);
    }

    static constexpr Vector2 kPlace{540, 420};
    TestEngine t{BuildCamera};
    std::unique_ptr<JoystickRig> rig;
};

TEST_F(FixedJoystickTest, StaysWhereItWasPlaced) {
    JoystickRig& r = *rig;
    EXPECT_TRUE(r.ringShown());
    // A fixed stick answers on touch down, without a move: 90 pixels right of the centre is 90 /
    // 180 = 0.5.
    r.Down(kPlace + Vector2{kRadius / 2, 0});
    ExpectNear(r.ringCentre(), kPlace, "the ring does not come to the finger");
    ExpectNear(r.stick->input(), {0.5f, 0}, "measured from the ring's centre");
    // 360 pixels is twice the radius, so the input is cut to length 1 and the handle stops at 180.
    r.Move(kPlace + Vector2{0, 2 * kRadius});
    ExpectNear(r.stick->input(), {0, 1}, "dragged out of the ring");
    ExpectNear(r.handleOffset(), {0, kRadius}, "handle at the ring's edge");
    r.Up(kPlace);
    EXPECT_TRUE(r.ringShown());
    ExpectNear(r.stick->input(), {0, 0}, "released");

    // 160 pixels right of and 780 above the ring's centre, well outside its radius of 180.
    r.Down(kTouch);  // far from the ring
    r.Move(kTouch + Vector2{kRadius, 0});
    ExpectNear(r.stick->input(), {0, 0}, "a touch elsewhere");
}

TEST_F(FixedJoystickTest, ComesBackVisibleWhenInputReturns) {
    JoystickRig& r = *rig;
    r.manager->SetInput(false);
    EXPECT_FALSE(r.stick->gameObject().activeSelf());
    // Asks the ring for its own flag, so being hidden merely through an inactive parent would not
    // pass.
    EXPECT_FALSE(r.ring->gameObject().activeSelf());
    r.manager->SetInput(true);
    EXPECT_TRUE(r.ringShown());
    t.Frames(1);
    r.Down(kPlace + Vector2{-kRadius, 0});
    ExpectNear(r.stick->input(), {-1, 0}, "live again");
}

}  // namespace
