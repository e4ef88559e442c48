/*
 * Checks components that move over time: a scale-in started by a key press, a swing between two
 * rotations and a steady spin. The tests build one object, step a known number of 60 Hz frames and
 * compare the transform with the value the easing or rate gives at that time. Zero durations get
 * their own tests, because there the end value has to appear without any frames to spread it over.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/toolkit/EaseTest.h"
#include "game/toolkit/RotationEaseAnimation.h"
#include "game/toolkit/Rotator.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

TEST(EaseTest, EachSpacePressScalesTheObjectInWithItsEasing) {
    engine::Ref<game::EaseTest> ease;
    TestEngine t([&](engine::Scene& s) {
        ease = &s.CreateObject("ease").AddComponent<game::EaseTest>();
        ease->duration = 0.5f;
        ease->motionType.MotionType = engine::MotionType::EaseIn;  // t squared
    });
    t.Boot();
    t.Frames(1);
    // The key is queued, so the component sees the press when the next frame runs.
    t->input().QueueKey(engine::Key::Space, true);
    t.Frames(1);  // pressed this frame: the routine starts at scale 0
    EXPECT_FLOAT_EQ(ease->transform().localScale().x, 0.0f);
    t.Frames(15);  // a quarter... half of 0.5 s: t = 0.5, eased 0.25
    EXPECT_NEAR(ease->transform().localScale().x, 0.25f, 1e-4);
    t.Frames(15);
    EXPECT_EQ(ease->transform().localScale(), engine::Vector3(1, 1, 1));
}

TEST(EaseTest, ZeroDurationSetsTheEndAtOnce) {
    engine::Ref<game::EaseTest> ease;
    TestEngine t([&](engine::Scene& s) {
        ease = &s.CreateObject("ease").AddComponent<game::EaseTest>();
        ease->duration = 0;
    });
    t.Boot();
    // Set away from 1 first, so the final check proves that the component wrote the scale.
    ease->transform().SetLocalScale({3, 3, 3});
    t->input().QueueKey(engine::Key::Space, true);
    t.Frames(1);
    EXPECT_EQ(ease->transform().localScale(), engine::Vector3(1, 1, 1));
}

TEST(RotationEaseAnimation, LoopSwingsBetweenTheTwoRotationsForever) {
    engine::Ref<game::RotationEaseAnimation> anim;
    TestEngine t([&](engine::Scene& s) {
        auto& o = s.CreateObject("door");
        // The swing returns to the rotation the object had at the start, 10 degrees here, not to
        // zero.
        o.transform().SetLocalEulerAngles({0, 0, 10});
        anim = &o.AddComponent<game::RotationEaseAnimation>();
        anim->targetTransform = &o;
        anim->targetEuler = {0, 0, 90};
        anim->motionDuration = 0.5f;
        anim->motionType.MotionType = engine::MotionType::Linear;
        anim->loop = true;
    });
    t.Boot();
    t.Frames(1);
    anim->GoToTargetRotation();
    auto z = [&] { return anim->targetTransform->transform().localEulerAngles().z; };
    for (int swing = 0; swing < 4; ++swing) {
        // One move lasts 0.5 s, which is 30 frames, so each pass ends just as a swing arrives.
        t.Frames(30);
        const float expected = swing % 2 == 0 ? 90.0f : 10.0f;
        EXPECT_NEAR(z(), expected, 0.05f) << "swing " << swing;
        // curRotation already names the end being headed for: 0 right after reaching 90 degrees, 1
        // right after getting back to 10.
        EXPECT_EQ(anim->curRotation, swing % 2 == 0 ? 0 : 1) << "the next move has begun";
    }
}

// With no duration a loop could restart without ever giving up the frame. The first move finishes
// inside the call, and the move back waits for the next frame.
TEST(RotationEaseAnimation, ZeroDurationLoopDoesNotSpinInOneFrame) {
    engine::Ref<game::RotationEaseAnimation> anim;
    TestEngine t([&](engine::Scene& s) {
        auto& o = s.CreateObject("door");
        anim = &o.AddComponent<game::RotationEaseAnimation>();
        anim->targetTransform = &o;
        anim->targetEuler = {0, 0, 45};
        anim->motionDuration = 0;
        anim->loop = true;
    });
    t.Boot();
    t.Frames(1);
    anim->GoToTargetRotation();
    EXPECT_NEAR(anim->targetTransform->transform().localEulerAngles().z, 45, 1e-3);
    t.Frames(1);
    EXPECT_NEAR(anim->targetTransform->transform().localEulerAngles().z, 0, 1e-3);
}

TEST(Rotator, TurnsAtItsRateAndStandsStillWhenTimeStops) {
    engine::Ref<game::Rotator> rotator;
    TestEngine t([&](engine::Scene& s) {
        rotator = &s.CreateObject("fan").AddComponent<game::Rotator>();
        rotator->EulerAngles = {0, 0, 90};
    });
    t.Boot();
    t.Frames(1);  // the first Update comes with the first frame's delta
    // Taken after the first frame, so that frame's own turn drops out of the difference.
    const float start = rotator->transform().localEulerAngles().z;
    t.Frames(60);
    EXPECT_NEAR(rotator->transform().localEulerAngles().z - start, 90.0f, 0.05f);
    // A time scale of 0 makes the frame delta 0, so another 60 frames add nothing to the 90
    // degrees.
    t->clock().SetTimeScale(0);
    t.Frames(60);
    EXPECT_NEAR(rotator->transform().localEulerAngles().z - start, 90.0f, 0.05f);
}

}  // namespace
