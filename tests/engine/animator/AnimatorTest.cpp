/*
 * Checks an animator through its effects: the position of an animated child, the normalised time
 * of the current state and the events received. The fixture builds a small hierarchy, gives the
 * first layer three states and records events in a list; each test then calls Play or leaves the
 * default state, and most advance time by frames or by one long step. Play sets the pose at once,
 * while events come only from later steps, so the order of these calls decides what a test sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animator/Animator.h"
#include "support/TestEngine.h"

using engine::AnimationClip;
using engine::Vector3;
using testing_support::TestEngine;

namespace {

// A one-second clip moving a child "Arm/Hand" from x = 0 to x = 10, with an event at 0.5 s.
AnimationClip Swing(bool loop) {
    AnimationClip clip;
    clip.length = 1;
    clip.loop = loop;
    engine::TransformTrack hand;
    // The path is relative to the object holding the animator, so the names must match the
    // hierarchy built in SetUp.
    hand.path = "Arm/Hand";
    hand.position = {{0, {0, 0, 0}}, {1, {10, 0, 0}}};
    clip.tracks.push_back(hand);
    clip.events.push_back({0.5f, "Tick", 7, 0, "half"});
    return clip;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Boot();
        auto& scene = t->activeScene();
        auto& body = scene.CreateObject("body");
        auto& arm = scene.CreateObject("Arm", &body.transform());
        hand = &scene.CreateObject("Hand", &arm.transform());
        animator = &body.AddComponent<engine::Animator>();
        animator->layers[0].states = {{"Idle", AnimationClip{}, 1}, {"Swing", Swing(true), 1}, {"Once", Swing(false), 1}};
        // The receiver lives only as long as its connection, hence the member that keeps it. One
        // event adds "half7" to the list.
        tick = animator->AddEventReceiver("Tick", [this](const engine::AnimationEvent& e) {
            ticks.push_back(e.stringParameter + std::to_string(e.intParameter));
        });
        t.Frames(1);
    }
    float handX() const { return hand->transform().localPosition().x; }
    float normalized() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }

    TestEngine t;
    engine::GameObject* hand = nullptr;
    engine::Animator* animator = nullptr;
    // Declared after t, so the connection is released before the engine is destroyed.
    engine::Connection tick;
    std::vector<std::string> ticks;
};

TEST_F(AnimatorTest, AStateWithNothingToldPlaysTheLayersFirst) {
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, PlayAtANormalisedTimeTakesThePoseAtOnceAndSkipsEarlierEvents) {
    animator->Play("Swing", 0, 0.75f);
    // No frame has run yet, so this pose was applied by Play itself.
    EXPECT_NEAR(handX(), 7.5f, 1e-4f);
    t.Frames(12);  // 0.2 s later: 0.95
    EXPECT_NEAR(handX(), 9.5f, 1e-3f);
    EXPECT_TRUE(ticks.empty()) << "the event at 0.5 lies behind the start";
}

TEST_F(AnimatorTest, ALoopingStateFiresItsEventOncePerPass) {
    animator->Play("Swing", -1, 0);
    t.Frames(170);  // 2.83 s: the events at 0.5, 1.5 and 2.5 s
    // A looping state's normalised time keeps counting past 1; its fraction sets the pose, so
    // 2.833 puts the hand at 8.33.
    EXPECT_NEAR(normalized(), 170.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(handX(), 8.333f, 1e-2f);
    EXPECT_EQ(ticks, (std::vector<std::string>{"half7", "half7", "half7"}));
}

TEST_F(AnimatorTest, ALongFrameCrossingSeveralPassesFiresOncePerPass) {
    animator->Play("Swing", 0, 0);
    // One single step, unlike Frames, so all the passes must be found within one interval.
    t->Step(3.25f);
    EXPECT_EQ(ticks.size(), 3u);  // at 0.5, 1.5 and 2.5 s
    EXPECT_NEAR(normalized(), 3.25f, 1e-4f);
    EXPECT_NEAR(handX(), 2.5f, 1e-3f);
}

TEST_F(AnimatorTest, AStateThatDoesNotLoopHoldsItsLastPoseAndFiresOnce) {
    animator->Play("Once", 0, 0);
    t.Frames(120);
    EXPECT_EQ(handX(), 10.0f);
    // Without looping the time stops at 1 although two seconds have gone by.
    EXPECT_EQ(normalized(), 1.0f);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(AnimatorTest, AnEventAtTheStartFiresWhenPlayedFromIt) {
    // Changed before Play. The first step has to include its own starting time, or an event at 0
    // would be missed; later steps must not report it again.
    animator->layers[0].states[2].clip.events[0].time = 0;
    animator->Play("Once", 0, 0);
    EXPECT_TRUE(ticks.empty()) << "events are reported by the steps";
    t.Frames(1);
    EXPECT_EQ(ticks.size(), 1u);
    t.Frames(60);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(AnimatorTest, PlayWithoutATimeKeepsAStateThatIsPlaying) {
    animator->Play("Swing", 0, 0.25f);
    animator->Play("Swing");
    EXPECT_NEAR(normalized(), 0.25f, 1e-5f);
    animator->Play("Once");
    EXPECT_EQ(normalized(), 0.0f) << "another state starts from its beginning";
}

TEST_F(AnimatorTest, ScaledTimeDrivesItAndAnUnknownStateChangesNothing) {
    animator->Play("Swing", 0, 0);
    t->clock().SetTimeScale(0.5f);
    t.Frames(60);
    // Sixty frames are one real second, halved by the time scale.
    EXPECT_NEAR(normalized(), 0.5f, 1e-3f);
    animator->Play("Missing", 0, 0);
    animator->Play("Swing", 3, 0);  // no such layer
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Swing"));
    EXPECT_NEAR(normalized(), 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, AReceiverThatReplaysTheLayerStopsTheRestOfTheStep) {
    // Assigning the new connection drops the fixture's receiver, so "half7" does not appear in the
    // list.
    tick = animator->AddEventReceiver("Tick", [this](const engine::AnimationEvent&) {
        ticks.push_back("replay");
        animator->Play("Once", 0, 0);
    });
    animator->Play("Swing", 0, 0);
    t->Step(2.25f);  // would cross three passes' events
    EXPECT_EQ(ticks, std::vector<std::string>{"replay"});
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Once"));
    // The rest of the long step is discarded: carried over into the new state, it would have moved
    // the hand to 10.
    EXPECT_EQ(handX(), 0.0f);
}

TEST_F(AnimatorTest, AReceiverHearsNothingOnceItsConnectionIsGone) {
    tick.Disconnect();
    animator->Play("Swing", 0, 0);
    // One full pass, which crosses the event at 0.5 s.
    t.Frames(60);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(AnimatorTest, ALaterLayerOverridesWhatItKeys) {
    engine::AnimatorLayer top;
    top.name = "Top";
    AnimationClip hold;
    engine::TransformTrack arm;
    arm.path = "Arm/Hand";
    // A single key holds its value at all times, so the hand stays at -1 while the layer below
    // would move it past 5.
    arm.position = {{0, {-1, 0, 0}}};
    hold.tracks.push_back(arm);
    top.states.push_back({"Hold", hold, 1});
    animator->layers.push_back(top);
    animator->Play("Swing", 0, 0.5f);
    // No layer is given, and the state is found in the second one, leaving the first layer
    // playing.
    animator->Play("Hold");
    t.Frames(1);
    EXPECT_EQ(handX(), -1.0f);
}

}  // namespace
