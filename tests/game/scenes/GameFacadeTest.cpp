#include "game/scenes/GameFacade.h"

#include <gtest/gtest.h>

#include "game/board/ShuffleManager.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

// The fourth word level, loaded as a player with 40 coins reaches it.
TEST(GameFacade, ReportsTheSceneTheBalanceAndTheLevelsState) {
    GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 4}, {"LEVEL_INDEX", 5}, {"Cash", 40}});
    game::GameFacade front(*h.engine);
    EXPECT_FALSE(front.LevelWaiting());
    EXPECT_FALSE(front.LevelRunning());
    h.Boot();
    ASSERT_GT(h.FramesUntilLoaded(), 0);
    EXPECT_EQ(front.SceneIndex(), 5);
    EXPECT_EQ(front.SceneName(), h.engine->activeScene().name());
    EXPECT_EQ(front.StoredBalance(), 40);
    EXPECT_TRUE(front.LevelWaiting());
    EXPECT_FALSE(front.LevelRunning());

    game::ShuffleManager::instance->ShuffleCards();
    EXPECT_FALSE(front.LevelWaiting());
    EXPECT_TRUE(front.LevelRunning());
}

// Open and close are idempotent; toggling flips; the board's first tap is refused while open.
TEST(GameFacade, OpensAndClosesTheSettingsScreen) {
    GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 4}, {"LEVEL_INDEX", 5}});
    game::GameFacade front(*h.engine);
    front.ToggleSettings();  // nothing is up yet: no screen to open, and no fault
    EXPECT_FALSE(front.SettingsOpen());
    h.Boot();
    ASSERT_GT(h.FramesUntilLoaded(), 0);

    front.OpenSettings();
    front.OpenSettings();
    EXPECT_TRUE(front.SettingsOpen());
    game::ShuffleManager::instance->ShuffleCards();
    EXPECT_TRUE(front.LevelWaiting());
    front.ToggleSettings();
    EXPECT_FALSE(front.SettingsOpen());
    front.ToggleSettings();
    EXPECT_TRUE(front.SettingsOpen());
    front.CloseSettings();
    front.CloseSettings();
    EXPECT_FALSE(front.SettingsOpen());
}

}  // namespace
