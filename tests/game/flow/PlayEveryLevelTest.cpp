#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/analytics/FileAnalytics.h"

#include "game/autoplay/Autoplayer.h"
#include "game/currency/CurrencyManager.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

// Every shipped word level won by taps alone, in runs of kRunLevels so the runs go side by side: the
// first from a fresh install through the tutorial, each later one from a save at its first level,
// and the last on to the end of the pack, however long it grows.
constexpr int kRunLevels = 100, kRuns = 10;

class PlayEveryLevelRun : public testing::TestWithParam<int> {};

TEST_P(PlayEveryLevelRun, EveryShippedLevelIsWonThroughTaps) {
    const auto content = ShippedContent();
    const int levelCount = static_cast<int>(content.levels.levels.size());
    const int first = GetParam() * kRunLevels;
    const int end = GetParam() == kRuns - 1 ? levelCount : std::min(levelCount, first + kRunLevels);
    if (first >= end) GTEST_SKIP() << "the pack has " << levelCount << " levels";
    engine::PrefsValues saved;
    if (first > 0)
        saved = {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", first + 2}, {"LEVEL_INDEX", content.scenes.firstLevelIndex + first}, {"Cash", 0}};
    GameHarness h(content, saved);
    h.engine->random().Seed(20261222 + static_cast<uint64_t>(first));
    h.Boot();
    game::Autoplayer player(*h.engine, false, /*spendInRooms=*/false);  // every coin earned stays in the balance
    std::vector<game::Autoplayer::LevelReport> reports;
    player.onLevelDone = [&](const auto& r) { reports.push_back(r); };

    const int levels = end - first;
    int frames = 0;
    while (player.levelsDone() < levels && !player.stuck() && frames < levels * 60 * 60) {
        player.Act();
        h.Frames(1);
        ++frames;
    }
    ASSERT_FALSE(player.stuck());
    ASSERT_EQ(static_cast<int>(reports.size()), levels) << "after " << frames << " frames";

    int32_t coins = first == 0 ? content.currency.currencies.at(0).startAmount + 3 : 0;  // 3: the tutorial's win
    for (int k = 0; k < levels; ++k) {
        SCOPED_TRACE("level " + std::to_string(first + k + 2));
        EXPECT_EQ(reports[k].sceneIndex, content.scenes.firstLevelIndex + first + k);
        EXPECT_EQ(reports[k].levelNumber, first + k + 2) << "the tutorial counts as level 1";
        EXPECT_GT(reports[k].swaps, 0);
        coins += static_cast<int32_t>(content.levels.levels[static_cast<std::size_t>(first + k)].words.size());
    }
    h.FramesUntilLoaded(600);
    h.Frames(180);  // the last award's coins land
    EXPECT_EQ(h.prefs().GetInt("Cash"), coins);
    EXPECT_EQ(h.prefs().GetInt("CURRENT_LEVEL"), end + 1);  // the last one won, its room not yet left
}

INSTANTIATE_TEST_SUITE_P(Runs, PlayEveryLevelRun, testing::Range(0, kRuns));

}  // namespace

namespace {

// Autoplay with one hint per level, with the real file analytics: the files hold each level's
// starts, its completion and its hint, in order.
TEST(PlayEveryLevel, HintsOnEveryLevelLeaveTheirAnalyticsInTheFiles) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("letterloft-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const auto content = ShippedContent();
    constexpr int kLevels = 3;
    {
        GameHarness h(content, {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 1}, {"LEVEL_INDEX", content.scenes.firstLevelIndex}});
        h.engine->SetAnalytics(engine::MakeFileAnalytics(folder));
        h.engine->random().Seed(7);
        h.Boot();
        game::Autoplayer player(*h.engine, true, /*spendInRooms=*/false);
        std::vector<game::Autoplayer::LevelReport> reports;
        player.onLevelDone = [&](const auto& r) { reports.push_back(r); };
        for (int frame = 0; frame < 60 * 60 * 5 && player.levelsDone() < kLevels && !player.stuck(); ++frame) {
            player.Act();
            h.Frames(1);
        }
        ASSERT_EQ(static_cast<int>(reports.size()), kLevels);
        int32_t words = 0;
        for (int k = 0; k < kLevels; ++k) {
            EXPECT_EQ(reports[k].hints, 1);
            words += static_cast<int32_t>(content.levels.levels[static_cast<std::size_t>(k)].words.size());
        }
        EXPECT_EQ(h.prefs().GetInt("Cash"), content.currency.currencies.at(0).startAmount + words - kLevels);
        h.engine->Quit();
    }
    std::vector<std::string> progression;
    std::ifstream in(folder / "progression.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "progression") progression.push_back(j["status"].get<std::string>() + " " + j["progression01"].get<std::string>());
        if (j["event"] == "design") progression.push_back(j["eventId"].get<std::string>());
    }
    const std::vector<std::string> expected = {
        "start 1", "start 1", "Used:Hint : LevelNumber :2", "complete 1",
        "Enter:Room 1", "start 1", "start 1", "Exit:Room 1: PurchasesDone :0",  // the room
        "start 2", "start 2", "Used:Hint : LevelNumber :3", "complete 2",
        "Enter:Room 1", "start 2", "start 2", "Exit:Room 1: PurchasesDone :0",
        "start 3", "start 3", "Used:Hint : LevelNumber :4", "complete 3",
    };
    ASSERT_GE(progression.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(progression.begin(), progression.begin() + static_cast<long>(expected.size())), expected);
    std::ifstream attribution(folder / "attribution.jsonl");
    int achieved = 0;
    for (std::string line; std::getline(attribution, line);) achieved += nlohmann::json::parse(line)["event"] == "af_level_achieved";
    EXPECT_EQ(achieved, kLevels);
    fs::remove_all(folder);
}

}  // namespace
