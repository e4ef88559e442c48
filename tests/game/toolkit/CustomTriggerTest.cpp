/*
 * Checks a trigger volume that reports colliders by layer, and a component that turns its object
 * towards a target on physics steps. The fixture sets the physics step equal to the frame time, so
 * moving a ball and running one frame yields one round of reports, which the listeners write into
 * a shared list in order of arrival. The tests then compare that whole list, so a missing, extra
 * or misplaced report fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/toolkit/CustomTrigger.h"
#include "game/toolkit/LookAtTarget.h"
#include "game/toolkit/PhysicsProps.h"
#include "support/TestEngine.h"

using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// A CustomTrigger on a unit box at the origin that reports layers 2 and 4, and kinematic balls
// (radius 0.25) that code moves in and out, one physics step per frame.
class CustomTriggerScene : public testing::Test {
protected:
    CustomTriggerScene() {
        t.Boot();
        t->clock().SetFixedDeltaTime(kFrame);
        // The last argument is a bit mask with one bit per layer: bits 2 and 4 give 4 + 16 = 20.
        trigger = &game::BuildTriggerVolume(t->activeScene(), {0, 0, 0}, {1, 1, 1}, 1u << 2 | 1u << 4);
        trigger->OnEnter.AddListener([this](engine::Collider& c) { heard.push_back("enter " + c.gameObject().name()); });
        trigger->OnStay.AddListener([this](engine::Collider& c) { heard.push_back("stay " + c.gameObject().name()); });
        trigger->OnExit.AddListener([this](engine::Collider& c) { heard.push_back("exit " + c.gameObject().name()); });
    }
    engine::GameObject& Ball(const std::string& name, int layer) {
        auto& o = t->activeScene().CreateObject(name);
        o.SetLayer(layer);
        // Starts outside the volume. Box and ball overlap while the centre is within 0.5 + 0.25 =
        // 0.75 of the origin on x, so -3 and 3 are out and 0 to 0.2 are in.
        o.transform().SetPosition({-3, 0, 0});
        o.AddComponent<engine::SphereCollider>().radius = 0.25f;
        o.AddComponent<engine::Rigidbody>().isKinematic = true;
        return o;
    }
    // Other balls stay where they are during this frame, so one resting inside the volume is
    // reported as staying.
    void Step(engine::GameObject& ball, float x) {
        ball.transform().SetPosition({x, 0, 0});
        t.Frames(1);
    }

    TestEngine t;
    game::CustomTrigger* trigger;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(CustomTriggerScene, ReportsEnterStayAndExitOfAMatchingLayerInOrder) {
    EXPECT_EQ(trigger->GetLayers(), 1u << 2 | 1u << 4);
    auto& ball = Ball("ball", 4);
    // One report per step from the second on: x = 0 enters, 0.1 and 0.2 stay, 3 exits; -3 is still
    // outside.
    for (float x : {-3.0f, 0.0f, 0.1f, 0.2f, 3.0f}) Step(ball, x);
    EXPECT_EQ(heard, (Heard{"enter ball", "stay ball", "stay ball", "exit ball"}));
    EXPECT_TRUE(trigger->triggered);
}

TEST_F(CustomTriggerScene, OtherLayersAreNotReportedAtAll) {
    auto& ball = Ball("ball", 3);
    for (float x : {0.0f, 0.1f, 3.0f}) Step(ball, x);
    EXPECT_EQ(heard, Heard{});
    EXPECT_FALSE(trigger->triggered);
}

TEST_F(CustomTriggerScene, TriggerOnceReportsOneEntryButEveryStayAndExit) {
    trigger->triggerOnce = true;
    auto& ball = Ball("ball", 2);
    for (float x : {0.0f, 0.1f, 3.0f, 0.0f, 3.0f}) Step(ball, x);
    // The step back to 0 is a second entry and goes unreported, but leaving again is reported,
    // hence two exits in a row.
    EXPECT_EQ(heard, (Heard{"enter ball", "stay ball", "exit ball", "exit ball"}));
}

TEST_F(CustomTriggerScene, TriggerOnceIsNotUsedUpByALayerOutsideTheMask) {
    trigger->triggerOnce = true;
    auto& stranger = Ball("stranger", 0);
    auto& ball = Ball("ball", 2);
    Step(stranger, 0);
    EXPECT_FALSE(trigger->triggered);
    Step(ball, 0.1f);
    EXPECT_EQ(heard, Heard{"enter ball"});
    EXPECT_TRUE(trigger->triggered);
    // The ball is still inside while the stranger leaves, which is where its stay report comes
    // from.
    Step(stranger, 3);
    Step(ball, 3);
    Step(ball, 0);
    EXPECT_EQ(heard, (Heard{"enter ball", "stay ball", "exit ball"})) << "the second entry is not reported";
}

TEST_F(CustomTriggerScene, ANewMaskIsReadAtTheNextReport) {
    auto& ball = Ball("ball", 7);
    // The ball enters while layer 7 is not in the mask, so that entry is lost and is not made up
    // for once the mask changes.
    Step(ball, 0);
    trigger->SetLayers(1u << 7);
    t.Frames(1);
    Step(ball, 3);
    EXPECT_EQ(heard, (Heard{"stay ball", "exit ball"})) << "the entry was on a layer not asked for then";
}

TEST(LookAtTarget, FacesItsTargetAtEachPhysicsStepOnly) {
    engine::Ref<game::LookAtTarget> look;
    engine::Ref<engine::GameObject> target;
    TestEngine t([&](engine::Scene& s) {
        target = &s.CreateObject("target");
        target->transform().SetPosition({5, 0, 0});
        look = &s.CreateObject("eye").AddComponent<game::LookAtTarget>();
        look->target = target;
    });
    t.Boot();
    t->clock().SetFixedDeltaTime(0.1f);  // one physics step every six frames
    t.Frames(6);
    EXPECT_TRUE(engine::ApproxEqual(look->transform().forward(), {1, 0, 0}, 1e-4f));
    target->transform().SetPosition({0, 0, -5});
    // Five frames are about 0.083 s, short of the 0.1 s step; the sixth frame completes it.
    t.Frames(5);
    EXPECT_TRUE(engine::ApproxEqual(look->transform().forward(), {1, 0, 0}, 1e-4f)) << "no step yet";
    t.Frames(1);
    EXPECT_TRUE(engine::ApproxEqual(look->transform().forward(), {0, 0, -1}, 1e-4f));
    EXPECT_TRUE(engine::ApproxEqual(look->transform().up(), {0, 1, 0}, 1e-4f)) << "the world's up stays up";
}

}  // namespace
