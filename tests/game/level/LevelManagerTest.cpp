#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/AnimatedPanelGroup.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerPrefKeys.h"
#include "support/GameHarness.h"

using game::PlayerPrefKeys;
using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

// The shipped layout: tutorial 1, word levels 2..14, rooms 15..17.
constexpr int kTutorial = 1, kFirstLevel = 2, kLastLevel = 14, kFirstRoom = 15, kLastRoom = 17;

struct LaunchCase {
    const char* name;
    engine::PrefsValues stored;
    bool tutorialAvailable;
    int expectedScene;
    bool migrates;
};

TEST(LevelManagerLaunch, PicksTheSceneFromTheStoredProgress) {
    const std::vector<LaunchCase> cases = {
        {"fresh install with tutorial", {}, true, kTutorial, false},
        {"fresh install without tutorial", {}, false, kFirstLevel, false},
        {"level 2 without finishing the tutorial", {{"CURRENT_LEVEL", 2}, {"LEVEL_INDEX", 5}}, true, 5, false},
        {"tutorial finished, level 1", {{"FINISHED_TUTORIAL", 1}, {"LEVEL_INDEX", 3}}, true, 3, false},
        {"saved level, default index", {{"CURRENT_LEVEL", 4}}, true, kFirstLevel, false},
        {"end reached in an older, shorter build",
         {{"CURRENT_LEVEL", 30}, {"PLAYER_FINISHED_THE_DEMO", 1}, {"LAST_SAVED_LEVEL_INDEX", 8}, {"LAST_SAVED_LEVEL", 20}, {"LEVEL_INDEX", 2}},
         true, 9, true},
        {"end reached in this build",
         {{"CURRENT_LEVEL", 30}, {"PLAYER_FINISHED_THE_DEMO", 1}, {"LAST_SAVED_LEVEL_INDEX", kLastLevel}, {"LEVEL_INDEX", 4}},
         true, 4, false},
    };
    for (const auto& c : cases) {
        engine::MemoryLogSink log;
        engine::LogSinkScope scope(log);
        auto content = ShippedContent();
        content.scenes.tutorialLevelAvailable = c.tutorialAvailable;
        GameHarness h(content, c.stored);
        h.Boot();
        ASSERT_GT(h.FramesUntilLoaded(), 0) << c.name;
        EXPECT_EQ(h.sceneIndex(), c.expectedScene) << c.name;
        EXPECT_EQ(log.Contains("<color=cyan> Update detected! </color>"), c.migrates) << c.name;
    }
}

TEST(LevelManagerLaunch, MigrationKeepsOnlyProgressAndSwitches) {
    engine::PrefsValues stored = {
        {"PLAYER_FINISHED_THE_DEMO", 1}, {"LAST_SAVED_LEVEL_INDEX", 8}, {"LAST_SAVED_LEVEL", 20}, {"CURRENT_LEVEL", 33},
        {"FINISHED_TUTORIAL", 1},        {"MUSIC_STATE", 0},             {"VIBRATION_STATE", 0},   {"PLAYER_RATED_THE_GAME", 1},
        {"CURRENT_ROOM", 15},            {"GAME_ROUND", 3},              {"RoomTutorial", 1},      {"CURRENT_ROOM3Hall0", 1},
        {"Cash", 250},                   {"THANKS_FOR_PLAYING_POPUP", 1},
    };
    GameHarness h(ShippedContent(), stored);
    h.Boot();
    h.Frames(1);  // the launch decision runs before the first frame
    const engine::PrefsValues expected = {
        {"LEVEL_INDEX", 9}, {"CURRENT_LEVEL", 21},  {"FINISHED_TUTORIAL", 1}, {"MUSIC_STATE", 0},
        {"SFX_STATE", 1},   {"PLAYER_RATED_THE_GAME", 1},
    };
    EXPECT_EQ(h.prefs().Values(), expected);
    h.FramesUntilLoaded();
    EXPECT_EQ(h.sceneIndex(), 9);
    EXPECT_EQ(h.levels().GetCurLevel(), 21);
}

