#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/spline/BezierSpline.h"
#include "support/TestEngine.h"

using engine::Vector3;
using testing_support::TestEngine;

namespace {

// Two segments along x, each a straight line with its handles at thirds, so t maps to x
// linearly (0 to 6), under an object moved to (10, 0, 0) and turned a quarter about y.
class BezierSplineTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Boot();
        auto& o = t->activeScene().CreateObject("path");
        o.transform().SetPosition({10, 0, 0});
        o.transform().SetEulerAngles({0, 90, 0});
        spline = &o.AddComponent<engine::BezierSpline>();
        spline->points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
    }
    // Local +x turned a quarter about y is world -z.
    Vector3 World(float x) const { return {10, 0, -x}; }

    TestEngine t;
    engine::BezierSpline* spline = nullptr;
};

TEST_F(BezierSplineTest, PointsRunOverBothSegmentsInWorldSpaceAndClampAtTheEnds) {
    struct Case {
        float t, x;
    } cases[] = {{0, 0}, {0.25f, 1.5f}, {0.5f, 3}, {0.75f, 4.5f}, {1, 6}, {-3, 0}, {7, 6}, {NAN, 0}};
    for (const Case& c : cases) EXPECT_TRUE(engine::ApproxEqual(spline->GetPoint(c.t), World(c.x))) << "t = " << c.t;
}

TEST_F(BezierSplineTest, DirectionIsUnitAndContinuousAcrossTheSegmentBoundary) {
    for (float at : {0.0f, 0.4999f, 0.5f, 0.5001f, 1.0f}) {
        const Vector3 d = spline->GetDirection(at);
        EXPECT_NEAR(d.Magnitude(), 1.0f, 1e-5f) << at;
        EXPECT_TRUE(engine::ApproxEqual(d, {0, 0, -1})) << at;
    }
}

TEST_F(BezierSplineTest, ScaleMovesPointsButDirectionStaysUnit) {
    spline->transform().SetLocalScale({3, 3, 3});
    spline->points = {{0, 0, 0}, {0, 1, 0}, {1, 2, 0}, {2, 2, 0}};
    EXPECT_TRUE(engine::ApproxEqual(spline->GetPoint(1), {10, 6, -6}));
    for (float at : {0.0f, 0.3f, 1.0f}) EXPECT_NEAR(spline->GetDirection(at).Magnitude(), 1.0f, 1e-5f) << at;
}

TEST_F(BezierSplineTest, AHandleOnItsPointStillGivesTheDirectionItLeavesBy) {
    spline->points = {{0, 0, 0}, {0, 0, 0}, {0, 2, 0}, {0, 3, 0}};
    // Local +y stays world +y under a turn about y.
    EXPECT_TRUE(engine::ApproxEqual(spline->GetDirection(0), {0, 1, 0}));
    spline->points = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    EXPECT_TRUE(engine::ApproxEqual(spline->GetDirection(0.5f), spline->transform().forward())) << "no length at all";
}

TEST_F(BezierSplineTest, ALoopEndsWhereItStartsWhateverItsLastPointSays) {
    spline->points = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {2, -1, 0}, {1, -1, 0}, {99, 99, 99}};
    spline->loop = true;
    EXPECT_TRUE(engine::ApproxEqual(spline->GetPoint(1), spline->GetPoint(0)));
    // Just before the join the path comes back towards the start.
    EXPECT_LT(Vector3::Distance(spline->GetPoint(0.999f), spline->GetPoint(0)), 0.01f);
    // The last listed point matters again once the loop is open.
    spline->loop = false;
    EXPECT_TRUE(engine::ApproxEqual(spline->GetPoint(1), spline->transform().TransformPoint({99, 99, 99})));
}

TEST_F(BezierSplineTest, SamplesRunFromStartToEndAndKeepTheirStorage) {
    std::vector<Vector3> out;
    spline->Sample(out, 4);
    ASSERT_EQ(out.size(), 9u);  // two segments of four steps, both ends
    EXPECT_TRUE(engine::ApproxEqual(out.front(), World(0)));
    EXPECT_TRUE(engine::ApproxEqual(out[4], World(3)));
    EXPECT_TRUE(engine::ApproxEqual(out.back(), World(6)));
    const Vector3* storage = out.data();
    spline->Sample(out, 4);
    EXPECT_EQ(out.data(), storage);
}

TEST_F(BezierSplineTest, FewerThanFourPointsStandStill) {
    spline->points = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_TRUE(engine::ApproxEqual(spline->GetPoint(0.7f), spline->transform().TransformPoint({1, 2, 3})));
    EXPECT_EQ(spline->segmentCount(), 0);
    spline->points.clear();
    EXPECT_TRUE(engine::ApproxEqual(spline->GetPoint(0.7f), spline->transform().position()));
}

}  // namespace
