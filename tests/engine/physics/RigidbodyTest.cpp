/*
 * Checks how rigid bodies and joints behave over fixed steps of 1/60 s: falling, forces,
 * explosions, poses set by code, and bodies or joints that go away or come back. The tests follow
 * one pattern: build a small scene, change something, run a number of steps, then compare
 * positions and velocities with values worked out by hand. Forces show in the velocity only after
 * the next step, so that step must come before the check.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using testing_support::kFrame;
using testing_support::PhysicsTestScene;

namespace {

TEST(Rigidbody, FallsUnderGravityAndComesToRestOnTheFloor) {
    PhysicsTestScene t;
    t.Floor();
    engine::Rigidbody& ball = t.Ball({0, 5, 0});
    t.Steps(30);  // half a second of free fall: 5 - g t^2 / 2, within the integrator's step error
    // About 3.77. Each step moves the body with its already updated speed, so it falls about 0.04
    // further than the formula says, well inside the tolerance.
    EXPECT_NEAR(ball.transform().position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(ball.velocity().y, -9.81f * 0.5f, 0.05f);
    t.Steps(240);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f) << "resting on the floor's top";
    EXPECT_LT(ball.velocity().Magnitude(), 0.01f);
}

// The comparisons are exact, so even one step of integration would fail them. The kinematic ball
// keeps its gravity switched on, which shows that being kinematic is enough to hold it.
TEST(Rigidbody, WithoutGravityOrWhenKinematicItStaysWhereItIs) {
    PhysicsTestScene t;
    engine::Rigidbody& floating = t.Ball({0, 5, 0});
    floating.useGravity = false;
    engine::Rigidbody& kinematic = t.Ball({3, 5, 0});
    kinematic.isKinematic = true;
    t.Steps(30);
    EXPECT_EQ(floating.transform().position(), engine::Vector3(0, 5, 0));
    EXPECT_EQ(kinematic.transform().position(), engine::Vector3(3, 5, 0));
    floating.useGravity = true;  // read at every step
    t.Steps(10);
    EXPECT_LT(floating.transform().position().y, 5.0f);
}

struct ForceCase {
    const char* name;
    engine::ForceMode mode;
    float expectedSpeed;  // after one step of 1/60 s, for 6 units on a body of 2 kg
};

class RigidbodyForce : public testing::TestWithParam<ForceCase> {};

// Force is scaled by the step and divided by mass, 6 / 2 / 60 = 0.05; Impulse is divided by mass
// alone, 6 / 2 = 3; VelocityChange ignores both and gives 6. The third step shows that the force
// was used up and that nothing slows the body meanwhile.
TEST_P(RigidbodyForce, ChangesVelocityByItsMode) {
    PhysicsTestScene t;
    engine::Rigidbody& body = t.Ball({0, 0, 0});
    body.useGravity = false;
    body.mass = 2;
    t.Steps(1);
    body.AddForce({6, 0, 0}, GetParam().mode);
    EXPECT_EQ(body.velocity().x, 0.0f) << "forces act at the next physics step";
    t.Steps(1);
    EXPECT_NEAR(body.velocity().x, GetParam().expectedSpeed, 1e-4f);
    t.Steps(1);
    EXPECT_NEAR(body.velocity().x, GetParam().expectedSpeed, 1e-4f) << "applied once";
}

INSTANTIATE_TEST_SUITE_P(Modes, RigidbodyForce,
                         testing::Values(ForceCase{"Force", engine::ForceMode::Force, 6.0f / 2 * kFrame},
                                         ForceCase{"Impulse", engine::ForceMode::Impulse, 3},
                                         ForceCase{"VelocityChange", engine::ForceMode::VelocityChange, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Strength falls from 10 at the centre to 0 at the radius of 2, so a body at distance 1 gets 5 and
// one at distance 3 gets nothing. The distance runs to the body's centre: taken to its surface,
// 0.9 away, the speed would be 5.5.
TEST(Rigidbody, ExplosionPushesAwayWithLinearFalloffAndNothingBeyondItsRadius) {
    PhysicsTestScene t;
    engine::Rigidbody& near = t.Ball({1, 0, 0}, 0.1f, "near");
    engine::Rigidbody& far = t.Ball({0, 0, 3}, 0.1f, "far");
    // Set 20 units up with an explosion of its own, so that it has no distance to take a direction
    // from and cannot touch the other two.
    engine::Rigidbody& centre = t.Ball({0, 20, 0}, 0.1f, "centre");
    for (auto* b : {&near, &far, &centre}) b->useGravity = false;
    t.Steps(1);
    near.AddExplosionForce(10, {0, 0, 0}, 2, 0, engine::ForceMode::VelocityChange);
    far.AddExplosionForce(10, {0, 0, 0}, 2, 0, engine::ForceMode::VelocityChange);
    centre.AddExplosionForce(10, {0, 20, 0}, 2, 0, engine::ForceMode::VelocityChange);
    t.Steps(1);
    EXPECT_NEAR(near.velocity().x, 10 * (1 - 1.0f / 2), 1e-3f);
    EXPECT_NEAR(near.velocity().y, 0, 1e-4f);
    EXPECT_EQ(far.velocity(), engine::Vector3(0, 0, 0));
    EXPECT_NEAR(centre.velocity().y, 10, 1e-3f) << "a body at the centre is thrown up";
}

TEST(Rigidbody, UpwardsModifierLiftsTheDirectionNotTheStrength) {
    PhysicsTestScene t;
    engine::Rigidbody& body = t.Ball({1, 0, 0}, 0.1f);
    body.useGravity = false;
    t.Steps(1);
    // The modifier of 1 lowers the source to (0, -1, 0) for the direction only, giving two equal
    // components of about 3.54. The strength still uses the real distance of 1, hence 5; measured
    // from the lowered point it would be about 2.93.
    body.AddExplosionForce(10, {0, 0, 0}, 2, 1, engine::ForceMode::VelocityChange);
    t.Steps(1);
    const engine::Vector3 v = body.velocity();
    EXPECT_NEAR(v.Magnitude(), 5, 1e-3f);
    EXPECT_NEAR(v.x, v.y, 1e-3f) << "from one unit below the explosion: 45 degrees up";
}

TEST(Rigidbody, PoseSetByCodeIsWhereTheBodyGoesOnFrom) {
    PhysicsTestScene t;
    engine::Rigidbody& body = t.Ball({0, 10, 0});
    t.Steps(10);
    const float speed = body.velocity().y;
    body.transform().SetPosition({5, 50, 0});
    t.Steps(1);
    EXPECT_NEAR(body.transform().position().x, 5, 1e-4f);
    // Gravity is added to the speed before the move. After ten steps the speed is about -1.64, the
    // next step makes it -1.80, and the ball ends near 49.97.
    EXPECT_NEAR(body.transform().position().y, 50 + (speed - 9.81f * kFrame) * kFrame, 1e-3f) << "velocity is kept";
}

// The pusher covers 60 x 0.05 = 3 units and ends at x = 1. Two radii of 0.5 keep the centres 1
// apart, and the 0.95 allows for slight overlap in the contact.
TEST(Rigidbody, KinematicBodyMovedByCodePushesADynamicOne) {
    PhysicsTestScene t;
    engine::Rigidbody& pusher = t.Ball({-2, 0, 0});
    pusher.isKinematic = true;
    engine::Rigidbody& ball = t.Ball({0, 0, 0});
    ball.useGravity = false;
    for (int i = 0; i < 60; ++i) {
        pusher.transform().Translate({0.05f, 0, 0});
        t.Steps(1);
    }
    EXPECT_EQ(pusher.transform().position().y, 0.0f);
    EXPECT_GT(ball.transform().position().x, 1.0f) << "pushed along";
    EXPECT_GE(ball.transform().position().x - pusher.transform().position().x, 0.95f) << "never through it";
}

TEST(Rigidbody, BodyThatLeavesTheWorldStopsAndComesBackAtRest) {
    PhysicsTestScene t;
    engine::Rigidbody& body = t.Ball({0, 10, 0});
    t.Steps(20);
    body.gameObject().SetActive(false);
    const engine::Vector3 at = body.transform().position();
    t.Steps(20);
    EXPECT_EQ(body.transform().position(), at);
    body.gameObject().SetActive(true);
    // Checked before any step, so the speed must already be cleared when the body comes back. Had
    // it been kept from the first 20 steps, the fall would go on from about -3.3.
    EXPECT_EQ(body.velocity(), engine::Vector3(0, 0, 0));
    t.Steps(1);
    EXPECT_NEAR(body.velocity().y, -9.81f * kFrame, 1e-3f) << "falls afresh, not with the speed it had";
}

TEST(Joint, HingeKeepsItsBodiesTogetherAtTheAnchor) {
    PhysicsTestScene t;
    engine::Rigidbody& top = t.Ball({0, 5, 0}, 0.2f, "top");
    top.isKinematic = true;
    engine::Rigidbody& bob = t.Ball({1, 5, 0}, 0.2f, "bob");
    auto& hinge = bob.gameObject().AddComponent<engine::HingeJoint>();
    hinge.connectedBody = &top;
    // In the bob's local space: from (1, 5, 0) this reaches (0, 5, 0). The arm starts level, and
    // 45 steps give it 0.75 s to swing.
    hinge.anchor = {-1, 0, 0};  // at the top body's centre
    hinge.axis = {0, 0, 1};
    t.Steps(45);
    const engine::Vector3 offset = bob.transform().position() - top.transform().position();
    EXPECT_NEAR(offset.Magnitude(), 1, 0.02f) << "swings on its one-unit arm";
    EXPECT_LT(offset.y, -0.5f) << "swung down";
    EXPECT_NEAR(offset.z, 0, 1e-3f) << "about the z axis only";
}

// Orders in which a jointed chain of three can lose its parts while it falls.
struct TeardownCase {
    const char* name;
    // The steps run in this order. The scene must come last, because it takes the bodies and
    // joints with it, and when destroying, 3 cannot follow 1, because the joint goes with the
    // middle object.
    std::vector<int> order;  // 0 top body, 1 middle body, 2 bottom body, 3 the joint of the middle one, 4 the whole scene
    bool disable;            // deactivate instead of destroy
    int survivors;           // bodies still simulated at the end
};

class JointedChainTeardown : public testing::TestWithParam<TeardownCase> {};

TEST_P(JointedChainTeardown, LeavesNoDanglingBodyOrJointAndTheRestFallsOn) {
    PhysicsTestScene t;
    t.Floor();
    // Held as Ref, since a body may be destroyed during the test; the count at the end tests each
    // one before using it.
    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    for (int i = 0; i < 3; ++i) bodies.emplace_back(&t.Ball({0, 3.0f - i * 0.5f, 0}, 0.2f, "link" + std::to_string(i)));
    std::vector<engine::Ref<engine::Joint>> joints;
    // Each joint sits on the lower body and connects to the one above. So joints[0] belongs to the
    // middle body and joins it to the top one, and joints[1] joins bottom to middle.
    for (std::size_t i = 1; i < 3; ++i) {
        auto& joint = bodies[i]->gameObject().AddComponent<engine::FixedJoint>();
        joint.connectedBody = bodies[i - 1];
        joints.emplace_back(&joint);
    }
    // The links start falling with their joints in place. Even the longest order takes 5 + 3 x 3 =
    // 14 steps, less than the bottom link needs to reach the floor, so parts are lost in mid-air.
    t.Steps(5);
    for (int step : GetParam().order) {
        if (step == 4) {
            t.engine().LoadSceneAsync(0);
        } else if (step == 3) {
            if (GetParam().disable) joints[0]->SetEnabled(false);
            else t.engine().Destroy(*joints[0]);
        } else {
            engine::GameObject& o = bodies[static_cast<std::size_t>(step)]->gameObject();
            if (GetParam().disable) o.SetActive(false);
            else t.engine().Destroy(o);
        }
        t.Steps(3);  // destruction happens at the end of the frame, in the middle of the fall
    }
    t.Steps(240);
    int survivors = 0;
    for (auto& body : bodies) {
        if (!body || !body->isActiveAndEnabled()) continue;
        ++survivors;
        // A link of radius 0.2 on the floor has its centre at 0.2, so 0.15 leaves room for slight
        // sinking. A link lying on another is higher still.
        EXPECT_GT(body->transform().position().y, 0.15f) << body->gameObject().name() << " is on the floor, not through it";
        EXPECT_LT(body->velocity().Magnitude(), 0.05f) << body->gameObject().name() << " has come to rest";
    }
    EXPECT_EQ(survivors, GetParam().survivors);
    // A query walks every collision object left in the world.
    engine::RaycastHit hit;
    const bool any = engine::Physics::Raycast(t.engine(), {0, 10, 0}, {0, -1, 0}, hit, 20);
    // The ray runs straight down through the chain to the floor, so it finds something unless the
    // scene was replaced. In that case the floor has to be gone as well as the links.
    EXPECT_EQ(any, survivors > 0 || GetParam().order.back() != 4);
    if (any) {
        EXPECT_TRUE(hit.collider);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, JointedChainTeardown,
                         testing::Values(TeardownCase{"MiddleBody", {1}, false, 2},
                                         TeardownCase{"BottomBodyWithItsJoint", {2}, false, 2},
                                         TeardownCase{"JointThenTopBody", {3, 0}, false, 2},
                                         TeardownCase{"TopBodyThenScene", {0, 4}, false, 0},
                                         TeardownCase{"WholeSceneAtOnce", {4}, false, 0},
                                         TeardownCase{"DisabledMiddle", {1}, true, 2},
                                         TeardownCase{"DisabledMiddleAndJointThenScene", {1, 3, 4}, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Deactivating the connected body has to release the joint without destroying it. Ten steps of
// free fall drop the ball about 0.15, enough to pass below 3.9.
TEST(Joint, ComesBackWhenItsConnectedBodyIsActiveAgain) {
    PhysicsTestScene t;
    engine::Rigidbody& anchor = t.Ball({0, 5, 0}, 0.2f, "anchor");
    anchor.isKinematic = true;
    engine::Rigidbody& hanging = t.Ball({0, 4, 0}, 0.2f, "hanging");
    hanging.gameObject().AddComponent<engine::FixedJoint>().connectedBody = &anchor;
    t.Steps(10);
    EXPECT_NEAR(hanging.transform().position().y, 4, 0.01f) << "held";
    anchor.gameObject().SetActive(false);
    t.Steps(10);
    EXPECT_LT(hanging.transform().position().y, 3.9f) << "falls once the anchor is gone";
    // Pose and speed are put back before the anchor returns, so the joint takes hold again with
    // the ball one unit below it and not falling.
    hanging.transform().SetPosition({0, 4, 0});
    hanging.SetVelocity({0, 0, 0});
    anchor.gameObject().SetActive(true);
    t.Steps(10);
    EXPECT_NEAR(hanging.transform().position().y, 4, 0.01f) << "held again";
}

}  // namespace
