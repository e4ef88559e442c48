#include <gtest/gtest.h>

#include <vector>

#include "game/autoplay/Autoplayer.h"
#include "game/currency/CurrencyManager.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

// From a fresh install through the tutorial and every shipped word level, by taps alone.
TEST(PlayEveryLevel, EveryShippedLevelIsWonThroughTaps) {
    const auto content = ShippedContent();
    const int levelCount = static_cast<int>(content.levels.levels.size());
    GameHarness h(content);
    h.engine->random().Seed(20261222);
    h.Boot();
    game::Autoplayer player(*h.engine);
    std::vector<game::Autoplayer::LevelReport> reports;
    player.onLevelDone = [&](const auto& r) { reports.push_back(r); };

    int frames = 0;
    while (player.levelsDone() < levelCount && !player.stuck() && frames < 60 * 60 * 30) {
        player.Act();
        h.Frames(1);
        ++frames;
    }
    ASSERT_FALSE(player.stuck());
    ASSERT_EQ(static_cast<int>(reports.size()), levelCount) << "after " << frames << " frames";

    int32_t coins = 0;
    for (int k = 0; k < levelCount; ++k) {
        EXPECT_EQ(reports[k].sceneIndex, content.scenes.firstLevelIndex + k);
        EXPECT_EQ(reports[k].levelNumber, k + 2) << "the tutorial counts as level 1";
        EXPECT_GT(reports[k].swaps, 0);
        coins += static_cast<int32_t>(content.levels.levels[static_cast<std::size_t>(k)].words.size());
    }
    h.FramesUntilLoaded(600);
    h.Frames(180);  // the last award's coins land
    EXPECT_EQ(h.prefs().GetInt("Cash"), content.currency.currencies.at(0).startAmount + coins);
    EXPECT_EQ(h.prefs().GetInt("CURRENT_LEVEL"), levelCount + 1);
}

}  // namespace
