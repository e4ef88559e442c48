#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraBlend.h"

namespace {

using engine::CameraBlendStyle;

struct StyleCase {
    const char* name;
    CameraBlendStyle style;
};

const engine::AnimationCurve kNoCustom;

float At(CameraBlendStyle style, float t) { return engine::EvaluateBlendCurve(style, t, kNoCustom); }

class BlendCurve : public testing::TestWithParam<StyleCase> {};

// Every eased style leaves exactly from the old view and arrives exactly on the new one, never
// turning back on the way.
TEST_P(BlendCurve, RunsFromZeroToOneWithoutTurningBack) {
    const CameraBlendStyle style = GetParam().style;
    EXPECT_FLOAT_EQ(At(style, 0), 0);
    EXPECT_FLOAT_EQ(At(style, 1), 1);
    float last = 0;
    for (int i = 1; i <= 200; ++i) {
        const float value = At(style, static_cast<float>(i) / 200);
        EXPECT_GE(value, last) << "at t = " << i / 200.0;
        last = value;
    }
    EXPECT_FLOAT_EQ(At(style, -0.5f), 0) << "t is held to [0, 1]";
    EXPECT_FLOAT_EQ(At(style, 1.5f), 1);
}

INSTANTIATE_TEST_SUITE_P(Styles, BlendCurve,
                         testing::Values(StyleCase{"EaseInOut", CameraBlendStyle::EaseInOut},
                                         StyleCase{"EaseIn", CameraBlendStyle::EaseIn},
                                         StyleCase{"EaseOut", CameraBlendStyle::EaseOut},
                                         StyleCase{"HardIn", CameraBlendStyle::HardIn},
                                         StyleCase{"HardOut", CameraBlendStyle::HardOut},
                                         StyleCase{"Linear", CameraBlendStyle::Linear}),
                         [](const testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

TEST(BlendCurve, ShapesReadAsTheirNames) {
    // A quarter of the way in: the slow starters lag linear, the hard one most; the slow
    // arrivers lead it, the hard one most.
    EXPECT_LT(At(CameraBlendStyle::HardIn, 0.25f), At(CameraBlendStyle::EaseIn, 0.25f));
    EXPECT_LT(At(CameraBlendStyle::EaseIn, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(At(CameraBlendStyle::Linear, 0.25f), 0.25f);
    EXPECT_GT(At(CameraBlendStyle::EaseOut, 0.25f), 0.25f);
    EXPECT_GT(At(CameraBlendStyle::HardOut, 0.25f), At(CameraBlendStyle::EaseOut, 0.25f));
    // Near the end the hard ones are the steeper: hard in arrives faster, hard out has settled more.
    const auto slopeAtEnd = [](CameraBlendStyle s) { return (At(s, 1) - At(s, 0.99f)) / 0.01f; };
    EXPECT_GT(slopeAtEnd(CameraBlendStyle::HardIn), slopeAtEnd(CameraBlendStyle::EaseIn));
    EXPECT_GT(At(CameraBlendStyle::HardOut, 0.75f), At(CameraBlendStyle::EaseOut, 0.75f));
    // Ease in and out: slow at both ends, symmetric about the middle.
    EXPECT_LT(At(CameraBlendStyle::EaseInOut, 0.25f), 0.25f);
    EXPECT_GT(At(CameraBlendStyle::EaseInOut, 0.75f), 0.75f);
    EXPECT_FLOAT_EQ(At(CameraBlendStyle::EaseInOut, 0.5f), 0.5f);
    EXPECT_NEAR(At(CameraBlendStyle::EaseInOut, 0.2f), 1 - At(CameraBlendStyle::EaseInOut, 0.8f), 1e-6);
}

TEST(BlendCurve, CutIsThereFromTheStart) {
    for (float t : {0.0f, 0.1f, 0.5f, 1.0f}) EXPECT_FLOAT_EQ(At(CameraBlendStyle::Cut, t), 1) << t;
}

TEST(BlendCurve, CustomReadsTheDesignersCurveAsItIs) {
    // A curve that overshoots and settles back.
    const engine::AnimationCurve overshoot{{0, 0}, {0.5f, 1.2f}, {1, 1}};
    EXPECT_FLOAT_EQ(engine::EvaluateBlendCurve(CameraBlendStyle::Custom, 0.5f, overshoot), 1.2f);
    EXPECT_FLOAT_EQ(engine::EvaluateBlendCurve(CameraBlendStyle::Custom, 1, overshoot), 1);
    EXPECT_FLOAT_EQ(engine::EvaluateBlendCurve(CameraBlendStyle::Custom, 2, overshoot), 1) << "t held to [0, 1]";
    EXPECT_FLOAT_EQ(engine::EvaluateBlendCurve(CameraBlendStyle::Linear, 0.5f, overshoot), 0.5f)
        << "only the custom style reads the curve";
}

}  // namespace
