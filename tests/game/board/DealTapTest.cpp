#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BoardTestHelpers.h"

using game::Card;
using testing_support::GameHarness;

namespace {

// The shipped game, headless, opened on the first word level of two rows of four letters or more
// and a column after them.
int TwoRowsAndAColumn(const game::GameContent& content) {
    const auto& levels = content.levels.levels;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const auto& w = levels[l].words;
        if (w.size() >= 3 && !w[0].vertical && !w[1].vertical && w[2].vertical && w[0].word.size() >= 4 && w[1].word.size() >= 3)
            return static_cast<int>(l);
    }
    return -1;
}

struct DealTap {
    // Frames after the one whose play tap dealt the cards, or, with `fromLanding`, after the frame
    // in which the deal's flights land (whose own tap is handled before they do).
    int frame;
    std::size_t collection, slot;
    bool fromLanding = false;
};

struct DealTapCase {
    std::string name;
    std::vector<DealTap> taps;
    int picks;  // taps that reach the swapper
};

void PrintTo(const DealTapCase& c, std::ostream* os) { *os << c.name; }

class TapsDuringTheDeal : public ::testing::TestWithParam<DealTapCase> {};

const DealTapCase kCases[] = {
    {"TwoRowsWithinAFifthOfASecond", {{6, 0, 1}, {12, 1, 2}}, 0},
    {"ARowAndAColumn", {{6, 2, 0}, {12, 0, 3}}, 0},
    {"OneCardTwice", {{4, 1, 0}, {9, 1, 0}}, 0},
    {"TheLastFrameOfTheFlight", {{0, 2, 1, true}}, 0},
    {"InFlightThenLandedIsOnePick", {{-5, 0, 0, true}, {1, 0, 0, true}}, 1},
};

TEST_P(TapsDuringTheDeal, LeaveEveryCardOnItsSlotAndTheLevelWinnable) {
    const DealTapCase& c = GetParam();
    const auto content = testing_support::ShippedContent();
    const int level = TwoRowsAndAColumn(content);
    ASSERT_GE(level, 0) << "no shipped level has two rows and a column";
    GameHarness h(content, testing_support::StoredAtWordLevel(content, level));
    h.engine->random().Seed(11);
    h.Boot();
    ASSERT_GT(h.FramesUntilLoaded(), 0);
    game::ShuffleManager* shuffler = testing_support::ActiveBoard(*h.engine);
    ASSERT_NE(shuffler, nullptr);
    int picks = 0;
    game::SwapingManager::instance->OnCardSelected.AddListener([&](Card&) { ++picks; });

    auto* play = shuffler->tapToPlayButton->gameObject().GetComponentInChildren<engine::Button>();
    for (int i = 0; i < 120 && shuffler->tapToPlayButton->shownAmount() < 1; ++i) h.Frames(1);
    testing_support::QueueUiTap(*h.engine, play->gameObject());
    h.Frames(1);
    ASSERT_TRUE(shuffler->GetGameState());

    const int landing = static_cast<int>(shuffler->collections.at(0)->cardIntroDuration * 60 + 0.5f);
    int frame = 0;
    for (const DealTap& tap : c.taps) {
        const int at = tap.frame + (tap.fromLanding ? landing : 0);
        ASSERT_GT(at, frame);
        h.Frames(at - frame - 1);
        testing_support::QueueWorldTap(*h.engine, shuffler->collections.at(tap.collection)->cards.at(tap.slot)->transform().position());
        h.Frames(1);
        frame = at;
    }
    EXPECT_EQ(picks, c.picks);
    game::SwapingManager& swapper = *game::SwapingManager::instance;
    if (swapper.firstCard) {  // a landed card was picked: tapping it again puts it back
        testing_support::QueueWorldTap(*h.engine, swapper.firstCard->transform().position());
        h.Frames(1);
    }
    h.Frames(60);

    EXPECT_EQ(testing_support::LetterFaults(shuffler->collections, shuffler->words), "");
    EXPECT_EQ(testing_support::FaultsAtRest(shuffler->collections), "");
    EXPECT_TRUE(testing_support::WinThroughTaps(*h.engine));
}

INSTANTIATE_TEST_SUITE_P(ShippedLevel, TapsDuringTheDeal, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
