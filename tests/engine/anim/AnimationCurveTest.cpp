#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

TEST(AnimationCurveTest, HermiteUsesOutTangentThenInTangentScaledBySegmentLength) {
    // The unused tangents (first key's in, last key's out) are wild so reading the wrong one shows.
    const AnimationCurve curve{{0, 0, 100, 2}, {2, 4, -1, -100}};
    // Worked by hand from the Hermite basis on a segment of length 2.
    EXPECT_NEAR(curve.Evaluate(1.0f), 2.75f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 1.28125f, 1e-6f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 4.0f);
}

TEST(AnimationCurveTest, HoldsEndValuesOutsideTheKeys) {
    const AnimationCurve curve{{1, 3, 0, 7}, {2, 5, 7, 0}};
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float t;
        float expected;
    } cases[] = {{-10, 3}, {1, 3}, {-inf, 3}, {2, 5}, {100, 5}, {inf, 5},
                 {std::numeric_limits<float>::quiet_NaN(), 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(curve.Evaluate(c.t), c.expected);
    }
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);
    const AnimationCurve single{{3, 7, 5, 5}};
    const AnimationCurve constant = AnimationCurve::Constant(-2);
    for (float t : {-1.0f, 0.0f, 3.0f, 9.0f}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(single.Evaluate(t), 7.0f);
        EXPECT_EQ(constant.Evaluate(t), -2.0f);
    }
}

TEST(AnimationCurveTest, SortsKeysGivenOutOfOrder) {
    const AnimationCurve curve(std::vector<Keyframe>{{2, 20}, {0, 0}, {1, 10}});
    ASSERT_EQ(curve.keys.size(), 3u);
    EXPECT_EQ(curve.keys[0].time, 0.0f);
    EXPECT_EQ(curve.keys[2].time, 2.0f);
    // Flat tangents put each segment's midpoint halfway between its keys.
    EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 15.0f, 1e-5f);
}

TEST(AnimationCurveTest, KeysSharingATimeMakeAStep) {
    AnimationCurve curve{{0, 0}, {1, 5}, {1, 7}, {2, 7}};
    EXPECT_NEAR(curve.Evaluate(0.5f), 2.5f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.999f), 5.0f, 1e-3f);
    EXPECT_EQ(curve.Evaluate(1.0f), 7.0f);
    const AnimationCurve startsWithStep{{0, 1}, {0, 3}, {1, 3}};
    EXPECT_EQ(startsWithStep.Evaluate(-1.0f), 1.0f);
    EXPECT_EQ(startsWithStep.Evaluate(0.0f), 3.0f);

    // Authored order among equal times must survive sorting a long, shuffled list too.
    std::vector<Keyframe> shuffled;
    for (int i = 0; i < 24; ++i) shuffled.push_back({static_cast<float>(i * 7 % 24), 0});
    shuffled.push_back({12, -1});  // the key at 12 authored last
    EXPECT_EQ(AnimationCurve(shuffled).Evaluate(12.0f), -1.0f);

    // A key added at an existing time goes after it, so it takes over from that time.
    curve.AddKey({2, 9});
    curve.AddKey({-1, 4});
    ASSERT_EQ(curve.keys.size(), 6u);
    EXPECT_EQ(curve.keys.front().value, 4.0f);
    EXPECT_EQ(curve.keys.back().value, 9.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 9.0f);
    EXPECT_NEAR(curve.Evaluate(-0.5f), 2.0f, 1e-6f);
}

TEST(AnimationCurveTest, FindsTheRightSegmentAmongManyKeys) {
    // Distinct values per key, so any off-by-one in the segment search gives a wrong answer.
    std::vector<Keyframe> keyframes;
    for (int i = 0; i < 64; ++i) keyframes.push_back({static_cast<float>(i), static_cast<float>(i * i)});
    const AnimationCurve curve(keyframes);
    for (int i = 0; i < 63; ++i) {
        SCOPED_TRACE(i);
        const float t = static_cast<float>(i);
        EXPECT_EQ(curve.Evaluate(t), t * t);
        EXPECT_NEAR(curve.Evaluate(t + 0.5f), (t * t + (t + 1) * (t + 1)) / 2, 1e-3f);
    }
}

TEST(AnimationCurveTest, LinearIsAStraightLine) {
    const AnimationCurve unit = AnimationCurve::Linear(0, 0, 1, 1);
    for (int i = 0; i <= 32; ++i) {
        const float t = i / 32.0f;
        EXPECT_NEAR(unit.Evaluate(t), t, 1e-6f) << t;
    }
    const AnimationCurve falling = AnimationCurve::Linear(2, 10, 4, 6);
    EXPECT_NEAR(falling.Evaluate(2.5f), 9.0f, 1e-5f);
    EXPECT_NEAR(falling.Evaluate(3.0f), 8.0f, 1e-5f);
    // Both keys at one time: a step, not a NaN.
    const AnimationCurve step = AnimationCurve::Linear(1, 0, 1, 1);
    EXPECT_EQ(step.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 1.0f);
}

TEST(AnimationCurveTest, EaseInOutStartsAndStopsFlat) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(1, 2, 3, 6);
    EXPECT_NEAR(curve.Evaluate(2.0f), 4.0f, 1e-5f);
    // A quarter of the way in time covers only 5/32 of the distance, where a line would cover 1/4.
    EXPECT_NEAR(curve.Evaluate(1.5f), 2 + 4 * 0.15625f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(2.5f), 6 - 4 * 0.15625f, 1e-5f);
    // Flat ends: a tiny step in time moves the value far less than the step.
    EXPECT_LT(curve.Evaluate(1.001f) - 2, 1e-4f);
    EXPECT_LT(6 - curve.Evaluate(2.999f), 1e-4f);
}

}  // namespace
}  // namespace engine
