/*
 * Checks how the board's text popup moves, colours and scales its label from a request until the
 * label rests again. The fixture builds a one-word board and records the label's resting state
 * before a test starts. The tests then invoke the popup's event, step the board by frames and
 * compare the label with that record.
 */
#include <gtest/gtest.h>

#include "support/BoardTestHelpers.h"

using engine::AnimationCurve;
using engine::Color;
using engine::Vector3;
using testing_support::BoardFixture;
using testing_support::Level;

namespace {

void ExpectColorNear(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-6);
    EXPECT_NEAR(a.g, b.g, 1e-6);
    EXPECT_NEAR(a.b, b.b, 1e-6);
    EXPECT_NEAR(a.a, b.a, 1e-6);
}

struct TextPopupTest : ::testing::Test {
    // Members are initialised in declaration order, so the board must stay first: `popup` refers
    // into it and `label` into `popup`.
    BoardFixture f{Level({{"CAT", false, {0, 0}}})};
    game::TextPopup& popup = *f.board.textPopup;
    engine::WorldText& label = *popup.popupText;
    Vector3 restPos, restScale;
    Color restColor;

    void SetUp() override {
        // Must be set before the state is recorded below. It differs from the target in all four
        // channels, so a channel that stands still shows up.
        label.color = {0.2f, 0.4f, 0.6f, 0};
        popup.targetColor = {1, 0.5f, 0, 1};
        restPos = label.transform().localPosition();
        restScale = label.transform().localScale();
        restColor = label.color;
    }
    void ExpectAtRest() {
        EXPECT_EQ(label.transform().localPosition(), restPos);
        EXPECT_EQ(label.transform().localScale(), restScale);
        EXPECT_EQ(label.color, restColor);
    }
};

TEST_F(TextPopupTest, LabelHeadsForItsTargetsAndSnapsBackKeepingTheText) {
    popup.positionCurve = AnimationCurve::Constant(1.5f);  // half the way again beyond the target
    popup.colorCurve = AnimationCurve::Constant(1.5f);     // limited: exactly the target colour
    popup.scaleCurve = AnimationCurve::Linear(0, 0, 1, 1);
    popup.OnPopupText.Invoke(u"CAT");
    EXPECT_EQ(label.text, "CAT");
    EXPECT_TRUE(engine::ApproxEqual(label.transform().localPosition(), restPos + (popup.targetPosition - restPos) * 1.5f));
    ExpectColorNear(label.color, popup.targetColor);
    EXPECT_EQ(label.transform().localScale(), restScale);
    f.Frames(15);
    // A run lasts 30 frames, so 15 put the linear curve at 0.5. After 29 the scale is still off
    // rest, and the 30th snaps it back.
    EXPECT_TRUE(engine::ApproxEqual(label.transform().localScale(), restScale + (popup.targetScale - restScale) * 0.5f));
    f.Frames(14);
    EXPECT_NE(label.transform().localScale(), restScale);
    f.Frames(1);
    ExpectAtRest();
    EXPECT_EQ(label.text, "CAT");
}

TEST_F(TextPopupTest, TwoRequestsInOneFrameKeepTheSecondTextAndEndAtRest) {
    popup.OnPopupText.Invoke(u"CAT");
    popup.OnPopupText.Invoke(u"DOG");
    EXPECT_EQ(label.text, "DOG");
    f.Frames(10);
    EXPECT_NE(label.color, restColor);
    f.Frames(20);
    ExpectAtRest();
    EXPECT_EQ(label.text, "DOG");
}

}  // namespace
