/*
 * Tests whether points fall inside box and circle colliders once the transform has moved, scaled
 * and turned them. Each test sets up an object, then hands ExpectOverlaps a list of probes placed
 * just inside and just outside the expected edges.
 */
#include "engine/physics/BoxCollider2D.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/BootedEngineTest.h"
#include "engine/physics/CircleCollider2D.h"

namespace engine {
namespace {

struct Probe {
    Vector2 at;
    bool inside;
};

void ExpectOverlaps(const Collider2D& collider, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        // Names the probe in a failure message, since the expectation is shared by the whole list.
        SCOPED_TRACE(testing::Message() << p.at.x << ", " << p.at.y);
        EXPECT_EQ(collider.OverlapPoint(p.at), p.inside);
    }
}

using Collider2DTest = testing_support::BootedEngineTest;

TEST_F(Collider2DTest, BoxFollowsPositionScaleAndSpin) {
    GameObject& parent = Object();
    parent.transform().SetLocalScale({2, 1, 1});
    GameObject& o = Object(&parent);
    o.transform().SetPosition({10, 5, 3});
    BoxCollider2D& box = o.AddComponent<BoxCollider2D>();
    box.size = {2, 1};  // 4 x 1 in the world once the parent's scale applies
    ExpectOverlaps(box, {{{10, 5}, true}, {{11.9f, 5.4f}, true}, {{12.1f, 5}, false}, {{10, 5.6f}, false}});

    // A quarter turn stands it up: 1 wide, 4 tall.
    parent.transform().SetLocalScale({1, 1, 1});
    o.transform().SetLocalScale({2, 1, 1});
    // Set again because the parent's new scale moved the child: its local x of 5 now means world x
    // 5, not 10.
    o.transform().SetPosition({10, 5, 3});
    o.transform().SetEulerAngles({0, 0, 90});
    ExpectOverlaps(box, {{{10, 6.9f}, true}, {{10.4f, 3.1f}, true}, {{11.9f, 5}, false}, {{10.6f, 5}, false}});
}

TEST_F(Collider2DTest, OffsetIsScaledAndTurnedWithTheObject) {
    GameObject& o = Object();
    o.transform().SetLocalScale({2, 2, 1});
    o.transform().SetEulerAngles({0, 0, 90});
    BoxCollider2D& box = o.AddComponent<BoxCollider2D>();
    box.offset = {1, 0};  // two units out along the object's x, which now points up
    EXPECT_TRUE(ApproxEqual(Vector3{box.worldCenter()}, {0, 2, 0}));
    // The last probe is where the centre would be if the offset were scaled but not turned.
    ExpectOverlaps(box, {{{0, 2.9f}, true}, {{0, 0.9f}, false}, {{2, 0}, false}});
}

TEST_F(Collider2DTest, CircleTakesTheLargerScale) {
    GameObject& o = Object();
    o.transform().SetPosition({1, 1, 0});
    o.transform().SetLocalScale({1, -3, 1});
    CircleCollider2D& circle = o.AddComponent<CircleCollider2D>();
    circle.radius = 0.5f;
    // The larger scale counts by magnitude: 0.5 x 3 gives a radius of 1.5. The probe at (2.1, 2.1)
    // is about 1.56 from the centre, inside the bounding square but outside the circle.
    ExpectOverlaps(circle, {{{2.4f, 1}, true}, {{1, -0.4f}, true}, {{2.1f, 2.1f}, false}, {{1, 2.6f}, false}});
}

}  // namespace
}  // namespace engine
