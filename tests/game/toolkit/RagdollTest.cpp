/*
 * Drops a stick figure's ragdoll onto a floor and checks how it takes over from the character,
 * falls, settles and is put back, and how its skin fades to the death look. The fixture builds
 * floor and figure and runs a frame; tests then enable the ragdoll, which copies the character's
 * pose and detaches the root, push it, and step frames. Resetting hands the root back to its
 * remembered parent, ready for another fall. Physics advances in its own 0.02 s steps, so some
 * frames contain no physics step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/toolkit/PhysicsProps.h"
#include "game/toolkit/Ragdoll.h"
#include "game/toolkit/StickFigureRagdoll.h"
#include "support/TestEngine.h"

using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// A stick figure standing on a floor whose top is at y = 0, its feet 0.5 m above it. The engine
// keeps its own fixed step (0.02 s), as a scene does.
class RagdollScene : public testing::Test {
protected:
    RagdollScene() {
        t.Boot();
        floor = &game::BuildFloor(t->activeScene(), {0, 0, 0});
        figure = game::BuildStickFigure(t->activeScene(), {0, 0.5f, 0});
        t.Frames(1);
    }
    game::Ragdoll& ragdoll() { return *figure.ragdoll; }
    // The object that enabling detaches and activates and that a reset deactivates and puts back
    // below the character.
    engine::GameObject& root() { return *ragdoll().ragdoll; }
    // Reads the material this renderer really draws with, which the fade changes, not the shared
    // one.
    float Blend() { return ragdoll().ragdollMeshRenderer->renderedMaterial()->GetFloat("TextureBlend"); }

    // The lowest point of the capsule of a ragdoll bone.
    static float Lowest(engine::GameObject& bone) {
        const auto* c = bone.GetComponent<engine::CapsuleCollider>();
        const engine::Transform& t = bone.transform();
        const engine::Vector3 centre = t.TransformPoint(c->center);
        // Direction 0 is the capsule's local x axis; any other value is treated as y, so a capsule
        // along z would be measured wrongly.
        const engine::Vector3 axis = t.rotation() * (c->direction == 0 ? engine::Vector3{1, 0, 0} : engine::Vector3{0, 1, 0});
        // The capsule's core reaches height / 2 - radius from the centre, and its tilt decides how
        // much of that points down; the radius is then taken off in full. With height 0.4 and
        // radius 0.1, an upright capsule reaches 0.2 below its centre and a lying one 0.1.
        return centre.y - std::fabs(axis.y) * (c->height / 2 - c->radius) - c->radius;
    }
    // The largest of all linear and angular speeds, so a single limit covers both sliding and
    // spinning.
    float MaxSpeed() {
        float speed = 0;
        for (auto& body : ragdoll().rbList) speed = std::max({speed, body->velocity().Magnitude(), body->angularVelocity().Magnitude()});
        return speed;
    }

    TestEngine t;
    engine::GameObject* floor;
    // Its two bone lists run in parallel: ragdollBones[i] is the counterpart of bones[i], and the
    // pose tests compare them by index.
    game::StickFigure figure;
};

struct Shove {
    const char* name;
    engine::Vector3 push;  // N s given to every body as it falls
};

class RagdollFall : public RagdollScene, public testing::WithParamInterface<Shove> {};

TEST_P(RagdollFall, ComesToRestOnTheFloorWithoutSinkingIntoIt) {
    ragdoll().EnableRagdoll();
    ragdoll().AddForce(GetParam().push, 1);
    constexpr int kLimit = 60 * 8;      // eight seconds
    constexpr float kRest = 0.05f;      // m/s and rad/s
    int restFrame = -1, still = 0;
    // Exactly 1 means the lowest point is one radius under the floor, with the capsule's axis
    // level with its top. A radius of 0.1 and a lowest point at -0.04 give 0.4.
    float deepest = 0;  // how far into the floor, in radii of the body
    for (int frame = 0; frame < kLimit && restFrame < 0; ++frame) {
        // Depth is sampled after each frame, as a limb that dipped through and came back would not
        // show in the final pose.
        t.Frames(1);
        // A landing limb sinks in for a step or two, as any stepped solver lets it; its core (the
        // capsule's axis) never reaches below the floor's top, which is where it would start through.
        for (auto& bone : figure.ragdollBones)
            deepest = std::max(deepest, -Lowest(*bone) / bone->GetComponent<engine::CapsuleCollider>()->radius);
        // At rest for a quarter of a second on end: a figure balancing for a moment is not at rest.
        still = MaxSpeed() < kRest ? still + 1 : 0;
        // 15 frames at 60 per second are the quarter of a second; setting restFrame also ends the
        // loop.
        if (still == 15) restFrame = frame;
    }
    EXPECT_GE(restFrame, 0) << "still moving after 8 s: " << MaxSpeed();
    EXPECT_LT(deepest, 1.0f) << "no body's core below the floor at any step";
    // It lies on the floor, not standing or floating above it.
    float highest = -1e9f;
    for (auto& bone : figure.ragdollBones) highest = std::max(highest, bone->transform().position().y);
    EXPECT_LT(highest, 0.6f);
    // One more second, to catch a figure that was still only briefly and then starts to creep or
    // jitter.
    t.Frames(60);
    EXPECT_LT(MaxSpeed(), kRest) << "and stays at rest";
    for (auto& bone : figure.ragdollBones) EXPECT_GT(Lowest(*bone), -0.01f) << bone->name() << " rests on the floor's top";
}

// The names become part of the test names, so each must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Shoves, RagdollFall,
                         testing::Values(Shove{"Sideways", {2, 0, 0.6f}},
                                         Shove{"Backwards", {0, 1, -3}}, Shove{"HardForwards", {0.5f, 2, 8}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RagdollScene, EnableTakesTheCharactersPoseAndLeavesTheCharacter) {
    figure.bones[3]->transform().SetLocalEulerAngles({0, 0, -80});  // the left arm raised
    // Moves a bone as well as turning one, so a copy that took rotations alone would fail.
    figure.bones[4]->transform().SetLocalPosition({0, -0.35f, 0});
    figure.character->transform().SetPosition({2, 0.5f, 1});
    ragdoll().EnableRagdoll();
    EXPECT_EQ(ragdoll().initialParent, figure.character);
    EXPECT_EQ(root().transform().parent(), nullptr);
    EXPECT_TRUE(root().activeSelf());
    EXPECT_TRUE(engine::ApproxEqual(root().transform().position(), {2, 0.5f, 1}));
    for (std::size_t i = 0; i < figure.bones.size(); ++i) {
        EXPECT_TRUE(engine::ApproxEqual(figure.ragdollBones[i]->transform().position(), figure.bones[i]->transform().position()))
            << figure.bones[i]->name();
        EXPECT_LT(engine::Quaternion::Angle(figure.ragdollBones[i]->transform().rotation(), figure.bones[i]->transform().rotation()),
                  0.01f);
    }
    figure.character->transform().SetPosition({-5, 0.5f, 0});
    t.Frames(1);
    // The character has gone to x = -5 while the ragdoll started at 2; the margin leaves room for
    // one frame of falling.
    EXPECT_GT(root().transform().position().x, 1.0f) << "detached: the character's move leaves it behind";
}

TEST_F(RagdollScene, AfterResetASecondEnableStartsAtTheCharacterInItsPoseAtRest) {
    ragdoll().EnableRagdoll();
    ragdoll().AddForce({0, 1, 3}, 5);
    // Long enough for the bodies to pick up speed and leave the character's pose, so the reset has
    // something to undo.
    t.Frames(40);
    ragdoll().ResetRagdoll();
    EXPECT_FALSE(root().activeSelf());
    EXPECT_EQ(root().transform().parent(), &figure.character->transform());
    EXPECT_EQ(root().transform().localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(root().transform().localRotation(), engine::Quaternion::identity());

    // Character and knee change while the ragdoll is inactive, so the second enable must copy the
    // pose afresh rather than reuse the first one.
    figure.character->transform().SetPosition({4, 0.5f, -2});
    figure.bones[8]->transform().SetLocalEulerAngles({-60, 0, 0});  // a bent knee
    ragdoll().EnableRagdoll();
    for (std::size_t i = 0; i < figure.bones.size(); ++i)
        EXPECT_TRUE(engine::ApproxEqual(figure.ragdollBones[i]->transform().position(), figure.bones[i]->transform().position(), 1e-3f))
            << figure.bones[i]->name();
    t.Frames(1);
    // One 0.02 s step of ordinary gravity adds about 0.2 m/s; anything above 0.5 would have to
    // come from the first fall.
    for (auto& body : ragdoll().rbList) EXPECT_LT(body->velocity().Magnitude(), 0.5f) << "no speed left over from the first fall";
}

TEST_F(RagdollScene, EnablingARootWithoutAParentKeepsTheRememberedParent) {
    ragdoll().EnableRagdoll();
    ASSERT_EQ(ragdoll().initialParent, figure.character);
    // The root has no parent now. Remembering that null would leave the reset with nowhere to put
    // the ragdoll back.
    ragdoll().EnableRagdoll();  // already detached
    EXPECT_EQ(ragdoll().initialParent, figure.character);
    ragdoll().ResetRagdoll();
    EXPECT_EQ(root().transform().parent(), &figure.character->transform());
}

TEST_F(RagdollScene, AddForceStopsAFlyingRagdollFirstSoOnlyTheNewImpulseMovesIt) {
    ragdoll().EnableRagdoll();
    ragdoll().SetKinematic(false);
    ragdoll().AddForce({0, 0, 1}, 20);
    t.Frames(6);
    // Makes sure there is a flight to stop; otherwise a z speed near 0 at the end would prove
    // nothing.
    ASSERT_GT(ragdoll().rbList[0]->velocity().z, 1.0f);
    ragdoll().AddForce({1, 0, 0}, 20);
    const double before = t->clock().fixedTime();
    // Two frames last about 0.033 s, longer than one 0.02 s step, so at least one step has to run.
    t.Frames(2);
    ASSERT_GT(t->clock().fixedTime(), before) << "a physics step ran";
    // Joints trade momentum between limbs, so single bodies differ; the figure as a whole does not.
    float mass = 0;
    engine::Vector3 momentum;
    for (auto& body : ragdoll().rbList) {
        mass += body->mass;
        momentum += body->velocity() * body->mass;
    }
    // Forces inside the joints cancel in the sum, leaving the speed of the centre of mass. Gravity
    // pulls along y only, so x and z show just the impulses.
    const engine::Vector3 v = momentum / mass;
    EXPECT_NEAR(v.z, 0, 0.05f) << "the old flight along z is gone";
    EXPECT_GT(v.x, 20 / mass) << "each body took 20 N s along x";
}

TEST_F(RagdollScene, SetKinematicHoldsEveryBodyWhereItIs) {
    ragdoll().EnableRagdoll();
    // Lets the figure start falling, so the bodies are in motion when they are frozen.
    t.Frames(10);
    ragdoll().SetKinematic(true);
    std::vector<engine::Vector3> at;
    for (auto& bone : figure.ragdollBones) at.push_back(bone->transform().position());
    t.Frames(30);
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_EQ(figure.ragdollBones[i]->transform().position(), at[i]);
    for (auto& body : ragdoll().rbList) EXPECT_TRUE(body->isKinematic);
}

TEST_F(RagdollScene, ExplosionThrowsEveryBodyAwayFromItsCentre) {
    ragdoll().EnableRagdoll();
    ragdoll().SetKinematic(false);
    // The centre lies one metre behind the figure along z, so away from it means towards positive
    // z for each body.
    ragdoll().AddExplosionForce({0, 1, -1}, 30, 5);
    t.Frames(3);
    for (auto& body : ragdoll().rbList) EXPECT_GT(body->velocity().z, 0.5f) << body->gameObject().name();
}

struct BlendCase {
    const char* name;
    double at;  // seconds after the fade was asked for
    float blend;
    // Zero on the flat parts before and after the ramp. On a one-second ramp the blend rises by
    // kFrame per frame, so halfway may be off by a frame and a half.
    float tolerance;
};

class RagdollDeathLook : public RagdollScene, public testing::WithParamInterface<BlendCase> {};

TEST_P(RagdollDeathLook, WaitsThenRampsToOneOnTheSkinsOwnMaterial) {
    ragdoll().changeToDeathMatAfter = 2;
    ragdoll().lerpingToDeathMatDuration = 1;
    const double start = t->clock().time();
    ragdoll().LerpToDeathMaterial();
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame. With a wait of 2 and a ramp of 1, 2.5 s gives (2.5 - 2) / 1 = 0.5.
    t.FramesUntil([&] { return t->clock().time() >= start + GetParam().at - 1e-6; });
    EXPECT_NEAR(Blend(), GetParam().blend, GetParam().tolerance);
    EXPECT_EQ(ragdoll().ragdollMeshRenderer->sharedMaterial()->GetFloat("TextureBlend"), 0.0f) << "the shared material is untouched";
}

INSTANTIATE_TEST_SUITE_P(Times, RagdollDeathLook,
                         testing::Values(BlendCase{"Before", 1.5, 0, 0}, BlendCase{"JustBeforeTwoSeconds", 2 - kFrame, 0, 0},
                                         BlendCase{"Halfway", 2.5, 0.5f, 1.5f * kFrame}, BlendCase{"AtThree", 3, 1, 0},
                                         BlendCase{"Later", 4, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RagdollScene, EnableWithTheFadeSetStartsItAndResetDeathMaterialUndoesIt) {
    ragdoll().lerpToDeathMatOnEnable = true;
    ragdoll().changeToDeathMatAfter = 0.5f;
    ragdoll().lerpingToDeathMatDuration = 0.5f;
    ragdoll().EnableRagdoll();
    // 61 frames cover the 0.5 s wait and the 0.5 s ramp with one frame to spare.
    t.Frames(61);
    EXPECT_EQ(Blend(), 1.0f);
    ragdoll().ResetDeathMaterial();
    EXPECT_EQ(Blend(), 0.0f);
    // Runs on for a second, since a fade that was still going would write the blend again.
    t.Frames(60);
    EXPECT_EQ(Blend(), 0.0f) << "back to 0 for good";
}

TEST_F(RagdollScene, ShorterCharacterBoneListClonesOnlyTheBonesItHas) {
    figure.bones[0]->transform().SetLocalPosition({0, 1.2f, 0});
    figure.bones[1]->transform().SetLocalPosition({0, 0.3f, 0});
    // Both character bones were moved, but only the first stays in the list. The second ragdoll
    // bone must therefore keep the 0.15 it was built with instead of taking 0.3.
    ragdoll().charTransforms.resize(1);
    ragdoll().CloneBones();
    EXPECT_EQ(figure.ragdollBones[0]->transform().localPosition(), engine::Vector3(0, 1.2f, 0));
    EXPECT_EQ(figure.ragdollBones[1]->transform().localPosition(), engine::Vector3(0, 0.15f, 0));
}

}  // namespace