TEST(LevelManagerLoading, EventsAndLoadingBarFollowTheLoadToTheFrame) {
    engine::EngineConfig config;
    config.sceneLoadFrames = 6;
    GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 3}, {"LEVEL_INDEX", 4}}, 4096, config);
    h.Boot();
    std::vector<std::string> events;
    auto frame = [&] { return std::to_string(h.engine->clock().frameCount()); };
    h.levels().OnLoadStart.AddListener([&] { events.push_back("start@" + frame()); });
    h.levels().OnLoadEnd.AddListener([&] { events.push_back("end@" + frame() + " scene " + std::to_string(h.sceneIndex())); });
    h.levels().OnLevelStart.AddListener([&](int32_t level) { events.push_back("level " + std::to_string(level) + "@" + frame()); });

    std::vector<float> bar;
    while (h.levels().isLoading() || h.engine->clock().frameCount() == 0) {
        h.Frames(1);
        bar.push_back(h.levels().loadingBarFillIMG->fillAmount);
        ASSERT_LT(bar.size(), 100u);
    }
    // Launch decision at frame 1, half a second of waiting, six frames of preparation to 0.9 and
    // the activation on the frame after.
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "end@38 scene 4", "level 3@38"}));
    for (int f = 0; f < 31; ++f) EXPECT_EQ(bar[static_cast<std::size_t>(f)], 0.0f) << "frame " << f + 1;
    const float expected[] = {1 / 6.f, 2 / 6.f, 3 / 6.f, 4 / 6.f, 5 / 6.f, 1.0f};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(bar[static_cast<std::size_t>(31 + k)], expected[k], 1e-5) << "frame " << 32 + k;
    EXPECT_FALSE(h.levels().loadingScreenUIEG->visible());
}

struct AdvanceFixture {
    GameHarness h;
    explicit AdvanceFixture(engine::PrefsValues stored) : h(ShippedContent(), std::move(stored)) {
        h.Boot();
        h.FramesUntilLoaded();
    }
};

TEST(LevelManagerAdvance, NextLevelStoresAndFlushesTheProgress) {
    AdvanceFixture f({{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 5}, {"LEVEL_INDEX", 6}});
    ASSERT_EQ(f.h.sceneIndex(), 6);
    f.h.levels().lastActiveScene = 6;
    const int storesBefore = f.h.backend->StoreCount();
    f.h.levels().LoadNextLevel();
    EXPECT_EQ(f.h.backend->StoreCount(), storesBefore + 1);
    EXPECT_EQ(f.h.backend->Stored().at("LEVEL_INDEX"), 7);
    EXPECT_EQ(f.h.backend->Stored().at("CURRENT_LEVEL"), 6);
    EXPECT_TRUE(f.h.levels().loadingScreenUIEG->visible());
    f.h.FramesUntilLoaded();
    EXPECT_EQ(f.h.sceneIndex(), 7);
}

TEST(LevelManagerAdvance, PassingTheLastLevelWrapsAndRecordsTheEndOnce) {
    AdvanceFixture f({{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 12}, {"LEVEL_INDEX", kLastLevel}});
    auto& levels = f.h.levels();
    levels.lastActiveScene = kLastLevel;
    levels.LoadNextLevel();
    f.h.FramesUntilLoaded();
    EXPECT_EQ(f.h.sceneIndex(), kFirstLevel);
    const engine::PrefsValues& v = f.h.prefs().Values();
    EXPECT_EQ(v.at("LEVEL_INDEX"), kFirstLevel);
    EXPECT_EQ(v.at("THANKS_FOR_PLAYING_POPUP"), 1);
    EXPECT_EQ(v.at("LAST_SAVED_LEVEL_INDEX"), kLastLevel);
    EXPECT_EQ(v.at("PLAYER_FINISHED_THE_DEMO"), 1);
    EXPECT_EQ(v.at("LAST_SAVED_LEVEL"), 12);
    EXPECT_EQ(v.at("CURRENT_LEVEL"), 13);

    // A second cycle leaves the end-of-content keys as they were.
    f.h.prefs().SetInt("CURRENT_LEVEL", 40);
    levels.lastActiveScene = kLastLevel;
    levels.LoadNextLevel();
    f.h.FramesUntilLoaded();
    EXPECT_EQ(f.h.prefs().GetInt("LAST_SAVED_LEVEL"), 12);
    EXPECT_EQ(f.h.prefs().GetInt("CURRENT_LEVEL"), 41);
}

TEST(LevelManagerAdvance, TheWonTutorialCountsAsLevelOne) {
    AdvanceFixture f({});
    ASSERT_EQ(f.h.sceneIndex(), kTutorial);
    EXPECT_EQ(f.h.levels().lastActiveScene, kTutorial);  // recorded by the scene's progress keeper
    EXPECT_TRUE(f.h.levels().IsTutorialLevel());
    f.h.levels().LoadSpceficLevel(f.h.prefs().GetInt("CURRENT_ROOM", kFirstRoom));
    f.h.FramesUntilLoaded();
    ASSERT_EQ(f.h.sceneIndex(), kFirstRoom);
    f.h.levels().LoadNextLevel();
    f.h.FramesUntilLoaded();
    EXPECT_EQ(f.h.sceneIndex(), kTutorial + 1);
    EXPECT_EQ(f.h.prefs().GetInt("CURRENT_LEVEL"), 2);
    EXPECT_EQ(f.h.prefs().GetInt("FINISHED_TUTORIAL"), 0);
}

