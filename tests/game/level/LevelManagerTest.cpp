/*
 * Checks how stored progress decides which scene is loaded, and what each load writes back. A
 * launch picks the tutorial, a word level or a room from the saved keys, repairs indices that name
 * no fitting scene, and migrates saves from shorter builds; later calls advance levels, visit
 * rooms and count rounds. The tests seed a store, boot a harness, run frames until the load is
 * done, then compare the scene index, the prefs, the backend's saved values and the log. The
 * lastActiveScene field links the visits: the next level is counted from it, not from the room on
 * screen.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/AnimatedPanelGroup.h"
#include "game/common/PlayerPrefKeys.h"
#include "game/level/GameLevelManager.h"
#include "game/level/LevelManager.h"
#include "game/rooms/RoomManager.h"
#include "support/GameHarness.h"

using game::PlayerPrefKeys;
using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

// The shipped layout: the tutorial, then the word levels, then the rooms.
const game::SceneLayout kLayout = ShippedContent().scenes;
// Read from kLayout during static initialization, which follows the order of definition within a
// file, so kLayout has to stay above. The cases below also use plain indices such as 5 and 9,
// which have to remain word levels in the shipped content.
const int kTutorial = kLayout.tutorialLevelIndex, kFirstLevel = kLayout.firstLevelIndex, kLastLevel = kLayout.lastLevelIndex,
          kFirstRoom = kLayout.firstRoomIndex, kLastRoom = kLayout.lastRoomIndex;

struct LaunchCase {
    const char* name;
    engine::PrefsValues stored;
    // Overrides the shipped content's own switch for this case.
    bool tutorialAvailable;
    int expectedScene;
    // Whether the update line is expected in the log; the scene alone would not tell a migration
    // from an ordinary launch.
    bool migrates;
};

TEST(LevelManagerLaunch, PicksTheSceneFromTheStoredProgress) {
    // The cases fix an order of precedence. A migration comes first, even over a won level: 8 was
    // the last index of the old build, so play goes on at 9. A won level comes next and leads to
    // the stored room, or to the first room if none is stored or the stored one is past the last.
    // Otherwise LEVEL_INDEX decides, with the first word level as its default. The tutorial opens
    // only while it is available and neither FINISHED_TUTORIAL nor a CURRENT_LEVEL above 1 says it
    // has been passed.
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
        // Quit in the room after a win: back to that room, not to the won level.
        {"a won level waiting for its room",
         {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 4}, {"LEVEL_INDEX", 5}, {"WON_LEVEL_INDEX", 5}, {"CURRENT_ROOM", kFirstRoom + 1}},
         true, kFirstRoom + 1, false},
        {"the won tutorial waiting for its room", {{"WON_LEVEL_INDEX", kTutorial}}, true, kFirstRoom, false},
        {"a won level waiting for a room past the last", {{"CURRENT_LEVEL", 4}, {"WON_LEVEL_INDEX", 5}, {"CURRENT_ROOM", kLastRoom + 1}},
         true, kFirstRoom, false},
        {"a won level waiting for its room, and an update",
         {{"CURRENT_LEVEL", 30}, {"PLAYER_FINISHED_THE_DEMO", 1}, {"LAST_SAVED_LEVEL_INDEX", 8}, {"LAST_SAVED_LEVEL", 20}, {"WON_LEVEL_INDEX", 5}},
         true, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryLogSink log;
        // Installed before the harness exists, so lines logged during the launch are caught; being
        // declared earlier, the sink also outlives the harness.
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
    // The new position comes from the end-of-content keys, not from the current ones: index 8 + 1
    // = 9 and level 20 + 1 = 21, while the stored CURRENT_LEVEL of 33 is ignored. Coins, rooms,
    // the round and VIBRATION_STATE are dropped.
    engine::PrefsValues stored = {
        {"PLAYER_FINISHED_THE_DEMO", 1}, {"LAST_SAVED_LEVEL_INDEX", 8}, {"LAST_SAVED_LEVEL", 20}, {"CURRENT_LEVEL", 33},
        {"FINISHED_TUTORIAL", 1},        {"MUSIC_STATE", 0},             {"VIBRATION_STATE", 0},   {"PLAYER_RATED_THE_GAME", 1},
        {"CURRENT_ROOM", 15},            {"GAME_ROUND", 3},              {"RoomTutorial", 1},      {"CURRENT_ROOM3Hall0", 1},
        {"Cash", 250},                   {"THANKS_FOR_PLAYING_POPUP", 1},
    };
    GameHarness h(ShippedContent(), stored);
    h.Boot();
    h.Frames(1);  // the launch decision runs before the first frame
    // The whole store is compared, so a key left over fails the test as surely as a missing one.
    // SFX_STATE was not in the save; the sound switch writes it at start.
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
    // The fourth 4096 here is the device memory in MB, which puts the game at 60 frames a second;
    // the frame numbers below rely on that rate.
    GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 3}, {"LEVEL_INDEX", 4}}, 4096, config);
    h.Boot();
    std::vector<std::string> events;
    auto frame = [&] { return std::to_string(h.engine->clock().frameCount()); };
    // The listeners are added after Boot but before the first frame, in which the launch decision
    // starts the load; any later and the start event would be missed.
    h.levels().OnLoadStart.AddListener([&] { events.push_back("start@" + frame()); });
    h.levels().OnLoadEnd.AddListener([&] { events.push_back("end@" + frame() + " scene " + std::to_string(h.sceneIndex())); });
    h.levels().OnLevelStart.AddListener([&](int32_t level) { events.push_back("level " + std::to_string(level) + "@" + frame()); });

    std::vector<float> bar;
    // No load is running before the first frame, so the frame count of 0 is what lets the loop
    // begin.
    while (h.levels().isLoading() || h.engine->clock().frameCount() == 0) {
        h.Frames(1);
        bar.push_back(h.levels().loadingBarFillIMG->fillAmount);
        // Ends the test if a load never finishes, where the loop would otherwise run on.
        ASSERT_LT(bar.size(), 100u);
    }
    // Launch decision at frame 1, half a second of waiting, six frames of preparation to 0.9 and
    // the activation on the frame after.
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "end@38 scene 4", "level 3@38"}));
    // Entry f holds the bar after frame f + 1. Frames 1 to 31 cover the launch decision and the 30
    // frames of waiting, so the bar is still empty.
    for (int f = 0; f < 31; ++f) EXPECT_EQ(bar[static_cast<std::size_t>(f)], 0.0f) << "frame " << f + 1;
    // Preparation ends at 0.9 and the bar shows progress as a share of that, so each of the six
    // frames adds a sixth: frame 34 is the third of them and shows 3/6. The sixth, frame 37, fills
    // the bar, and the scene becomes active on frame 38.
    const float expected[] = {1 / 6.f, 2 / 6.f, 3 / 6.f, 4 / 6.f, 5 / 6.f};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(bar[static_cast<std::size_t>(31 + k)], expected[k], 1e-5) << "frame " << 32 + k;
    EXPECT_EQ(bar[36], 1.0f) << "the prepared scene fills the bar exactly";
    EXPECT_FALSE(h.levels().loadingScreenUIEG->visible());
}

// Starts a test with the launch load already finished, so that the next load request is not
// refused as a second one. An empty store ends up in the tutorial.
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
    // The next index is counted from here: 6 becomes 7. The tests set it by hand when they need a
    // certain starting level.
    f.h.levels().lastActiveScene = 6;
    f.h.prefs().SetInt("WON_LEVEL_INDEX", 6);  // as the win panel's next button leaves it
    // Exactly one more store proves that the index, the level number and the removed win mark are
    // saved together. A kill in between could otherwise keep a won level that has already been
    // passed.
    const int storesBefore = f.h.backend->StoreCount();
    f.h.levels().LoadNextLevel();
    EXPECT_EQ(f.h.backend->StoreCount(), storesBefore + 1);
    EXPECT_EQ(f.h.backend->Stored().at("LEVEL_INDEX"), 7);
    EXPECT_EQ(f.h.backend->Stored().at("CURRENT_LEVEL"), 6);
    EXPECT_FALSE(f.h.backend->Stored().contains("WON_LEVEL_INDEX")) << "in the same save, the win has moved the level on";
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
    // The level number as it was when the end was reached; CURRENT_LEVEL itself goes on to 13.
    EXPECT_EQ(v.at("LAST_SAVED_LEVEL"), 12);
    EXPECT_EQ(v.at("CURRENT_LEVEL"), 13);

    // A second cycle leaves the end-of-content keys as they were.
    f.h.prefs().SetInt("CURRENT_LEVEL", 40);
    levels.lastActiveScene = kLastLevel;
    levels.LoadNextLevel();
    f.h.FramesUntilLoaded();
    // Had the second pass recorded the end again, this would now read 40.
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
    // The current scene is a room, but lastActiveScene still names the tutorial, so the next level
    // is the one after the tutorial. CURRENT_LEVEL was never stored and counts as 1, which makes
    // it 2.
    f.h.levels().LoadNextLevel();
    f.h.FramesUntilLoaded();
    EXPECT_EQ(f.h.sceneIndex(), kTutorial + 1);
    EXPECT_EQ(f.h.prefs().GetInt("CURRENT_LEVEL"), 2);
    // Going on through a room does not mark the tutorial as finished, unlike FinishedTutorialLevel
    // below.
    EXPECT_EQ(f.h.prefs().GetInt("FINISHED_TUTORIAL"), 0);
}

TEST(LevelManagerAdvance, FinishedTutorialResetsToTheFirstWordLevel) {
    AdvanceFixture f({{"CURRENT_LEVEL", 0}});
    f.h.prefs().SetInt("WON_LEVEL_INDEX", kTutorial);
    f.h.levels().FinishedTutorialLevel();
    // The store is read before another frame runs, so the call itself has to save and must not
    // leave that to the end of the load.
    EXPECT_FALSE(f.h.backend->Stored().contains("WON_LEVEL_INDEX"));
    EXPECT_EQ(f.h.backend->Stored().at("FINISHED_TUTORIAL"), 1);
    EXPECT_EQ(f.h.backend->Stored().at("CURRENT_LEVEL"), 1);
    f.h.FramesUntilLoaded();
    EXPECT_EQ(f.h.sceneIndex(), kFirstLevel);
}

TEST(LevelManagerAdvance, RoomLoadsWrapPastTheLastRoomWithoutTheLoadingScreen) {
    AdvanceFixture f({{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}, {"LEVEL_INDEX", 3}});
    engine::MemoryLogSink log;
    engine::LogSinkScope scope(log);
    // One past the last room is what a completed last room leaves behind. The first room is loaded
    // and stored instead, and the rejected index appears in the log.
    f.h.levels().LoadSpceficLevel(kLastRoom + 1);
    EXPECT_TRUE(log.Contains(std::to_string(kLastRoom + 1)));
    EXPECT_EQ(f.h.backend->Stored().at("CURRENT_ROOM"), kFirstRoom);
    // LoadNextLevel shows this screen; a room load does not.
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
    // Three different requests arrive while the load runs. Each has to be refused before it
    // touches the prefs, or the level would move on twice or a room would be stored that is never
    // visited.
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
    // One refusal is logged for each of the three requests.
    EXPECT_EQ(refusals, 3u);
}

TEST(LevelManagerAdvance, IncreaseRoundCountsCompletedRooms) {
    AdvanceFixture f({});
    // GAME_ROUND is not stored yet and counts from 0.
    f.h.levels().IncreaseRound();
    f.h.levels().IncreaseRound();
    EXPECT_EQ(f.h.prefs().GetInt("GAME_ROUND"), 2);
}

// --- stored indices that name no scene of their kind -------------------------------------------

// The shipped content cut down to its first `levelCount` word levels, the rooms from `firstRoom`
// on (by default right after the levels).
game::GameContent ContentWithLevels(int levelCount, std::optional<int> firstRoom = std::nullopt) {
    // The content is cut as JSON text and then parsed by the ordinary loader, so it passes through
    // the same loading code as the shipped texts.
    auto texts = testing_support::ShippedTexts();
    auto levels = nlohmann::json::parse(texts.levels);
    // levelCount must not exceed the number of levels in the content: an iterator past the end
    // makes the erase undefined.
    levels["levels"].erase(levels["levels"].begin() + levelCount, levels["levels"].end());
    texts.levels = levels.dump();
    auto game = nlohmann::json::parse(texts.game);
    // The rooms must start after the levels that are left: with 8 levels that is kFirstLevel + 8
    // unless the caller names another index.
    game["scenes"]["firstRoomIndex"] = firstRoom.value_or(kFirstLevel + levelCount);
    texts.game = game.dump();
    return game::GameContent::Load(texts);
}

std::size_t Warnings(const engine::MemoryLogSink& log, const std::string& part) {
    std::size_t n = 0;
    // The condition adds 0 or 1. Counting, instead of asking whether a line exists, lets a test
    // demand exactly one warning.
    for (const auto& e : log.entries) n += e.level == engine::LogLevel::Warning && e.message.find(part) != std::string::npos;
    return n;
}

struct StoredIndexCase {
    const char* name;
    int levelCount;  // word levels in this build
    engine::PrefsValues stored;
    int expectedScene;
    bool corrected;  // one log line, and the corrected index stored
};

TEST(LevelManagerStoredIndices, ALevelIndexOutsideTheWordLevelsGoesOnFromTheFirstOne) {
    // Twelve levels played leave the index at the thirteenth level, 14 with the first at 2. A
    // build with 8 levels ends at 9, so 14 is corrected; a build with 13 ends exactly at 14 and
    // keeps it.
    const engine::PrefsValues played12 = {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 13}, {"LEVEL_INDEX", 14}, {"Cash", 40}, {"GAME_ROUND", 2}};
    const std::vector<StoredIndexCase> cases = {
        {"12 levels played, a build with 8", 8, played12, kFirstLevel, true},
        {"12 levels played, the full build", 13, played12, 14, false},
        {"index -1", 13, {{"CURRENT_LEVEL", 5}, {"LEVEL_INDEX", -1}}, kFirstLevel, true},
        {"index 0, the launch scene", 13, {{"CURRENT_LEVEL", 5}, {"LEVEL_INDEX", 0}}, kFirstLevel, true},
        {"index of the tutorial", 13, {{"CURRENT_LEVEL", 5}, {"LEVEL_INDEX", kTutorial}}, kFirstLevel, true},
        {"index of a room", 13, {{"CURRENT_LEVEL", 5}, {"LEVEL_INDEX", kFirstRoom}}, kFirstLevel, true},
        {"index 99", 13, {{"CURRENT_LEVEL", 5}, {"LEVEL_INDEX", 99}}, kFirstLevel, true},
        {"end of content saved at -2", 13,
         {{"CURRENT_LEVEL", 9}, {"PLAYER_FINISHED_THE_DEMO", 1}, {"LAST_SAVED_LEVEL_INDEX", -2}, {"LAST_SAVED_LEVEL", 7}}, kFirstLevel, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryLogSink log;
        engine::LogSinkScope scope(log);
        GameHarness h(ContentWithLevels(c.levelCount), c.stored);
        h.Boot();
        ASSERT_GT(h.FramesUntilLoaded(), 0);
        EXPECT_EQ(h.sceneIndex(), c.expectedScene);
        EXPECT_EQ(Warnings(log, "is not a word level"), c.corrected ? 1u : 0u);
        if (c.corrected) {
            // Read from the backend: the correction must already be saved, or the next launch
            // would meet the same bad index again.
            EXPECT_EQ(h.backend->Stored().at("LEVEL_INDEX"), kFirstLevel);
        }
        // The rest of the progress stays.
        for (const char* key : {"CURRENT_LEVEL", "Cash", "GAME_ROUND"}) {
            // Cases that reached the end of content are left out because the migration rewrites
            // CURRENT_LEVEL and drops the other keys.
            if (c.stored.contains(key) && !c.stored.contains("PLAYER_FINISHED_THE_DEMO")) {
                EXPECT_EQ(h.prefs().GetInt(key), c.stored.at(key)) << key;
            }
        }

        // The next level is played from the corrected index, with no further line.
        h.levels().lastActiveScene = h.sceneIndex();
        h.levels().LoadNextLevel();
        h.FramesUntilLoaded();
        const int lastLevel = kFirstLevel + c.levelCount - 1;
        // From the last level the game wraps to the first. The full build with index 14 takes this
        // path; the other cases simply move up by one.
        EXPECT_EQ(h.sceneIndex(), c.expectedScene == lastLevel ? kFirstLevel : c.expectedScene + 1);
        // The same sink has watched both loads, so an unchanged count shows that the second load
        // had nothing to correct.
        EXPECT_EQ(Warnings(log, "is not a word level"), c.corrected ? 1u : 0u);
    }
}

TEST(LevelManagerStoredIndices, AWonLevelThatNamesNoLevelIsDroppedAndTheLaunchGoesOnAsUsual) {
    // None of these is the tutorial or a word level: below the range, the launch scene, a room,
    // and far beyond the last scene.
    for (const int32_t won : {-1, 0, kFirstRoom, 99999}) {
        SCOPED_TRACE("WON_LEVEL_INDEX " + std::to_string(won));
        engine::MemoryLogSink log;
        engine::LogSinkScope scope(log);
        GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 5}, {"LEVEL_INDEX", 6}, {"WON_LEVEL_INDEX", won}});
        h.Boot();
        h.FramesUntilLoaded();
        EXPECT_EQ(h.sceneIndex(), 6);
        EXPECT_EQ(Warnings(log, "is not a level"), 1u);
        // The mark also leaves the saved data, so the warning does not come back at each launch.
        EXPECT_FALSE(h.backend->Stored().contains("WON_LEVEL_INDEX"));
    }
}

TEST(LevelManagerStoredIndices, ARoomIndexOutsideTheRoomsVisitsTheFirstRoomAfterTheWin) {
    struct Case {
        int stored;
        int expectedScene;
        bool corrected;
    };
    // An index below the rooms, or one that names a word level, is corrected with a warning. One
    // past the last room also leads to the first, but without the warning, since completing the
    // last room stores exactly that value.
    const Case cases[] = {{-7, kFirstRoom, true}, {0, kFirstRoom, true}, {kFirstLevel + 3, kFirstRoom, true},
                          {kFirstRoom + 1, kFirstRoom + 1, false}, {kLastRoom + 1, kFirstRoom, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("CURRENT_ROOM " + std::to_string(c.stored));
        engine::MemoryLogSink log;
        engine::LogSinkScope scope(log);
        GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 3}, {"LEVEL_INDEX", 3}, {"CURRENT_ROOM", c.stored}});
        h.Boot();
        h.FramesUntilLoaded();
        ASSERT_TRUE(game::GameLevelManager::instance);
        game::GameLevelManager::instance->OnNextLevel();  // the win panel's next button
        // The load begins one second, 60 frames, after the button; waiting for a load before that
        // would find none running.
        h.Frames(60);
        ASSERT_GT(h.FramesUntilLoaded(), 0);
        EXPECT_EQ(h.sceneIndex(), c.expectedScene);
        // A corrected index and a wrapped one both end up stored as the first room; a valid one
        // stays as it was.
        EXPECT_EQ(h.backend->Stored().at("CURRENT_ROOM"), c.corrected || c.stored > kLastRoom ? kFirstRoom : c.stored);
        EXPECT_EQ(Warnings(log, "is not a room"), c.corrected ? 1u : 0u);
        // Going to the room does not advance the level; LoadNextLevel does that when the room is
        // left.
        EXPECT_EQ(h.prefs().GetInt("CURRENT_LEVEL"), 3);
    }
}

// --- rooms that stay put ----------------------------------------------------------------------

// A saved player in the Bedroom, the third room (two rooms completed), with three of its five
// parts bought and a won level waiting for the room, keeps that room and those parts whatever the
// build's level count and wherever its rooms start.
TEST(LevelManagerRooms, ASavedRoomAndItsPartsSurviveAnyLevelCountAndRoomLayout) {
    const int shippedLevels = kLastLevel - kFirstLevel + 1;
    // A part's key joins CURRENT_ROOM, the round, the room's id and the part's index, so the round
    // must stay 2 for these parts to be found. Part 2 is left out on purpose: a sold count of 3
    // then has to come from counting keys, not from the highest index.
    const engine::PrefsValues bought = {
        {"FINISHED_TUTORIAL", 1},     {"CURRENT_LEVEL", 41},        {"LEVEL_INDEX", 41},         {"WON_LEVEL_INDEX", 41},
        {"GAME_ROUND", 2},            {"Cash", 12},                 {"CURRENT_ROOM2Bedroom0", 1}, {"CURRENT_ROOM2Bedroom1", 1},
        {"CURRENT_ROOM2Bedroom3", 1}};
    // The shared values hold neither CURRENT_ROOM nor FIRST_ROOM_INDEX; each case supplies the
    // room keys it needs.
    auto with = [&](const engine::PrefsValues& rooms) {
        engine::PrefsValues v = bought;
        v.insert(rooms.begin(), rooms.end());
        return v;
    };
    struct Case {
        const char* name;
        engine::PrefsValues stored;
        int levelCount, firstRoom;
        bool moves;  // one log line
    };
    // The layout before the first room's index was stored: the rooms at 302 to 321, after 300 levels.
    const engine::PrefsValues oldLayout = with({{"CURRENT_ROOM", 304}});
    // Without FIRST_ROOM_INDEX, a room already inside today's range stays where it is, while 304
    // is read as the old layout. With the key, the offset is taken from it: kFirstRoom + 2 less
    // kFirstRoom is 2, so rooms that now start 5000 later put the player at kFirstRoom + 5002.
    const Case cases[] = {
        {"a save of the old layout, 300 levels", oldLayout, 300, kFirstRoom, true},
        {"a save of the old layout, fewer levels", oldLayout, 250, kFirstRoom, true},
        {"a save of the old layout, every shipped level", oldLayout, shippedLevels, kFirstRoom, true},
        {"a save of today's layout from before the index was stored", with({{"CURRENT_ROOM", kFirstRoom + 2}}), shippedLevels,
         kFirstRoom, false},
        {"a save of today's layout, the rooms moved on since", with({{"CURRENT_ROOM", kFirstRoom + 2}, {"FIRST_ROOM_INDEX", kFirstRoom}}),
         shippedLevels, kFirstRoom + 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PrefsValues saved;
        {
            engine::MemoryLogSink log;
            engine::LogSinkScope scope(log);
            GameHarness h(ContentWithLevels(c.levelCount, c.firstRoom), c.stored);
            h.Boot();
            ASSERT_GT(h.FramesUntilLoaded(), 0);
            EXPECT_EQ(h.sceneIndex(), c.firstRoom + 2);
            ASSERT_TRUE(game::RoomManager::instance);
            EXPECT_EQ(game::RoomManager::instance->roomID, "Bedroom");
            EXPECT_EQ(game::RoomManager::instance->soldCount, 3);
            EXPECT_EQ(log.Contains("the rooms moved"), c.moves);
            // Saved at once: a kill before the next save neither loses the room nor moves it twice.
            EXPECT_EQ(h.backend->Stored().at("CURRENT_ROOM"), c.firstRoom + 2);
            EXPECT_EQ(h.backend->Stored().at("FIRST_ROOM_INDEX"), c.firstRoom);
            EXPECT_EQ(h.backend->Stored().at("Cash"), 12);
            // Copied out because this harness ends with the block; the second launch starts from
            // exactly what was saved.
            saved = h.backend->Stored();
        }
        // The next launch finds the room where the last one left it.
        engine::MemoryLogSink again;
        engine::LogSinkScope againScope(again);
        GameHarness next(ContentWithLevels(c.levelCount, c.firstRoom), saved);
        next.Boot();
        ASSERT_GT(next.FramesUntilLoaded(), 0);
        EXPECT_EQ(next.sceneIndex(), c.firstRoom + 2);
        // The stored first index now matches the layout, so nothing is shifted again.
        EXPECT_FALSE(again.Contains("the rooms moved"));
    }
}

// A store with no stored room (a fresh install, or a player who never reached a room) gains no key.
TEST(LevelManagerRooms, AStoreWithoutARoomIsLeftAlone) {
    GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 3}, {"LEVEL_INDEX", 3}});
    h.Boot();
    h.FramesUntilLoaded();
    EXPECT_FALSE(h.prefs().HasKey("FIRST_ROOM_INDEX"));
}

TEST(LevelManagerStoredIndices, CountersAtTheEndOfTheRangeSaturate) {
    // Adding 1 to this value would overflow a signed integer, which is undefined in C++, so the
    // counters have to stop here.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    {
        SCOPED_TRACE("CURRENT_LEVEL at the top, two levels played");
        AdvanceFixture f({{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", kMax}, {"LEVEL_INDEX", 3}});
        for (int played = 0; played < 2; ++played) {
            f.h.levels().lastActiveScene = f.h.sceneIndex();
            f.h.levels().LoadNextLevel();
            f.h.FramesUntilLoaded();
        }
        EXPECT_EQ(f.h.prefs().GetInt("CURRENT_LEVEL"), kMax);
        // The scene still moves from 3 to 5 over the two levels: a stuck level number does not
        // hold up the play.
        EXPECT_EQ(f.h.sceneIndex(), 5);
    }
    {
        SCOPED_TRACE("LAST_SAVED_LEVEL at the top, in the migration");
        // The migration continues at LAST_SAVED_LEVEL + 1, so this addition needs the same limit;
        // the index still goes from 8 to 9.
        AdvanceFixture f({{"CURRENT_LEVEL", 40}, {"PLAYER_FINISHED_THE_DEMO", 1}, {"LAST_SAVED_LEVEL_INDEX", 8}, {"LAST_SAVED_LEVEL", kMax}});
        EXPECT_EQ(f.h.sceneIndex(), 9);
        EXPECT_EQ(f.h.prefs().GetInt("CURRENT_LEVEL"), kMax);
    }
    {
        SCOPED_TRACE("GAME_ROUND at the top");
        AdvanceFixture f({{"GAME_ROUND", kMax}});
        f.h.levels().IncreaseRound();
        EXPECT_EQ(f.h.prefs().GetInt("GAME_ROUND"), kMax);
    }
}

TEST(LevelManager, FrameRateFollowsDeviceMemory) {
    // The values sit on both sides of each limit: below 1024 MB gives 30 frames a second, 1024 to
    // 2047 gives 40, and 2048 or more gives 60.
    const std::pair<int, int> cases[] = {{512, 30}, {1023, 30}, {1024, 40}, {1536, 40}, {2047, 40}, {2048, 60}, {8192, 60}};
    for (auto [memory, fps] : cases) {
        SCOPED_TRACE(std::to_string(memory) + " MB");
        GameHarness h(ShippedContent(), {}, memory);
        h.Boot();
        // Read straight after Boot, with no frame run, so the rate must be set during start-up.
        EXPECT_EQ(h.engine->targetFrameRate(), fps) << memory << " MB";
    }
}

TEST(PlayerPrefKeys, StoredKeysAreTheDeclaredStrings) {
    // These strings are the names under which players' progress is already saved; changing one
    // would make the stored value unreachable.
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
