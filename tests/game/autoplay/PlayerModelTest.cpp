// The simulated player's choices: seeded, harder on larger boards and for the less skilled, a hint
// only when stuck and able to pay, and a stop that grows likelier with hours played and with wrong
// swaps. Then one such player at the real game: wrong swaps made, a hint bought, the levels won.
#include <gtest/gtest.h>

#include "game/autoplay/HumanPlayer.h"
#include "game/autoplay/PlayerModel.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

using game::PlayerModel;
using game::PlayerTraits;

// The share of `trials` fresh players of `traits` who stop after one level, seeded apart.
double StopShare(const PlayerTraits& traits, double hoursPlayed, int32_t wrongSwaps, int trials = 4000) {
    int stops = 0;
    for (int i = 0; i < trials; ++i) {
        PlayerModel model(game::MixSeed(5, static_cast<uint64_t>(i)), traits);
        model.secondsPlayed = hoursPlayed * 3600;
        stops += model.AfterLevel(5, wrongSwaps) == PlayerModel::Next::Stop;
    }
    return static_cast<double>(stops) / trials;
}

TEST(PlayerModel, TheSameSeedMakesTheSamePlayer) {
    PlayerModel a(42), b(42), c(43);
    EXPECT_EQ(a.traits().secondsPerTap, b.traits().secondsPerTap);
    EXPECT_NE(a.traits().secondsPerTap, c.traits().secondsPerTap);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(a.ThinkSeconds(9, 4), b.ThinkSeconds(9, 4));
        ASSERT_EQ(a.MakesMistake(9), b.MakesMistake(9));
        ASSERT_EQ(a.BreakSeconds(), b.BreakSeconds());
    }
}

TEST(PlayerModel, MistakesGrowWithTheBoardAndShrinkWithSkill) {
    PlayerTraits novice, expert;
    novice.skill = 0.1;
    expert.skill = 0.9;
    const PlayerModel n(1, novice), e(1, expert);
    EXPECT_GT(n.MistakeChance(14), n.MistakeChance(6));
    EXPECT_GT(n.MistakeChance(8), e.MistakeChance(8));
    EXPECT_LE(n.MistakeChance(200), 0.75);  // even a huge board leaves most swaps right
}

TEST(PlayerModel, AHintWhenStuckAndTheCoinsAllow) {
    PlayerTraits traits;
    traits.wrongBeforeHint = 3;
    const PlayerModel model(1, traits);
    struct Case {
        int32_t wrongInARow, balance;
        bool wants;
    };
    for (const Case& c : {Case{3, 1, true}, Case{5, 4, true}, Case{2, 9, false}, Case{3, 0, false}})
        EXPECT_EQ(model.WantsHint(c.wrongInARow, c.balance, 1), c.wants) << c.wrongInARow << " wrong, " << c.balance << " coins";
}

TEST(PlayerModel, StoppingGrowsLikelierWithHoursAndWrongSwaps) {
    const PlayerTraits traits;
    const double fresh = StopShare(traits, 0, 0);
    EXPECT_GT(fresh, 0.0);
    EXPECT_GT(StopShare(traits, 5, 0), fresh * 2);
    EXPECT_GT(StopShare(traits, 0, 8), fresh * 2);
    PlayerModel last(1, traits);
    EXPECT_EQ(last.AfterLevel(PlayerModel::kLastLevel, 0), PlayerModel::Next::Stop);
}

TEST(PlayerModel, ASittingEndsOnceItsTimeIsUp) {
    PlayerTraits traits;
    traits.patience = 3;  // rarely stops for good, so the sitting's end shows
    PlayerModel model(3, traits);
    model.sittingSeconds = 0;
    EXPECT_EQ(model.AfterLevel(2, 0), PlayerModel::Next::Play);
    model.sittingSeconds = 1e7;
    EXPECT_EQ(model.AfterLevel(3, 0), PlayerModel::Next::EndSitting);
}

TEST(HumanPlayer, AClumsyPlayerSwapsWronglyPaysForAHintAndStillWins) {
    const auto content = ShippedContent();
    GameHarness h(content, {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 5}, {"LEVEL_INDEX", content.scenes.firstLevelIndex + 3},
                            {"Cash", 40}});
    h.engine->random().Seed(7);
    h.Boot();
    PlayerTraits traits;
    traits.skill = 0.05;
    traits.patience = 1e6;  // never gives up, so the test sees the levels through
    traits.sittingMinutes = 1e6;
    traits.wrongBeforeHint = 2;
    PlayerModel model(9, traits);
    game::HumanPlayer player(*h.engine, model);
    for (int frame = 0; frame < 60 * 60 * 20 && player.levelsDone() < 3 && !player.stuck(); ++frame) {
        player.Act();
        ASSERT_EQ(player.wish(), game::HumanPlayer::Wish::Play);
        h.Frames(1);
    }
    ASSERT_FALSE(player.stuck());
    EXPECT_EQ(player.levelsDone(), 3);
    EXPECT_GT(player.wrongSwaps(), 3);
    EXPECT_GT(player.hintsBought(), 0);
    EXPECT_EQ(h.levels().GetCurLevel(), 7);  // levels 5 and 6 passed through their rooms; 7 is under way
}

}  // namespace
