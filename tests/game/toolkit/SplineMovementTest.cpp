/*
 * Checks the two components that carry an object along a spline: one advances in engine updates
 * and can loop, turn round or stop, the other runs a single pass as a routine. Each test builds a
 * rig that makes a small scene on a straight path, boots a test engine, then advances it by frames
 * at 60 per second or by explicit steps. Because x on the path is 10 times the progress, positions
 * and progress can be predicted from elapsed time over duration. Exact comparisons are kept for
 * places that must be hit precisely, such as the path's end; the others allow for accumulated
 * rounding.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/toolkit/SplineFollower.h"
#include "game/toolkit/SplineWalker.h"
#include "support/TestEngine.h"

using engine::Vector3;
using game::SplineWalker;
using game::SplineWalkerMode;
using testing_support::TestEngine;

namespace {

// A straight path from x = 0 to x = 10 with its handles at thirds, so the point at t is x = 10 t.
engine::BezierSpline& Line(engine::Scene& s) {
    auto& spline = s.CreateObject("path").AddComponent<engine::BezierSpline>();
    // The even spacing cancels the cubic's higher terms: at t = 0.5 the weighted points give 0 +
    // 1.25 + 2.5 + 1.25 = 5.
    spline.points = {{0, 0, 0}, {10.0f / 3, 0, 0}, {20.0f / 3, 0, 0}, {10, 0, 0}};
    return spline;
}

// The scene callback stores into walker, which is declared after t and so constructed after it;
// Boot() is called in the constructor body, when both exist. The callback holds this rig's
// address, so the rig must stay where it was built.
struct WalkerRig {
    explicit WalkerRig(SplineWalkerMode mode, SplineWalker::UpdateMode update, float duration, bool moveOnStart = true)
        : t([&, mode, update, duration, moveOnStart](engine::Scene& s) {
              walker = &s.CreateObject("walker").AddComponent<SplineWalker>();
              walker->spline = &Line(s);
              walker->mode = mode;
              walker->updateMode = update;
              walker->duration = duration;
              walker->moveOnStart = moveOnStart;
          }) {
        t.Boot();
    }
    float x() const { return walker->transform().position().x; }
    TestEngine t;
    engine::Ref<SplineWalker> walker;
};

class WalkerInBothModes : public ::testing::TestWithParam<SplineWalker::UpdateMode> {};

TEST_P(WalkerInBothModes, PingPongTurnsAtTheEndAndAgainAtTheStart) {
    WalkerRig rig(SplineWalkerMode::PingPong, GetParam(), 2);
    rig.t.Frames(150);  // 2.5 s of travel
    // 2.5 s over a duration of 2 is 1.25 lengths, and the 0.25 past the end is reflected to 0.75.
    // At 4.5 s it is 2.25 lengths: there, back, and 0.25 forward again.
    EXPECT_NEAR(rig.walker->progress, 0.75f, 1e-4f);
    EXPECT_FALSE(rig.walker->goingForward);
    EXPECT_NEAR(rig.x(), 7.5f, 1e-3f);
    rig.t.Frames(120);  // 4.5 s
    EXPECT_NEAR(rig.walker->progress, 0.25f, 1e-4f);
    EXPECT_TRUE(rig.walker->goingForward);
}

TEST_P(WalkerInBothModes, SetMoveFalseFreezesItAndTrueGoesOnFromTheSamePlaceAndDirection) {
    WalkerRig rig(SplineWalkerMode::PingPong, GetParam(), 2);
    rig.t.Frames(150);
    rig.walker->SetMove(false);
    // A full second, in which a walker still moving would have gone on from 0.75 to 0.25.
    rig.t.Frames(60);
    EXPECT_NEAR(rig.walker->progress, 0.75f, 1e-4f);
    EXPECT_NEAR(rig.x(), 7.5f, 1e-3f);
    rig.walker->SetMove(true);
    rig.t.Frames(30);
    // Half a second is a quarter of the path: 0.75 - 0.25 = 0.5, where a walker that had forgotten
    // its direction would reach 1.
    EXPECT_NEAR(rig.walker->progress, 0.5f, 1e-4f) << "still heading back";
}

// The empty first argument leaves the suite name without a prefix; the lambda names each case
// after its update mode.
INSTANTIATE_TEST_SUITE_P(, WalkerInBothModes,
                         ::testing::Values(SplineWalker::UpdateMode::PhysicsStep, SplineWalker::UpdateMode::EveryFrame),
                         [](const auto& info) {
                             return info.param == SplineWalker::UpdateMode::PhysicsStep ? "PhysicsStep" : "EveryFrame";
                         });

TEST(SplineWalker, PhysicsStepMovesOnlyWithTheFixedStepAndEveryFrameWithEachFrame) {
    WalkerRig physics(SplineWalkerMode::Once, SplineWalker::UpdateMode::PhysicsStep, 1);
    WalkerRig frames(SplineWalkerMode::Once, SplineWalker::UpdateMode::EveryFrame, 1);
    for (WalkerRig* rig : {&physics, &frames}) rig->t->Step(0.01f);  // half a physics step
    EXPECT_EQ(physics.walker->progress, 0.0f);
    EXPECT_NEAR(frames.walker->progress, 0.01f, 1e-6f);
    // The second half completes one 0.02 s physics step, so progress jumps from 0 to 0.02 / 1 at
    // once.
    for (WalkerRig* rig : {&physics, &frames}) rig->t->Step(0.01f);
    EXPECT_NEAR(physics.walker->progress, 0.02f, 1e-6f) << "by the step's length";
}

TEST(SplineWalker, ItStartsPausedUnlessMoveOnStartIsSet) {
    WalkerRig rig(SplineWalkerMode::Loop, SplineWalker::UpdateMode::EveryFrame, 1, false);
    rig.t.Frames(30);
    EXPECT_FALSE(rig.walker->canMove);
    EXPECT_EQ(rig.walker->progress, 0.0f);
}

TEST(SplineWalker, ALoopStepPastTheEndGoesOnFromTheStart) {
    WalkerRig rig(SplineWalkerMode::Loop, SplineWalker::UpdateMode::EveryFrame, 1, false);
    rig.t.Frames(1);
    // Starting paused lets the test choose the starting point: 0.95 + 0.1 = 1.05, which wraps to
    // 0.05 and so x = 0.5.
    rig.walker->progress = 0.95f;
    rig.walker->SetMove(true);
    rig.t->Step(0.1f);
    EXPECT_NEAR(rig.walker->progress, 0.05f, 1e-5f);
    EXPECT_NEAR(rig.x(), 0.5f, 1e-4f);
    EXPECT_TRUE(rig.walker->goingForward);
}

TEST(SplineWalker, OncePlacesItExactlyAtTheEndAndThenNothingMovesItEvenAfterSetMove) {
    WalkerRig rig(SplineWalkerMode::Once, SplineWalker::UpdateMode::EveryFrame, 1, false);
    rig.t.Frames(1);
    rig.walker->progress = 0.95f;
    rig.walker->SetMove(true);
    rig.t->Step(0.1f);
    EXPECT_EQ(rig.walker->progress, 1.0f);
    EXPECT_TRUE(rig.walker->finished);
    EXPECT_EQ(rig.walker->transform().position(), Vector3(10, 0, 0));
    // Moved off the path, since a walker that kept placing itself at the end would otherwise look
    // the same as one left alone.
    rig.walker->transform().SetPosition({3, 3, 3});
    rig.walker->SetMove(true);
    rig.t.Frames(30);
    EXPECT_EQ(rig.walker->transform().position(), Vector3(3, 3, 3));
}

TEST(SplineWalker, LookForwardFacesTheWayItTravelsWithTheWorldsUpKept) {
    WalkerRig rig(SplineWalkerMode::PingPong, SplineWalker::UpdateMode::EveryFrame, 1);
    rig.walker->lookForward = true;
    rig.t.Frames(30);
    EXPECT_TRUE(engine::ApproxEqual(rig.walker->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(engine::ApproxEqual(rig.walker->transform().up(), {0, 1, 0}));
    // 75 frames in all are 1.25 lengths, so it is at 0.75 on the way back; the path's own
    // direction is still +x there, and the facing has to be reversed.
    rig.t.Frames(45);  // heading back
    EXPECT_TRUE(engine::ApproxEqual(rig.walker->transform().forward(), {-1, 0, 0}));
    EXPECT_TRUE(engine::ApproxEqual(rig.walker->transform().up(), {0, 1, 0}));
}

TEST(SplineWalker, NoPositiveDurationLeavesItWhereItIsRatherThanOnNaNs) {
    // moveOnStart is left at true, so the zero duration is what holds the walker still, not a
    // pause.
    WalkerRig rig(SplineWalkerMode::Loop, SplineWalker::UpdateMode::EveryFrame, 0);
    rig.walker->transform().SetPosition({4, 0, 0});
    rig.t.Frames(5);
    EXPECT_EQ(rig.walker->transform().position(), Vector3(4, 0, 0));
    EXPECT_EQ(rig.walker->progress, 0.0f);
}

// The follower sits under a parent at `railAt`.
struct FollowerRig {
    // The default offset of 100 keeps local and world positions apart, so a follower that wrote
    // world positions would be noticed.
    explicit FollowerRig(Vector3 railAt = {100, 0, 0})
        : t([this, railAt](engine::Scene& s) {
              auto& parent = s.CreateObject("rail");
              parent.transform().SetPosition(railAt);
              follower = &s.CreateObject("cart", &parent.transform()).AddComponent<game::SplineFollower>();
              follower->spline = &Line(s);
              follower->duration = 1;
          }) {
        t.Boot();
        t.Frames(1);
    }
    float localX() const { return follower->transform().localPosition().x; }
    TestEngine t;
    engine::Ref<game::SplineFollower> follower;
};

TEST(SplineFollower, TravelsOnceByLocalPositionAndEndsExactlyAtTheEnd) {
    FollowerRig rig;
    rig.follower->MovePath();
    EXPECT_EQ(rig.localX(), 0.0f) << "the first step runs inside the call";
    rig.t.Frames(30);
    EXPECT_NEAR(rig.localX(), 5.0f, 1e-3f);
    EXPECT_NEAR(rig.follower->transform().position().x, 105.0f, 1e-3f);
    rig.t.Frames(30);
    EXPECT_EQ(rig.localX(), 10.0f);
    EXPECT_FALSE(rig.t->routines().IsRunning(rig.follower->movingEnumerator));
}

TEST(SplineFollower, LookForwardFacesAlongThePath) {
    // Half way along a rail at 100 the cart would stand at world x = 105, while the path's points
    // lie between 0 and 10, behind it.
    FollowerRig rig({0, 0, 0});  // it looks at a world point: under an offset parent it would look back
    rig.follower->lookForward = true;
    rig.follower->MovePath();
    rig.t.Frames(30);
    EXPECT_TRUE(engine::ApproxEqual(rig.follower->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(engine::ApproxEqual(rig.follower->transform().up(), {0, 1, 0}));
}

TEST(SplineFollower, MovePathDuringAPassStartsOverAndOnlyOnePassRuns) {
    FollowerRig rig;
    rig.follower->MovePath();
    rig.t.Frames(45);
    const engine::RoutineHandle first = rig.follower->movingEnumerator;
    rig.follower->MovePath();
    // The first pass had reached 7.5 after 45 of its 60 frames, so 0 here shows that the new pass
    // has already placed the cart.
    EXPECT_EQ(rig.localX(), 0.0f);
    EXPECT_FALSE(rig.t->routines().IsRunning(first));
    rig.t.Frames(30);
    EXPECT_NEAR(rig.localX(), 5.0f, 1e-3f) << "the old pass would have ended by now";
}

TEST(SplineFollower, AZeroDurationGoesStraightToTheEnd) {
    FollowerRig rig;
    rig.follower->duration = 0;
    rig.follower->MovePath();
    // No frame runs after the call, so the end must be reached inside MovePath itself.
    EXPECT_EQ(rig.localX(), 10.0f);
}

}  // namespace
