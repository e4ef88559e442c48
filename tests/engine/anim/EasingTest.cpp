/*
 * Checks EvaluateEasing, which maps a time and a motion type to an eased value, against
 * hand-worked numbers and against properties of the curves' shapes. ExpectEasings runs tables of
 * type, time and expected value; the other tests probe end points, the join at the middle,
 * overshoot, odd and negative powers, a user-given curve and unknown types. Parameters travel in
 * one struct with a separate section for each configurable family, so a test sets the section its
 * type reads and leaves the rest at their defaults.
 */
#include "engine/anim/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr float kBounceD = 2.75f;

struct EasingCase {
    MotionType type;
    float t;
    float expected;
};

// Values worked by hand from the equations with the default parameters (power 2, period 0.5).
template <std::size_t n>
void ExpectEasings(const EasingCase (&cases)[n], const EasingEquationsParameters& parameters) {
    for (const auto& c : cases) {
        // Adds the type and time to a failure message, since the assertion line is the same for
        // the whole table.
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " t " << c.t);
        EXPECT_NEAR(EvaluateEasing(c.t, c.type, parameters), c.expected, 1e-5f);
    }
}

TEST(EasingTest, DefaultParametersGiveKnownValues) {
    const EasingEquationsParameters defaults;
    // Two rows worked through: EaseInOut at 0.25 with power 2 is (2 * 0.25)^2 / 2 = 0.125.
    // EaseInOutBounce at 0.25 is half of EaseInBounce at 0.5; there the outward bounce is 0.75 +
    // (1.375 - 1.5)^2 = 0.765625, so the result is (1 - 0.765625) / 2 = 0.1171875. Linear at 1.7
    // shows that time is not clamped to 1.
    const EasingCase cases[] = {
        {MotionType::Linear, 0.3f, 0.3f},
        {MotionType::Linear, 1.7f, 1.7f},
        {MotionType::EaseIn, 0.5f, 0.25f},
        {MotionType::EaseIn, 0.3f, 0.09f},
        {MotionType::EaseOut, 0.5f, 0.75f},
        {MotionType::EaseOut, 0.1f, 0.19f},
        {MotionType::EaseInOut, 0.25f, 0.125f},
        {MotionType::EaseInOut, 0.5f, 0.5f},
        {MotionType::EaseInOut, 0.75f, 0.875f},
        {MotionType::EaseInElastic, 0.75f, -0.17677670f},
        {MotionType::EaseOutElastic, 0.25f, 1.17677670f},
        {MotionType::EaseInOutElastic, 0.25f, 0.015625f},
        {MotionType::EaseInOutElastic, 0.5f, 0.5f},
        {MotionType::EaseInOutElastic, 0.75f, 0.984375f},
        // The bottoms of the three rebounds.
        {MotionType::EaseOutBounce, 1.5f / kBounceD, 0.75f},
        {MotionType::EaseOutBounce, 2.25f / kBounceD, 0.9375f},
        {MotionType::EaseOutBounce, 2.625f / kBounceD, 0.984375f},
        {MotionType::EaseOutBounce, 0.5f / kBounceD, 0.25f},
        {MotionType::EaseInBounce, 1 - 1.5f / kBounceD, 0.25f},
        {MotionType::EaseInOutBounce, 0.25f, 0.1171875f},
        {MotionType::EaseInOutBounce, 0.5f, 0.5f},
        {MotionType::EaseInOutBounce, 0.75f, 0.8828125f},
        {MotionType::Custom, 0.3f, 0.3f},
    };
    ExpectEasings(cases, defaults);
}

TEST(EasingTest, EachTypeReadsItsOwnParameters) {
    EasingEquationsParameters p;
    // All powers and elasticities differ, so a type reading another's section misses its expected
    // value: EaseIn at 0.5 gives 0.5^3 = 0.125, but would give 0.0625 with EaseOut's power.
    p.EaseIn.EasingPower = 3;
    p.EaseOut.EasingPower = 4;
    p.EaseInOut.EasingPower = 5;
    p.EaseInElastic.ElasticityPower = 0.7f;     // period 0.3
    p.EaseOutElastic.ElasticityPower = 0.6f;    // period 0.4
    p.EaseInOutElastic.ElasticityPower = 0.8f;  // period 0.2
    // Elastic samples sit on a crest of the wave for their own period only.
    const EasingCase cases[] = {
        {MotionType::EaseIn, 0.5f, 0.125f},
        {MotionType::EaseOut, 0.5f, 0.9375f},
        {MotionType::EaseInOut, 0.25f, 0.015625f},
        {MotionType::EaseInOut, 0.75f, 0.984375f},
        {MotionType::EaseInElastic, 0.85f, -0.35355339f},
        {MotionType::EaseOutElastic, 0.2f, 1.25f},
        {MotionType::EaseInOutElastic, 0.55f, 1.25f},
    };
    ExpectEasings(cases, p);
}

TEST(EasingTest, PowersAreWholeNumbers) {
    EasingEquationsParameters p;
    p.EaseIn.EasingPower = 3;
    // A negative time keeps its sign under an odd power: (-0.5)^3 = -0.125.
    EXPECT_FLOAT_EQ(EvaluateEasing(-0.5f, MotionType::EaseIn, p), -0.125f);
    p.EaseIn.EasingPower = 0;
    EXPECT_FLOAT_EQ(EvaluateEasing(0.3f, MotionType::EaseIn, p), 1.0f);
    // A negative power means a reciprocal: 1 / 0.5^2 = 4.
    p.EaseIn.EasingPower = -2;
    EXPECT_FLOAT_EQ(EvaluateEasing(0.5f, MotionType::EaseIn, p), 4.0f);

    // An odd power of (t - 1) is negative before t = 1; the absolute value keeps it easing out.
    p.EaseOut.EasingPower = 3;
    // At t = 0 the cube is -1, so without the absolute value the result would be 2 instead of 0.
    // The sample at 1.5 lies past the end, where the curve comes back down to 1 - 0.125 = 0.875.
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f, 1.5f}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(EvaluateEasing(t, MotionType::EaseOut, p), 1 - std::fabs(std::pow(t - 1, 3.0f)), 1e-6f);
    }
}

