/*
 * Checks raycasts against a fixed row of colliders: which one is hit, where, and how layer masks,
 * ray length and later changes affect the answer. No test here calls Steps, so the queries have to
 * see the colliders as they are at the moment of the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using engine::Physics;
using testing_support::PhysicsTestScene;

namespace {

// Along +x from the origin: a trigger at x = 2, a box on layer 3 at x = 5, a ball on layer 5 at x = 10.
class RaycastScene : public testing::Test {
protected:
    // The near box's face is at 5 - 0.5 = 4.5 and the ball's surface at 10 - 0.5 = 9.5. The
    // trigger's face, at 1.5, would win each unmasked ray if triggers counted as hits.
    RaycastScene() {
        t.Box({2, 0, 0}, {1, 1, 1}, "trigger").isTrigger = true;
        near = &t.Box({5, 0, 0}, {1, 2, 2}, "near");
        near->gameObject().SetLayer(3);
        far = &t.Ball({10, 0, 0}, 0.5f, "far").gameObject();
        far->SetLayer(5);
        far->GetComponent<engine::Rigidbody>()->useGravity = false;
    }
    PhysicsTestScene t;
    engine::BoxCollider* near;
    engine::GameObject* far;
};

struct MaskCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    uint32_t mask;
    const char* hit;  // nullptr: nothing
    // Not read when no hit is expected.
    float distance;
};

class RaycastMask : public RaycastScene, public testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMask, HitsTheNearestSolidColliderOnTheMasksLayers) {
    engine::RaycastHit hit;
    // The direction has length 3 on purpose: the distance must come back in world units, 4.5, and
    // not as 1.5 multiples of the direction.
    const bool any = Physics::Raycast(t.engine(), {0, 0, 0}, {3, 0, 0}, hit, 100, GetParam().mask);
    if (!GetParam().hit) {
        EXPECT_FALSE(any);
        return;
    }
    ASSERT_TRUE(any);
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->gameObject().name(), GetParam().hit);
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
    EXPECT_TRUE(engine::ApproxEqual(hit.point, {GetParam().distance, 0, 0}, 1e-3f));
    EXPECT_TRUE(engine::ApproxEqual(hit.normal, {-1, 0, 0}, 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(Masks, RaycastMask,
                         testing::Values(MaskCase{"Everything", Physics::AllLayers, "near", 4.5f},
                                         MaskCase{"OnlyLayer5", Physics::LayerBit(5), "far", 9.5f},
                                         MaskCase{"Layers3And5", Physics::LayerBit(3) | Physics::LayerBit(5), "near", 4.5f},
                                         MaskCase{"DefaultLayerOnly", Physics::LayerBit(0), nullptr, 0},
                                         MaskCase{"Nothing", 0, nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastScene, StopsAtItsLengthAndSeesCollidersMovedOrChangedSinceTheLastStep) {
    engine::RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(t.engine(), {0, 0, 0}, {1, 0, 0}, hit, 4));
    near->transform().SetPosition({3, 0, 0});  // no physics step since
    ASSERT_TRUE(Physics::Raycast(t.engine(), {0, 0, 0}, {1, 0, 0}, hit, 4));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    near->gameObject().SetLayer(4);
    EXPECT_FALSE(Physics::Raycast(t.engine(), {0, 0, 0}, {1, 0, 0}, hit, 4, Physics::LayerBit(3)));
    near->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(t.engine(), {0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "far");
}

TEST_F(RaycastScene, ZeroDirectionHitsNothing) {
    engine::RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(t.engine(), {0, 0, 0}, {0, 0, 0}, hit));
}

}  // namespace