TEST(LevelManagerAdvance, FinishedTutorialResetsToTheFirstWordLevel) {
    AdvanceFixture f({{"CURRENT_LEVEL", 0}});
    f.h.levels().FinishedTutorialLevel();
    EXPECT_EQ(f.h.backend->Stored().at("FINISHED_TUTORIAL"), 1);
    EXPECT_EQ(f.h.backend->Stored().at("CURRENT_LEVEL"), 1);
    f.h.FramesUntilLoaded();
    EXPECT_EQ(f.h.sceneIndex(), kFirstLevel);
}

TEST(LevelManagerAdvance, RoomLoadsWrapPastTheLastRoomWithoutTheLoadingScreen) {
    AdvanceFixture f({{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}, {"LEVEL_INDEX", 3}});
    engine::MemoryLogSink log;
    engine::LogSinkScope scope(log);
    f.h.levels().LoadSpceficLevel(kLastRoom + 1);
    EXPECT_TRUE(log.Contains(std::to_string(kLastRoom + 1)));
    EXPECT_EQ(f.h.backend->Stored().at("CURRENT_ROOM"), kFirstRoom);
    EXPECT_FALSE(f.h.levels().loadingScreenUIEG->visible());
    f.h.FramesUntilLoaded();
    EXPECT_EQ(f.h.sceneIndex(), kFirstRoom);

    f.h.levels().LoadSpceficLevel(kLastRoom);  // in range: no wrap
    f.h.FramesUntilLoaded();
    EXPECT_EQ(f.h.sceneIndex(), kLastRoom);
}

TEST(LevelManagerAdvance, ASecondRequestDuringALoadDoesNothing) {
    AdvanceFixture f({{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 5}, {"LEVEL_INDEX", 6}});
    engine::MemoryLogSink log;
    engine::LogSinkScope scope(log);
    f.h.levels().lastActiveScene = 6;
    int loadStarts = 0;
    f.h.levels().OnLoadStart.AddListener([&] { ++loadStarts; });
    f.h.levels().LoadNextLevel();
    f.h.Frames(3);
    f.h.levels().LoadNextLevel();  // the double tap
    f.h.levels().LoadSpceficLevel(kFirstRoom);
    f.h.levels().RestartLevel();
    EXPECT_EQ(f.h.prefs().GetInt("CURRENT_LEVEL"), 6);
    EXPECT_EQ(f.h.prefs().GetInt("LEVEL_INDEX"), 7);
    EXPECT_FALSE(f.h.prefs().HasKey("CURRENT_ROOM"));
    f.h.FramesUntilLoaded();
    EXPECT_EQ(loadStarts, 1);
    EXPECT_EQ(f.h.sceneIndex(), 7);
    std::size_t refusals = 0;
    for (const auto& e : log.entries) refusals += e.message.find("already running") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 3u);
}

TEST(LevelManagerAdvance, IncreaseRoundCountsCompletedRooms) {
    AdvanceFixture f({});
    f.h.levels().IncreaseRound();
    f.h.levels().IncreaseRound();
    EXPECT_EQ(f.h.prefs().GetInt("GAME_ROUND"), 2);
}

TEST(LevelManager, FrameRateFollowsDeviceMemory) {
    const std::pair<int, int> cases[] = {{512, 30}, {1023, 30}, {1024, 40}, {1536, 40}, {2047, 40}, {2048, 60}, {8192, 60}};
    for (auto [memory, fps] : cases) {
        GameHarness h(ShippedContent(), {}, memory);
        h.Boot();
        EXPECT_EQ(h.engine->targetFrameRate(), fps) << memory << " MB";
    }
}

TEST(PlayerPrefKeys, StoredKeysAreTheDeclaredStrings) {
    EXPECT_EQ(PlayerPrefKeys::LevelIndex, "LEVEL_INDEX");
    EXPECT_EQ(PlayerPrefKeys::FinishedTutorialLevel, "FINISHED_TUTORIAL");
    EXPECT_EQ(PlayerPrefKeys::PlayerFinishedTheDemo, "PLAYER_FINISHED_THE_DEMO");
    EXPECT_EQ(PlayerPrefKeys::GameRound, "GAME_ROUND");
    // A fresh game run never writes the keys that are only declared.
    GameHarness h;
    h.Boot();
    h.FramesUntilLoaded();
    for (const auto* key : {&PlayerPrefKeys::AttemptNumber, &PlayerPrefKeys::D1NotificationId, &PlayerPrefKeys::D2NotificationId,
                            &PlayerPrefKeys::D3NotificationId})
        EXPECT_FALSE(h.prefs().HasKey(*key)) << *key;
    EXPECT_EQ(h.levels().GetCurLevel(), 1);
    EXPECT_EQ(h.prefs().GetInt("MUSIC_STATE"), 0);  // never written: readers use their default
    EXPECT_EQ(h.prefs().GetInt("SFX_STATE"), 1);    // the sound switch writes its value back at start
    EXPECT_EQ(h.prefs().GetInt("VIBRATION_STATE"), 1);
}

}  // namespace
