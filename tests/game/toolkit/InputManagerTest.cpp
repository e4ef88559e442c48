/*
 * Checks how an input manager decides when an on-screen stick is live, and what movement it
 * reports. Tests run inside the whole booted game: level events, pauses and direct requests go in,
 * and the manager's flag, the stick's object and the move vector are read back. Input is on only
 * if it has been turned on while a round is running, so a request made during a load or between
 * levels is refused. Turning it off also resets the stick and drops the finger held on it.
 */
#include "game/toolkit/InputManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JoystickTestScene.h"
#include "engine/render/Camera.h"
#include "game/level/LevelManager.h"
#include "game/scenes/JoystickBuilder.h"
#include "support/GameHarness.h"

namespace {

using engine::Vector2;
using testing_support::GameHarness;
using testing_support::JoystickRig;

constexpr Vector2 kTouch{700, 1200};
// Dragging by this distance from the touch point gives a full deflection of 1.
constexpr float kRadius = 180;  // half the layout's ring

// The whole game, settled in its first scene, with the word level's stick and manager added to it.
class InputManagerTest : public testing::Test {
protected:
    void SetUp() override {
        h.Boot();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // loaded scene.
        ASSERT_GT(h.FramesUntilLoaded(), 0);
    }

    // Builds the stick and manager in the running game and steps one frame before handing them
    // out. With surviveLoads the rig outlasts a scene load, which a test needs if it keeps using
    // the manager afterwards.
    JoystickRig& Rig(game::JoystickLayout layout = {}, bool surviveLoads = false) {
        rig = std::make_unique<JoystickRig>(*h.engine, layout, engine::Camera::main(*h.engine), surviveLoads);
        h.Frames(1);
        return *rig;
    }
    game::LevelManager& levels() { return h.levels(); }

    GameHarness h;
    // Declared after h, so it is destroyed first, while the engine it was built on still exists.
    std::unique_ptr<JoystickRig> rig;
};

TEST_F(InputManagerTest, PublishesItselfAndHandsTheStickItsDeadZone) {
    game::JoystickLayout layout;
    // The stick drops the sign, so a negative dead zone in the layout reads back as 0.3.
    layout.deadZone = -0.3f;
    JoystickRig& r = Rig(layout);
    EXPECT_EQ(game::InputManager::Instance.get(), r.manager);
    EXPECT_EQ(r.stick->deadZone, 0.3f);
    // A running round is not enough by itself: the flag starts true while input is still off.
    EXPECT_TRUE(r.manager->roundRunning);
    EXPECT_FALSE(r.manager->InputEnabled()) << "nothing has turned input on yet";
}

enum class Step { LoadStart, LoadEnd, LevelWon, LevelLost, Pause, Resume, On, Off };

// Table test over sequences of level events. Rows with SetInput(true) between levels or during a
// load show that a request cannot override the flow, and the two resume rows show that coming back
// from a pause restores input only within a running level.
TEST_F(InputManagerTest, LevelFlowGatesTheStick) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool on;
    };
    const std::vector<Case> cases = {
        {"load start", {Step::LoadStart}, false},
        {"input asked for during a load", {Step::LoadStart, Step::On}, false},
        {"load end", {Step::LoadStart, Step::LoadEnd}, true},
        {"level won", {Step::LevelWon}, false},
        {"level lost", {Step::LevelLost}, false},
        {"input asked for between levels", {Step::LevelWon, Step::On}, false},
        {"pause", {Step::Pause}, false},
        {"resume within the level", {Step::Pause, Step::Resume}, true},
        {"resume between levels", {Step::LevelWon, Step::Pause, Step::Resume}, false},
        {"the game turns input off", {Step::Off}, false},
        {"and on again", {Step::Off, Step::On}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for each row, so a finished level or a pause cannot leak into the next one.
        GameHarness game;
        game.Boot();
        ASSERT_GT(game.FramesUntilLoaded(), 0);
        JoystickRig r(*game.engine, {}, engine::Camera::main(*game.engine));
        game.Frames(1);
        // The local variable named game does not get in the way here: a name before :: is looked
        // up among namespaces and types only.
        game::LevelManager& lm = game.levels();
        lm.OnLoadEnd.Invoke();  // a level is running
        ASSERT_TRUE(r.manager->InputEnabled()) << c.name;
        // A finger is on the stick when the flow moves on, and stays down throughout.
        r.Down(kTouch);
        r.Move(kTouch + Vector2{kRadius, 0});
        ASSERT_EQ(r.manager->GetMoveInput(), (Vector2{1, 0})) << c.name;

        for (Step s : c.steps) {
            switch (s) {
                case Step::LoadStart: lm.OnLoadStart.Invoke(); break;
                case Step::LoadEnd: lm.OnLoadEnd.Invoke(); break;
                case Step::LevelWon: lm.OnLevelEnd.Invoke(true); break;
                case Step::LevelLost: lm.OnLevelEnd.Invoke(false); break;
                case Step::Pause: game.engine->SetApplicationPaused(true); break;
                case Step::Resume: game.engine->SetApplicationPaused(false); break;
                case Step::On: r.manager->SetInput(true); break;
                case Step::Off: r.manager->SetInput(false); break;
            }
        }
        EXPECT_EQ(r.manager->InputEnabled(), c.on) << c.name;
        EXPECT_EQ(r.stick->gameObject().activeSelf(), c.on) << c.name;
        // Every row passed through "off": the stick was reset and the held finger drives nothing.
        EXPECT_FALSE(r.ringShown()) << c.name;
        EXPECT_EQ(r.handleOffset(), (Vector2{0, 0})) << c.name;
        // The finger is still down and moves by a full radius, yet the result is zero. The player
        // has to touch again after input returns.
        r.Move(kTouch + Vector2{0, kRadius});
        EXPECT_EQ(r.manager->GetMoveInput(), (Vector2{0, 0})) << c.name;
    }
}

