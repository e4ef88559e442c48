// Autoplay's hint count is the hints it bought: a tap on the hint button with no coin to pay for it
// is refused by the game, and so is not a hint.
#include <gtest/gtest.h>

#include <vector>

#include "game/autoplay/Autoplayer.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

TEST(AutoplayerHints, CountsTheHintsBoughtNotTheTapsOnTheButton) {
    const auto content = ShippedContent();
    struct Case {
        int32_t cash;                 // at the first level
        std::vector<int32_t> hints;   // reported for each level
    };
    // With no coin the first hint is refused; the level's win pays for the next one.
    for (const Case& c : {Case{0, {0, 1}}, Case{1, {1, 1}}}) {
        SCOPED_TRACE("starting with " + std::to_string(c.cash) + " coin(s)");
        GameHarness h(content, {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 1}, {"LEVEL_INDEX", content.scenes.firstLevelIndex},
                                {"Cash", c.cash}});
        h.engine->random().Seed(11);
        h.Boot();
        game::Autoplayer player(*h.engine, /*useHints=*/true, /*spendInRooms=*/false);
        std::vector<int32_t> hints;
        player.onLevelDone = [&](const game::Autoplayer::LevelReport& r) { hints.push_back(r.hints); };
        const int levels = static_cast<int>(c.hints.size());
        for (int frame = 0; frame < 60 * 60 * 5 && player.levelsDone() < levels && !player.stuck(); ++frame) {
            player.Act();
            h.Frames(1);
        }
        ASSERT_FALSE(player.stuck());
        EXPECT_EQ(hints, c.hints);

        int32_t bought = 0, words = 0;
        for (int k = 0; k < levels; ++k) {
            bought += c.hints[static_cast<std::size_t>(k)];
            words += static_cast<int32_t>(content.levels.levels[static_cast<std::size_t>(k)].words.size());
        }
        h.FramesUntilLoaded(600);
        h.Frames(180);  // the last award's coins land
        EXPECT_EQ(h.prefs().GetInt("Cash"), c.cash + words - bought) << "each hint reported is one coin paid";
    }
}

}  // namespace
