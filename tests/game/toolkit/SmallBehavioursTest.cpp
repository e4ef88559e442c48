/*
 * Checks a set of small, independent behaviours: following a target, reparenting, fitting UI to
 * the safe area, a dotted loading text, random idle animations and two kinds of event trigger.
 * Most tests create objects in an already booted, empty scene, set the component's fields and then
 * step frames or call it directly. Behaviours that act on being enabled are switched off and on
 * again once their fields are set. The trigger fixtures record what fired in one list, so both the
 * order and the number of calls are checked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animator/Animator.h"
#include "game/toolkit/AnimatorEventTrigger.h"
#include "game/toolkit/DotsAnimation.h"
#include "game/toolkit/Follow.h"
#include "game/toolkit/FollowTarget.h"
#include "game/toolkit/MultiEventTrigger.h"
#include "game/toolkit/RandomAnimation.h"
#include "game/toolkit/SafeAreaManager.h"
#include "game/toolkit/TransformControls.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::TestEngine;

namespace {

// A booted engine with an empty scene, for behaviours built straight into it.
class Behaviour : public ::testing::Test {
protected:
    void SetUp() override { t.Boot(); }
    // The object is created in the running scene; its components get their per-frame steps from
    // the next t.Frames call on.
    GameObject& Make(const char* name, Vector3 at = {}) {
        GameObject& o = t->activeScene().CreateObject(name);
        o.transform().SetPosition(at);
        return o;
    }
    TestEngine t;
};

struct FollowCase {
    const char* name;
    bool horizontal, vertical;
    Vector3 expected;
};

class FollowAxes : public Behaviour, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowAxes, TakesTheTargetsPositionOnTheChosenAxes) {
    GameObject& target = Make("target", {5, 6, 7});
    auto& follow = Make("follower", {1, 2, 3}).AddComponent<game::Follow>();
    follow.target = &target;
    follow.horizontal = GetParam().horizontal;
    follow.vertical = GetParam().vertical;
    t.Frames(1);
    EXPECT_EQ(follow.transform().position(), GetParam().expected);
}

// With a single axis chosen the follower keeps its own z of 3; with both it takes the whole
// position, so z becomes 7 as well.
INSTANTIATE_TEST_SUITE_P(, FollowAxes,
                         ::testing::Values(FollowCase{"Both", true, true, {5, 6, 7}}, FollowCase{"OnlyHorizontal", true, false, {5, 2, 3}},
                                           FollowCase{"OnlyVertical", false, true, {1, 6, 3}},
                                           FollowCase{"Neither", false, false, {1, 2, 3}}),
                         [](const auto& info) { return info.param.name; });

// Moves its object one unit along x in each per-frame step.
struct Pusher : engine::Component {
    void Update() override { transform().Translate({1, 0, 0}); }
};

struct MomentCase {
    const char* name;
    game::FollowTarget::UpdateMode mode;
    // Checked after three frames, with the target at x = 3. A follower that moved before the
    // target's last step stands at 2 and trails by 1; one that moves late in the frame stands at 3
    // and trails by 0.
    float behindAfterAFrame;  // how far the follower trails the target after one frame
};

class FollowTargetMoments : public Behaviour, public ::testing::WithParamInterface<MomentCase> {};

TEST_P(FollowTargetMoments, FollowsAtTheMomentItsModeNames) {
    // The follower comes first in the frame's order, so following each frame it sees the
    // target before the target's own step moves it.
    auto& follower = Make("follower").AddComponent<game::FollowTarget>();
    GameObject& target = Make("target");
    target.AddComponent<Pusher>();
    follower.target = &target;
    follower.updateMode = GetParam().mode;
    // Makes a physics step as long as a frame, so each frame has one. With a longer step some
    // frames would have none, and the physics follower could trail by more than 1.
    t->clock().SetFixedDeltaTime(1.0f / 60.0f);
    t.Frames(3);
    EXPECT_NEAR(target.transform().position().x - follower.transform().position().x, GetParam().behindAfterAFrame, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(, FollowTargetMoments,
                         ::testing::Values(MomentCase{"EveryFrame", game::FollowTarget::UpdateMode::EveryFrame, 1},
                                           MomentCase{"PhysicsStep", game::FollowTarget::UpdateMode::PhysicsStep, 1},
                                           MomentCase{"LateFrame", game::FollowTarget::UpdateMode::LateFrame, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Behaviour, FollowTargetCustomRotationTakesOnlyTheChosenAxes) {
    GameObject& target = Make("target", {4, 5, 6});
    target.transform().SetEulerAngles({0, 70, 0});
    auto& follower = Make("follower").AddComponent<game::FollowTarget>();
    // Starts with x and z turned, so the result shows both that y came from the target and that
    // the other two were kept: {20, 70, 30}.
    follower.transform().SetEulerAngles({20, 0, 30});
    follower.target = &target;
    follower.customRotation = true;
    follower.followYRotation = true;
    t.Frames(1);
    EXPECT_EQ(follower.transform().position(), Vector3(4, 5, 6));
    EXPECT_TRUE(engine::ApproxEqual(follower.transform().eulerAngles(), {20, 70, 30}, 1e-3f));

    // All three angles differ from the follower's. Were the custom flags still in force, the
    // outcome would be {20, 40, 30}.
    target.transform().SetEulerAngles({10, 40, 80});
    follower.followRotation = true;  // the whole rotation; the custom flags are not read
    t.Frames(1);
    EXPECT_LT(engine::Quaternion::Angle(follower.transform().rotation(), target.transform().rotation()), 0.1f);
}

TEST_F(Behaviour, FollowTargetWithNeitherRotationFlagLeavesItsRotationAlone) {
    GameObject& target = Make("target", {1, 0, 0});
    target.transform().SetEulerAngles({0, 70, 0});
    auto& follower = Make("follower").AddComponent<game::FollowTarget>();
    follower.transform().SetEulerAngles({0, 0, 30});
    follower.target = &target;
    follower.followYRotation = true;  // without customRotation it means nothing
    t.Frames(1);
    EXPECT_TRUE(engine::ApproxEqual(follower.transform().eulerAngles(), {0, 0, 30}, 1e-3f));
}

TEST_F(Behaviour, TransformControlsReparentAndCopy) {
    GameObject& parent = Make("parent", {10, 0, 0});
    // The parent is moved and turned, so keeping the world pose takes a real conversion: the local
    // position has to become (1, 9, 0) for the object to stay at (1, 1, 0).
    parent.transform().SetEulerAngles({0, 0, 90});
    GameObject& target = Make("target", {-3, 4, 5});
    target.transform().SetEulerAngles({0, 45, 0});
    auto& controls = Make("thing", {1, 1, 0}).AddComponent<game::TransformControls>();
    engine::Transform& self = controls.transform();

    controls.SetParent(&parent);
    EXPECT_EQ(self.parent(), &parent.transform());
    EXPECT_TRUE(engine::ApproxEqual(self.position(), {1, 1, 0}));
    EXPECT_LT(engine::Quaternion::Angle(self.rotation(), engine::Quaternion::identity()), 0.1f);

    // Unlike SetParent, this gives up the old world pose: local position and rotation become
    // neutral, which puts the object exactly on the target.
    controls.SetParentAndResetTransform(&target);
    EXPECT_EQ(self.localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(self.localRotation(), engine::Quaternion::identity());
    EXPECT_TRUE(engine::ApproxEqual(self.position(), {-3, 4, 5}));

    controls.SetParent(nullptr);
    EXPECT_EQ(self.parent(), nullptr);
    // Detaching kept the world rotation taken from the target, and this call copies the position
    // alone, so the 45 degrees about y are still there.
    controls.SetPositionToTarget(parent);
    EXPECT_TRUE(engine::ApproxEqual(self.position(), {10, 0, 0}));
    EXPECT_LT(engine::Quaternion::Angle(self.rotation(), target.transform().rotation()), 0.1f) << "rotation kept";
    controls.SetPositionAndRotationToTarget(parent);
    EXPECT_LT(engine::Quaternion::Angle(self.rotation(), parent.transform().rotation()), 0.1f);
}

TEST(SafeAreaManager, FitsItsRectanglesToTheSafeAreaOnce) {
    // Declared outside the engine because the scene builder fills them and the assertions read
    // them afterwards.
    engine::Ref<engine::UIRect> band, corner;
    TestEngine t([&](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        auto& c = canvas.AddComponent<engine::Canvas>();
        band = &s.CreateObject("band", &canvas.transform()).AddComponent<engine::UIRect>();
        corner = &s.CreateObject("corner", &canvas.transform()).AddComponent<engine::UIRect>();
        // Pivot and scale differ from the band's on purpose: both rectangles must still cover the
        // same area on screen.
        corner->pivot = {0, 1};
        corner->transform().SetLocalScale({2, 2, 1});
        auto& manager = canvas.AddComponent<game::SafeAreaManager>();
        manager.canvas = &c;
        manager.safeAreaTransforms = {band, corner};
    });
    // The screen is set up before Boot because the fit happens only once; a size given later would
    // not be picked up.
    engine::ScreenInfo& screen = t->screen();
    screen.width = 1000;
    screen.height = 2000;
    screen.SetSafeInsets(0, 100, 0, 100);
    // Anchors are fractions of the screen: 100 / 2000 = 0.05 at the bottom and 1900 / 2000 = 0.95
    // at the top.
    const auto anchors = game::SafeAreaManager::SafeAreaAnchors(screen, 1000, 2000);
    EXPECT_EQ(anchors.min, engine::Vector2(0, 0.05f));
    EXPECT_EQ(anchors.max, engine::Vector2(1, 0.95f));

    t.Boot();
    t.Frames(1);
    for (auto* rect : {band.get(), corner.get()}) {
        EXPECT_TRUE(engine::ApproxEqual(Vector3(rect->screenMin()), {0, 100, 0})) << rect->gameObject().name();
        EXPECT_TRUE(engine::ApproxEqual(Vector3(rect->screenMax()), {1000, 1900, 0})) << rect->gameObject().name();
    }
    screen.SetSafeInsets(0, 300, 0, 0);
    t.Frames(2);
    // The height is still 1900 - 100 = 1800 from the first insets.
    EXPECT_EQ(band->size, engine::Vector2(1000, 1800)) << "a later change of the safe area is not followed";
}

TEST_F(Behaviour, DotsGrowStepByStepAndStartOverWhenEnabledAgain) {
    GameObject& o = Make("loading");
    auto& label = o.AddComponent<engine::TextLabel>();
    label.text = "stale";
    auto& dots = o.AddComponent<game::DotsAnimation>();
    dots.dotsText = &label;
    dots.speed = 0.5f;
    // Switching off and on runs the enable step with the label and speed already in place; it
    // replaces the stale text at once.
    dots.SetEnabled(false);
    dots.SetEnabled(true);
    // Read before any frame passes, so the first dot has to come from enabling itself.
    std::vector<std::string> seen{label.text};
    for (int step = 0; step < 5; ++step) {
        // The speed is the time between steps, not a rate: 30 frames are 0.5 s, one step. The
        // count runs 1, 2, 3, 0 and then starts over.
        t.Frames(30);
        seen.push_back(label.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{".", "..", "...", "", ".", ".."}));
    dots.SetEnabled(false);
    // Time for three more steps, none of which may happen.
    t.Frames(90);
    EXPECT_EQ(label.text, "..") << "disabled, the schedule stops";
    dots.SetEnabled(true);
    EXPECT_EQ(label.text, ".");
    EXPECT_EQ(dots.curDots, 1);
}

TEST_F(Behaviour, RandomAnimationPlaysOneOfItsStatesFromARandomPoint) {
    std::set<std::string> picked;
    std::set<int> tenths;
    // A new object each round gives a new pick. With 40 even picks between two states, missing one
    // of them is practically impossible.
    for (int round = 0; round < 40; ++round) {
        GameObject& o = Make("idler");
        auto& animator = o.AddComponent<engine::Animator>();
        engine::AnimationClip clip;
        clip.loop = true;
        // The first state is not among the names to pick from, so finding it in the result would
        // mean that nothing was picked.
        animator.layers[0].states = {{"Base", clip, 1}, {"IdleA", clip, 1}, {"IdleB", clip, 1}};
        auto& random = o.AddComponent<game::RandomAnimation>();
        random.animationTriggers = {"IdleA", "IdleB"};
        random.SetEnabled(false);
        random.SetEnabled(true);
        EXPECT_EQ(random.animator.get(), &animator);
        // Read right after enabling, without a frame in between, so the time is the starting point
        // itself and not one that playback has moved on.
        const auto info = animator.GetCurrentAnimatorStateInfo(0);
        ASSERT_TRUE(info.state);
        picked.insert(info.state->name);
        EXPECT_GE(info.normalizedTime, 0);
        EXPECT_LE(info.normalizedTime, 1);
        // Sorts the starting points into tenths, for example 0.37 into 3. More than four different
        // tenths rule out a fixed start without asking for a particular spread.
        tenths.insert(static_cast<int>(info.normalizedTime * 10));
    }
    EXPECT_EQ(picked, (std::set<std::string>{"IdleA", "IdleB"}));
    EXPECT_GT(tenths.size(), 4u) << "the starting points spread";
}

TEST_F(Behaviour, RandomAnimationWithNothingToPickDoesNothing) {
    GameObject& o = Make("idler");
    auto& animator = o.AddComponent<engine::Animator>();
    auto& random = o.AddComponent<game::RandomAnimation>();
    // Here there is an animator but no name to pick; the second object below has a name but no
    // animator. Each must end quietly.
    random.SetEnabled(false);
    random.SetEnabled(true);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).state, nullptr);
    auto& bare = Make("bare").AddComponent<game::RandomAnimation>();
    bare.animationTriggers = {"Idle"};
    bare.SetEnabled(false);
    bare.SetEnabled(true);  // no animator on its object
    EXPECT_FALSE(bare.animator);
}

class MultiEventTriggerTest : public Behaviour {
protected:
    // Adds the given number of events and listens to each. An event records its index as text and
    // the main one records a word, so a single list shows the order across all of them.
    game::MultiEventTrigger& Trigger(int events) {
        auto& trigger = Make("fan-in").AddComponent<game::MultiEventTrigger>();
        for (int i = 0; i < events; ++i) {
            trigger.events.emplace_back();
            tokens.push_back(trigger.events.back().Connect([this, i] { fired.push_back(std::to_string(i)); }));
        }
        tokens.push_back(trigger.mainEvent.Connect([this] { fired.push_back("main"); }));
        return trigger;
    }
    // Holds on to the connections for the whole test, alongside the list their callbacks write to.
    std::vector<engine::Connection> tokens;
    std::vector<std::string> fired;
};

TEST_F(MultiEventTriggerTest, EachEventFiresOnceAndTheMainOneAfterTheLast) {
    auto& trigger = Trigger(3);
    // 1 fires and its repeat is ignored, 0 fires, -1 and 3 are out of range, and 2 completes the
    // set, which fires the main event. The last 2 and 0 change nothing, so the main event is not
    // repeated.
    for (int index : {1, 1, 0, -1, 3, 2, 2, 0}) trigger.TriggerEvent(index);
    EXPECT_EQ(fired, (std::vector<std::string>{"1", "0", "2", "main"}));
    // Counts distinct events: repeats and indexes out of range are not recorded.
    EXPECT_EQ(trigger.triggeredEvents.size(), 3u);
}

TEST_F(MultiEventTriggerTest, AnEmptyListNeverFiresTheMainEvent) {
    auto& trigger = Trigger(0);
    // With no events each index is out of range, so having fired none of none must not count as
    // complete.
    for (int index : {0, -1, 1}) trigger.TriggerEvent(index);
    EXPECT_TRUE(fired.empty());
}

class AnimatorEventTriggerTest : public Behaviour {
protected:
    void SetUp() override {
        // The base boots the engine first; Make needs its active scene.
        Behaviour::SetUp();
        GameObject& o = Make("puppet");
        animator = &o.AddComponent<engine::Animator>();
        trigger = &o.AddComponent<game::AnimatorEventTrigger>();
        // The repeated id is deliberate: it shows which of two events with the same id is found.
        for (const char* id : {"step", "wave", "step"}) {
            trigger->events.emplace_back();
            trigger->events.back().id = id;
            // Captured by value, so each callback reports its own position in the list even when
            // two events share an id.
            const std::size_t index = trigger->events.size() - 1;
            tokens.push_back(trigger->events.back().customEvent.Connect([this, index] { fired.push_back(static_cast<int>(index)); }));
        }
        // The events are complete before this frame, which gives the trigger its start with the
        // full list.
        t.Frames(1);
    }
    engine::Animator* animator = nullptr;
    game::AnimatorEventTrigger* trigger = nullptr;
    std::vector<engine::Connection> tokens;
    std::vector<int> fired;
};

TEST_F(AnimatorEventTriggerTest, FiresByValidIndexOrKnownIdAndIgnoresTheRest) {
    // Three events make 0 to 2 the valid indexes, so -1 and 3 do nothing and the calls leave 1, 0.
    // The known ids then add 1 for wave and 0 for step.
    for (int index : {1, -1, 3, 0}) trigger->FireEventIndex(index);
    for (const char* id : {"wave", "missing", "", "step"}) trigger->FireEventId(id);
    // A second "step" keeps the id of the first; it is still reachable by its index.
    EXPECT_EQ(fired, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(trigger->eventsDictionary.size(), 2u);
    trigger->FireEventIndex(2);
    EXPECT_EQ(fired.back(), 2);
}

TEST_F(AnimatorEventTriggerTest, ClipEventsReachItThroughTheAnimator) {
    engine::AnimationClip clip;
    clip.length = 1;
    // The method names are looked up on the animator's object at run time, so renaming a method
    // breaks the clip without a compile error. The first event passes the number 1, the other two
    // pass their id as text.
    clip.events = {{0.25f, "FireEventIndex", 1, 0, ""}, {0.5f, "FireEventId", 0, 0, "step"}, {0.75f, "FireEventId", 0, 0, "nope"}};
    animator->layers[0].states = {{"Act", clip, 1}};
    animator->Play("Act", 0, 0);
    // 60 frames play one second, past the last event at 0.75. The unknown id there leaves no
    // entry, so only 1 and then 0, the first step event, are recorded.
    t.Frames(60);
    EXPECT_EQ(fired, (std::vector<int>{1, 0}));
}

}  // namespace