TEST_F(InputManagerTest, InputComesBackWhenARealLoadEnds) {
    // The manager rides along across the load, so it sees both ends of it.
    JoystickRig& r = Rig({}, true);
    r.manager->SetInput(true);
    ASSERT_TRUE(r.manager->InputEnabled());
    levels().ReloadCurrentScene();
    // Checked with no frame in between, so input goes off during the reload call itself.
    EXPECT_FALSE(r.manager->InputEnabled());
    h.Frames(10);
    ASSERT_TRUE(levels().isLoading());
    r.manager->SetInput(true);
    EXPECT_FALSE(r.manager->InputEnabled()) << "no input while the load runs";
    EXPECT_FALSE(r.stick->gameObject().activeSelf());
    ASSERT_GT(h.FramesUntilLoaded(), 0);
    // The request made during the load was refused; it is the end of the load that turns input on.
    EXPECT_TRUE(r.manager->InputEnabled());
    EXPECT_TRUE(r.stick->gameObject().activeSelf());
}

TEST_F(InputManagerTest, MoveInputSnapsOnlyTheFlaggedAxes) {
    struct Case {
        const char* name;
        bool snapX, snapY;
        Vector2 expected;
    };
    // A drag of (0.5, 0.25) of the ring's half size: 26.6 degrees above the horizontal.
    const std::vector<Case> cases = {
        {"no snapping", false, false, {0.5f, 0.25f}},
        {"x snapped", true, false, {1, 0.25f}},
        {"y snapped", false, true, {0.5f, 1}},
        {"both snapped", true, true, {1, 1}},
    };
    JoystickRig& r = Rig();
    r.manager->SetInput(true);
    h.Frames(1);
    r.Down(kTouch);
    // 90 and 45 out of a radius of 180 give 0.5 and 0.25.
    r.Move(kTouch + Vector2{kRadius / 2, kRadius / 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The finger does not move between rows. The flags are read when the move is asked for, so
        // changing them takes effect without a new drag.
        r.stick->snapX = c.snapX;
        r.stick->snapY = c.snapY;
        const Vector2 move = r.manager->GetMoveInput();
        EXPECT_NEAR(move.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(move.y, c.expected.y, 1e-4f) << c.name;
    }
}

// The stick is optional: without one the flag still obeys requests and level events, the move
// input is zero, and handing over a camera has no effect.
TEST_F(InputManagerTest, WithoutAStickTheFlagStillFollowsTheFlow) {
    GameHarness& game = h;
    game::InputManager* manager = nullptr;
    game.engine->Build("Input", [&](engine::GameObject& o) { manager = &o.AddComponent<game::InputManager>(); });
    game.Frames(1);
    manager->SetInput(true);
    EXPECT_TRUE(manager->InputEnabled());
    EXPECT_EQ(manager->GetMoveInput(), (Vector2{0, 0}));
    levels().OnLevelEnd.Invoke(true);
    EXPECT_FALSE(manager->InputEnabled());
    manager->InitializeCam(engine::Camera::main(*game.engine));  // nothing to give it to
}

}  // namespace
