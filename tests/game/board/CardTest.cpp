#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/board/TextVerticalAlignment.h"
#include "support/BoardTestHelpers.h"

using engine::ApproxEqual;
using engine::Vector3;
using game::Card;
using game::TextVerticalAlignment;
using testing_support::BoardFixture;
using testing_support::Level;

namespace {

// A row CAT above a column DOG, dealt in order.
struct CardTest : ::testing::Test {
    BoardFixture f{Level({{"CAT", false, {0, 4}}, {"DOG", true, {0, -1}}})};
    void SetUp() override { f.DealFixed({u"CAT", u"DOG"}); }
};

TEST_F(CardTest, ParentCollectionDecidesTapAreaAndLetterAlignment) {
    struct Case {
        std::size_t from, to;
        std::size_t enabled;
        TextVerticalAlignment::Alignment alignment;
    };
    for (const Case& c : {Case{0, 1, 0, TextVerticalAlignment::Alignment::Top}, Case{1, 0, 1, TextVerticalAlignment::Alignment::Middle}}) {
        Card& card = f.card(c.from, 1);
        auto* alignment = card.letter->GetComponent<TextVerticalAlignment>();
        // Dealt with the layout of its own collection.
        EXPECT_TRUE(card.colliders[1 - c.enabled]->enabled());
        EXPECT_FALSE(card.colliders[c.enabled]->enabled());
        card.SetParentColelction(f.collection(c.to));
        EXPECT_EQ(card.GetParentCollection(), &f.collection(c.to));
        EXPECT_TRUE(card.colliders[c.enabled]->enabled());
        EXPECT_FALSE(card.colliders[1 - c.enabled]->enabled());
        EXPECT_EQ(alignment->alignment, c.alignment);
        const Vector3 expected = c.alignment == TextVerticalAlignment::Alignment::Top ? alignment->topPosition : alignment->middlePosition;
        EXPECT_EQ(card.letter->transform().localPosition(), expected);
    }
    // The top of a column card is the part its lower neighbour leaves showing.
    EXPECT_GT(f.card(0, 1).letter->GetComponent<TextVerticalAlignment>()->topPosition.y, 0);
}

TEST_F(CardTest, TapRaisesTheCardIndexZeroAndPositionUnlessSettingsAreOpen) {
    Card& card = f.card(0, 2);
    int taps = 0;
    card.OnCardClick.AddListener([&](Card& tapped, int32_t index, Vector3 position) {
        ++taps;
        EXPECT_EQ(&tapped, &card);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(position, card.transform().position());
    });
    f.settingsScreen->Show(true);
    f.Tap(card);
    EXPECT_EQ(taps, 0);
    f.settingsScreen->Hide(true);
    f.Tap(card);
    EXPECT_EQ(taps, 1);
}

TEST_F(CardTest, PulseRepeatsFromWhereItLeftAndStopReturnsToRestInSixFrames) {
    Card& card = f.card(0, 0);
    ASSERT_FLOAT_EQ(card.originalScale, 0.7f);  // taken from the dealt scale when it became active
    const float to = card.targetScale;
    card.PlayAnimation();
    f.Frames(29);
    const float left = 0.7f + (to - 0.7f) * 29 / 30.0f;
    EXPECT_NEAR(card.transform().localScale().x, left, 1e-5);
    f.Frames(1);  // the cycle ends and the next starts where this one left the card
    EXPECT_NEAR(card.transform().localScale().x, left, 1e-5);
    f.Frames(1);
    EXPECT_NEAR(card.transform().localScale().x, left + (to - left) / 30, 1e-5);

    card.StopAnimation();
    EXPECT_FALSE(card.c_cardScale);
    f.Frames(5);
    EXPECT_GT(card.transform().localScale().x, 0.7f);
    f.Frames(1);
    EXPECT_EQ(card.transform().localScale(), Vector3(0.7f, 0.7f, 0.7f));
    f.Frames(40);
    EXPECT_EQ(card.transform().localScale(), Vector3(0.7f, 0.7f, 0.7f));  // the pulse is over for good

    card.PlayAnimation();  // a fresh pulse, since the stop cleared the handle
    f.Frames(10);
    EXPECT_GT(card.transform().localScale().x, 0.72f);

    // Stopping a card that is not pulsing still runs the return and lands exactly at rest.
    Card& idle = f.card(0, 1);
    idle.transform().SetLocalScale({1, 1, 1});
    idle.StopAnimation();
    f.Frames(3);
    EXPECT_NEAR(idle.transform().localScale().x, 0.85f, 1e-5);
    f.Frames(3);
    EXPECT_EQ(idle.transform().localScale(), Vector3(0.7f, 0.7f, 0.7f));
}

// A pulse of no time ends each cycle as it starts: it waits a frame before the next rather than
// spinning inside the frame, and a stop still brings the card to rest.
TEST_F(CardTest, PulseOfNoTimeStepsOncePerFrameUntilStopped) {
    Card& card = f.card(0, 0);
    card.scalingDuration = 0;
    card.transform().SetLocalScale({0.75f, 0.75f, 0.75f});
    card.PlayAnimation();
    f.Frames(3);
    EXPECT_TRUE(card.c_cardScale);
    EXPECT_EQ(card.transform().localScale(), Vector3(0.75f, 0.75f, 0.75f));
    card.StopAnimation();
    f.Frames(6);
    EXPECT_EQ(card.transform().localScale(), Vector3(0.7f, 0.7f, 0.7f));
}

TEST_F(CardTest, PopUpPlaysItsEffectAndKeepsTheLastScaleItSet) {
    Card& card = f.card(0, 0);
    card.PlayPopUpAnimation();
    EXPECT_EQ(card.poffEffect->playCount(), 1);
    f.Frames(12);
    const float last = 0.7f + (card.targetScale - 0.7f) * 11 / 12.0f;
    EXPECT_NEAR(card.transform().localScale().x, last, 1e-5);
    f.Frames(5);
    EXPECT_NEAR(card.transform().localScale().x, last, 1e-5);
}

TEST_F(CardTest, SolutionMarkerSlidesInAndShrinksAwayKeepingItsLetter) {
    for (bool horizontal : {true, false}) {
        Card& card = f.card(horizontal ? 0 : 1, 0);
        auto& marker = horizontal ? card.solutionHTransform : card.solutionVTransform;
        auto& group = horizontal ? card.solutionHCanvasGroup : card.solutionVCanvasGroup;
        auto& label = horizontal ? card.solutionHLetter : card.solutionVLetter;
        const Vector3 from = horizontal ? card.solutionHOriginalPos : card.solutionVOriginalPos;
        const Vector3 to = horizontal ? card.solutionHTargetPos : card.solutionVTargetPos;
        const Vector3 shown = horizontal ? Vector3(1.0846f, 1, 1) : Vector3(-1, 1, 1);
        auto* sprite = marker->GetComponent<engine::SpriteRenderer>();

        card.ShowSolution(u'Q', horizontal);
        EXPECT_EQ(card.solutionHEnabled, horizontal);
        EXPECT_EQ(label->text, "Q");
        EXPECT_EQ(marker->transform().localScale(), shown);
        EXPECT_EQ(marker->transform().localPosition(), from);
        EXPECT_EQ(sprite->color.a, 0);
        f.Frames(21);  // half of 0.7 s
        EXPECT_NEAR(group->alpha, 0.5f, 1e-5);
        EXPECT_NEAR(sprite->color.a, 0.5f, 1e-5);
        EXPECT_TRUE(ApproxEqual(marker->transform().localPosition(), from + (to - from) * 0.5f));
        f.Frames(21);
        EXPECT_EQ(sprite->color, engine::Color::white());
        EXPECT_NEAR(group->alpha, 41 / 42.0f, 1e-5);  // the closing sets only the sprite's colour

        card.HideSolution();
        f.Frames(6);
        EXPECT_TRUE(ApproxEqual(marker->transform().localScale(), shown * 0.5f));
        f.Frames(6);
        EXPECT_EQ(marker->transform().localScale(), Vector3(0, 0, 0));
        EXPECT_EQ(label->text, "Q");
    }
}

TEST_F(CardTest, HideWithoutAShowRunsTheVerticalHideFromTheShowScale) {
    Card& card = f.card(0, 2);
    card.HideSolution();
    EXPECT_EQ(card.solutionVTransform->transform().localScale(), Vector3(-1, 1, 1));
    EXPECT_EQ(card.solutionHTransform->transform().localScale(), Vector3(0, 0, 0));
    f.Frames(12);
    EXPECT_EQ(card.solutionVTransform->transform().localScale(), Vector3(0, 0, 0));
}

}  // namespace