TEST(EasingTest, EaseInOutMeetsAtTheMiddle) {
    // Both even and odd powers are tried because the second half raises a negative base, whose
    // sign depends on the parity.
    for (int power : {2, 3, 4, 7}) {
        SCOPED_TRACE(power);
        EasingEquationsParameters p;
        p.EaseInOut.EasingPower = power;
        const float middle = EvaluateEasing(0.5f, MotionType::EaseInOut, p);
        EXPECT_FLOAT_EQ(middle, 0.5f);
        // The slope at the middle equals the power, so at power 7 a time step of 0.0001 moves the
        // value by about 0.0007, still inside the tolerance; a jump between the halves would not
        // be.
        EXPECT_NEAR(EvaluateEasing(0.4999f, MotionType::EaseInOut, p), middle, 1e-3f);
        EXPECT_NEAR(EvaluateEasing(0.5001f, MotionType::EaseInOut, p), middle, 1e-3f);
        EXPECT_FLOAT_EQ(EvaluateEasing(0.0f, MotionType::EaseInOut, p), 0.0f);
        EXPECT_FLOAT_EQ(EvaluateEasing(1.0f, MotionType::EaseInOut, p), 1.0f);
    }
}

TEST(EasingTest, ElasticEndsExactlyAtZeroAndOne) {
    for (MotionType type : {MotionType::EaseInElastic, MotionType::EaseOutElastic, MotionType::EaseInOutElastic}) {
        for (float elasticity : {0.5f, 0.1f, 0.9f}) {
            SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type) << " elasticity " << elasticity);
            EasingEquationsParameters p;
            // All three sections get the same value, so the loop need not know which one the
            // current type reads.
            p.EaseInElastic.ElasticityPower = p.EaseOutElastic.ElasticityPower =
                p.EaseInOutElastic.ElasticityPower = elasticity;
            // The comparison is exact on purpose: the wave's envelope only shrinks to 2^-10, about
            // 0.001, at its quiet end, so the formula alone would not reach the end value.
            EXPECT_EQ(EvaluateEasing(0.0f, type, p), 0.0f);
            EXPECT_EQ(EvaluateEasing(1.0f, type, p), 1.0f);
        }
    }
}

TEST(EasingTest, ElasticAndBounceLeaveTheUnitRange) {
    const EasingEquationsParameters defaults;
    float highestOut = 0;
    float lowestIn = 0;
    float lowestBounceIn = 0;
    // The end points are left out, so the extremes found come from inside the motion. The grid
    // includes t = 0.25 and 0.75, where the elastic types reach about 1.177 and -0.177.
    for (int i = 1; i < 100; ++i) {
        const float t = i / 100.0f;
        highestOut = std::fmax(highestOut, EvaluateEasing(t, MotionType::EaseOutElastic, defaults));
        lowestIn = std::fmin(lowestIn, EvaluateEasing(t, MotionType::EaseInElastic, defaults));
        lowestBounceIn = std::fmin(lowestBounceIn, EvaluateEasing(t, MotionType::EaseInBounce, defaults));
    }
    EXPECT_GT(highestOut, 1.1f);
    EXPECT_LT(lowestIn, -0.1f);
    // Bounces touch the ends but never pass them.
    EXPECT_GE(lowestBounceIn, -1e-6f);
}

TEST(EasingTest, BouncesStartAtZeroAndLandOnOne) {
    const EasingEquationsParameters defaults;
    for (MotionType type : {MotionType::EaseInBounce, MotionType::EaseOutBounce, MotionType::EaseInOutBounce}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Unlike the elastic ends these are compared with a tolerance, which leaves room for
        // rounding in the arcs' arithmetic.
        EXPECT_NEAR(EvaluateEasing(0.0f, type, defaults), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEasing(1.0f, type, defaults), 1.0f, 1e-6f);
    }
}

TEST(EasingTest, CustomFollowsTheCurve) {
    EasingEquationsParameters p;
    // The middle key lies above 1, so the checks also show that curve values are passed on without
    // clamping.
    p.Custom.Curve = AnimationCurve{{0, 0}, {0.5f, 1.5f}, {1, 1}};
    EXPECT_FLOAT_EQ(EvaluateEasing(0.5f, MotionType::Custom, p), 1.5f);
    EXPECT_GT(EvaluateEasing(0.6f, MotionType::Custom, p), 1.0f);
    EXPECT_FLOAT_EQ(EvaluateEasing(1.0f, MotionType::Custom, p), 1.0f);
    // The curve holds its end values, so the custom easing does too.
    EXPECT_FLOAT_EQ(EvaluateEasing(3.0f, MotionType::Custom, p), 1.0f);
}

TEST(EasingTest, UnknownMotionTypeEasesToZero) {
    const EasingEquationsParameters defaults;
    // Falling back to Linear would return 0.7 here, so zero is a distinct result for numbers
    // outside the enum.
    for (int raw : {42, 11, -1}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(EvaluateEasing(0.7f, static_cast<MotionType>(raw), defaults), 0.0f);
    }
}

}  // namespace
}  // namespace engine
