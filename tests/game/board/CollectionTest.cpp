#include <gtest/gtest.h>

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "support/BoardTestHelpers.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Vector3;
using testing_support::BoardFixture;
using testing_support::Level;

namespace {

TEST(Collection, DealFliesEveryCardFromThePositionToItsSlot) {
    BoardFixture f(Level({{"ABC", false, {0, 3}}}));
    game::Collection& row = f.collection(0);
    row.startOffset = {-2, 0};
    row.cardsOffset = {1, 0};
    row.IntitializeCollection(3, u"BCA", u"ABC");

    ASSERT_EQ(row.cards.size(), 3u);
    EXPECT_EQ(row.GetCorrectWord(), u"ABC");
    EXPECT_EQ(row.GetCurrentWord(), u"BCA");
    const Vector3 slots[] = {{-1, 3, 0}, {0, 3, 0}, {1, 3, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        game::Card& card = *row.cards[i];
        EXPECT_EQ(card.GetParentCollection(), &row);
        EXPECT_EQ(card.transform().position(), Vector3(0, 3, 0));
        EXPECT_EQ(card.transform().localScale(), Vector3(0.7f, 0.7f, 0.7f));
        EXPECT_EQ(card.letter->text, std::string(1, "BCA"[i]));
        // Later cards draw over earlier ones: both orders rise by the slot + 1 over the template's 10 and 11.
        const auto i1 = static_cast<float>(i + 1);
        EXPECT_EQ(card.GetOrderLayers(), engine::Vector2(10 + i1, 11 + i1));
        EXPECT_EQ(card.letter->sortingOrder, 11 + static_cast<int>(i1));
    }
    // Home from the start, but no tap area until the card has landed on it.
    auto tappable = [](const game::Card& card) { return card.colliders[0]->enabled() || card.colliders[1]->enabled(); };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(row.cards[i]->GetCardPosition(), slots[i]);
        EXPECT_FALSE(tappable(*row.cards[i]));
    }
    f.Frames(15);
    EXPECT_TRUE(engine::ApproxEqual(row.cards[0]->transform().position(), {-0.5f, 3, 0}));
    f.Frames(14);
    EXPECT_NE(row.cards[2]->transform().position(), slots[2]);
    EXPECT_FALSE(tappable(*row.cards[2]));
    f.Frames(1);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(row.cards[i]->transform().position(), slots[i]);
        EXPECT_EQ(row.cards[i]->GetCardPosition(), slots[i]);
        EXPECT_TRUE(row.cards[i]->colliders[1]->enabled());  // a row's tap area
        EXPECT_FALSE(row.cards[i]->colliders[0]->enabled());
    }
    EXPECT_FALSE(row.IsCompleted());
}

TEST(Collection, TestMatchesTheTargetWordExactly) {
    struct Case {
        std::u16string dealt;
        bool solved;
    };
    for (const Case& c : {Case{u"CAT", true}, Case{u"TAC", false}, Case{u"cat", false}}) {
        BoardFixture f(Level({{"CAT", false, {0, 0}}}));
        f.DealFixed({c.dealt});
        game::Collection& row = f.collection(0);
        EXPECT_FALSE(row.IsCompleted());  // a deal that spells the word does not solve it
        row.OnCollectionCheck.Invoke();
        EXPECT_EQ(row.IsCompleted(), c.solved);
        EXPECT_EQ(row.incorrectWord, c.dealt);
        for (const auto& card : row.cards) {
            EXPECT_EQ(card->colliders[1]->enabled(), !c.solved);
            EXPECT_FALSE(card->colliders[0]->enabled());
        }
    }
}

TEST(Collection, SolvedWordWavesClosesOnTheLastCardAndCompletesOnce) {
    BoardFixture f(Level({{"WAVE", false, {0, 2}}}));
    game::Collection& row = f.collection(0);
    // Delays by place 0, 1/4, 2/4, 3/4; the last card waits least and still is the one that closes.
    row.waveAnimationEasing = AnimationCurve({Keyframe{0, 0.1f}, Keyframe{0.25f, 0.4f}, Keyframe{0.5f, 0.2f}, Keyframe{0.75f, 0.05f}});
    row.waveScalingCurve = AnimationCurve::Constant(1);  // a pulse shows as the jump to 0.8
    f.DealFixed({u"WAVE"});
    int popups = 0;
    f.board.textPopup->OnPopupText.AddListener([&](const std::u16string& text) {
        ++popups;
        EXPECT_EQ(text, u"WAVE");
    });

    // A swap within the word asks it twice in a row.
    row.OnCollectionCheck.Invoke();
    row.OnCollectionCheck.Invoke();
    auto pulsing = [&] {
        std::string marks;
        for (const auto& card : row.cards) marks += card->transform().localScale().x == 0.8f ? '1' : '0';
        return marks;
    };
    const std::pair<int, const char*> waves[] = {{2, "0000"}, {1, "0001"}, {3, "1001"}, {6, "1011"}, {12, "1111"}};
    for (const auto& [frames, marks] : waves) {
        f.Frames(frames);
        EXPECT_EQ(pulsing(), marks) << "at frame " << f.engine().clock().frameCount();
    }

    // The last card's pulse ends 0.3 s after it began, at frame 21; the closing flight takes 30.
    const Vector3 home = row.transform().position();
    f.Frames(21 + 29 - 24);
    EXPECT_NE(row.cards[0]->transform().position(), home);
    EXPECT_EQ(popups, 0);
    EXPECT_FALSE(row.collectionClosed);
    f.Frames(1);
    for (const auto& card : row.cards) EXPECT_EQ(card->transform().position(), home);
    EXPECT_TRUE(row.collectionClosed);
    f.Frames(60);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(f.Plays("collectionCompleted"), 1);
    EXPECT_EQ(row.confetieParticles->playCount(), 1);
    EXPECT_EQ(f.progress->currentCheckpoint, 1);
    // The pop heads for the target scale along its curve and sets no final value.
    EXPECT_NEAR(row.transform().localScale().x, 1 + (row.targetScale - 1) * 14 / 15.0f, 1e-5);
}

}  // namespace
