/*
 * Plays the end of a word level, from checkpoints through the win panel and the payout to the
 * delayed load of a room, and then the separate end screens driven by the level-end event.
 * LevelFixture boots a saved game into a two-word level; EndScreens adds a UIManager with its
 * panels to that running level. Delays are checked by counting frames at 60 a second, and coins
 * both in the live prefs and in what the backend has stored.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/level/GameLevelManager.h"
#include "game/level/UIManager.h"
#include "support/GameHarness.h"

using game::GameLevelManager;
using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

// The first shipped word level (two words, so two bubbles), entered as a returning player.
struct LevelFixture {
    GameHarness h;
    // Only the shown level number varies; LEVEL_INDEX stays 2, so the scene is the same whatever
    // currentLevel is. The coin sums in the tests below start from this Cash of 10.
    explicit LevelFixture(int32_t currentLevel = 2, game::GameContent content = ShippedContent())
        : h(std::move(content), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", currentLevel}, {"LEVEL_INDEX", 2}, {"Cash", 10}}) {
        h.Boot();
        h.FramesUntilLoaded();
    }
    GameLevelManager& keeper() { return *GameLevelManager::instance; }
    engine::Button& nextButton() {
        return *keeper().winningScreenElement->gameObject().GetComponentInChildren<engine::Button>();
    }
    void Tap(engine::Button& button) {
        const auto* rect = button.GetComponent<engine::UIRect>();
        // Taps go through the input queue at the button's centre on screen, so a panel that blocks
        // the button is part of the test; the frame that follows handles the tap.
        h.engine->input().QueueTap((rect->screenMin() + rect->screenMax()) / 2);
        h.Frames(1);
    }
    int WinSounds() {
        int n = 0;
        for (const auto& p : h.audio().plays()) n += p.clip == "win" ? 1 : 0;
        return n;
    }
};

TEST(GameLevelManager, ShowsTheStoredLevelNumberAndRecordsTheScene) {
    LevelFixture f(12);
    EXPECT_EQ(f.keeper().levelText->text, "Level 12");
    EXPECT_EQ(f.h.levels().lastActiveScene, 2);
    EXPECT_EQ(f.keeper().levelBubble.size(), 2u);
}

TEST(GameLevelManager, TheLastCheckpointShowsTheWinPanelAfterEightTenthsOfASecond) {
    LevelFixture f;
    auto& k = f.keeper();
    // The level has two bubbles, so this first checkpoint shows one and starts no win; the second
    // reaches the bubble count and starts the wait.
    k.NextCheckpoint();
    EXPECT_TRUE(k.levelBubble[0]->visible());
    EXPECT_FALSE(k.levelBubble[1]->visible());
    k.levelBubble[1]->Show(true);  // already visible when its checkpoint comes: left as it is
    k.NextCheckpoint();
    EXPECT_EQ(k.currentCheckpoint, 2);
    // 0.8 seconds are 48 frames: after 47 nothing may show, and the next frame brings the panel
    // and its sound together.
    f.h.Frames(47);
    EXPECT_FALSE(k.winningScreenElement->visible());
    EXPECT_EQ(f.WinSounds(), 0);
    f.h.Frames(1);
    EXPECT_TRUE(k.winningScreenElement->visible());
    EXPECT_EQ(f.WinSounds(), 1);
    k.NextCheckpoint();  // beyond the last bubble: only the counter moves
    // Longer than the 48 frames of the wait, so a second win panel would have sounded by now.
    f.h.Frames(60);
    EXPECT_EQ(k.currentCheckpoint, 3);
    EXPECT_EQ(f.WinSounds(), 1);
}

TEST(GameLevelManager, NextButtonPaysOneCoinPerWordEndsTheLevelAndLoadsTheRoomASecondLater) {
    LevelFixture f;
    auto& k = f.keeper();
    int ended = 0;
    // A win adds 1 and a loss 100, so a sum of 1 proves exactly one event, and that it was a win.
    f.h.levels().OnLevelEnd.AddListener([&](bool won) { ended += won ? 1 : 100; });
    k.OnLevelComplete();
    f.h.Frames(30);
    f.Tap(f.nextButton());
    EXPECT_EQ(f.h.prefs().GetInt("Cash"), 12);  // two words
    EXPECT_EQ(ended, 1);
    // The coins and the win in one save: a kill from here on neither loses them nor replays the level.
    EXPECT_EQ(f.h.backend->Stored().at("Cash"), 12);
    EXPECT_EQ(f.h.backend->Stored().at("WON_LEVEL_INDEX"), 2);
    f.Tap(f.nextButton());  // the button acts once
    EXPECT_EQ(f.h.prefs().GetInt("Cash"), 12);
    EXPECT_EQ(ended, 1);
    // Counted from the frame that handled the first tap: 1 frame in the second tap, these 58 and
    // the 1 below make 60, one second.
    f.h.Frames(58);
    EXPECT_FALSE(f.h.levels().isLoading());
    f.h.Frames(1);  // one second after the tap
    EXPECT_TRUE(f.h.levels().isLoading());
    f.h.FramesUntilLoaded();
    EXPECT_EQ(f.h.sceneIndex(), ShippedContent().scenes.firstRoomIndex);
}

TEST(GameLevelManager, SettingsOpenBlocksTheNextButton) {
    LevelFixture f;
    f.keeper().OnLevelComplete();
    f.h.Frames(30);
    game::GameSettingsManager::Instance->settingsScreen->Show(true);
    // The direct call and the tap are both tried, since the block must hold for the handler itself
    // and not just for touches.
    f.keeper().OnNextLevel();
    f.Tap(f.nextButton());
    // Longer than the one second between a payout and its load, so a load started by mistake would
    // show.
    f.h.Frames(90);
    EXPECT_EQ(f.h.prefs().GetInt("Cash"), 10);
    EXPECT_FALSE(f.h.levels().isLoading());
    game::GameSettingsManager::Instance->settingsScreen->Hide(true);
    f.Tap(f.nextButton());  // still available after the blocked tap
    EXPECT_EQ(f.h.prefs().GetInt("Cash"), 12);
}

TEST(GameLevelManager, TutorialNextPaysThreeCoinsAndRaisesNoLevelEnd) {
    LevelFixture f;
    int ended = 0;
    f.h.levels().OnLevelEnd.AddListener([&](bool) { ++ended; });
    f.keeper().OnTutroialNextLevel();
    EXPECT_EQ(f.h.prefs().GetInt("Cash"), 13);
    EXPECT_EQ(f.h.backend->Stored().at("Cash"), 13);
    EXPECT_EQ(f.h.backend->Stored().at("WON_LEVEL_INDEX"), 2);
    EXPECT_EQ(ended, 0);
    f.h.Frames(60);
    EXPECT_TRUE(f.h.levels().isLoading());
}

// The sums come from the content's economy section, not from the keeper's defaults.
TEST(GameLevelManager, WinsPayWhatTheContentsEconomySays) {
    game::GameContent content = ShippedContent();
    content.economy.coinsPerWord = 4;
    content.economy.tutorialCoins = 7;
    {
        // The inner block ends the first game before the second is built, as both are reached
        // through the same static GameLevelManager::instance.
        LevelFixture f(2, content);
        f.keeper().OnNextLevel();
        EXPECT_EQ(f.h.prefs().GetInt("Cash"), 18);  // two words at 4
    }
    LevelFixture f(2, content);
    f.keeper().OnTutroialNextLevel();
    EXPECT_EQ(f.h.prefs().GetInt("Cash"), 17);
}

TEST(GameLevelManager, LoseAndPlayAgain) {
    LevelFixture f;
    f.keeper().OnLevelFail();
    EXPECT_TRUE(f.keeper().losingcreenElement->visible());
    f.keeper().OnPlayAgain();
    f.h.FramesUntilLoaded();
    EXPECT_EQ(f.h.sceneIndex(), 2);
    EXPECT_EQ(f.h.prefs().GetInt("CURRENT_LEVEL"), 2);
}

// The optional end-screen manager, placed in the running scene.
struct EndScreens {
    LevelFixture f;
    engine::Ref<game::UIManager> ui;
    EndScreens() {
        // Built after the level has loaded, so the manager joins a running scene. Its two panel
        // groups are assigned inside the callback, before the frame below runs and before a test
        // raises OnLevelEnd.
        f.h.engine->Build("EndScreens", [&](engine::GameObject& root) {
            auto& win = root.scene().CreateObject("Win", &root.transform());
            auto& winPanel = win.AddComponent<engine::AnimatedPanel>();
            auto& winGroup = win.AddComponent<engine::AnimatedPanelGroup>();
            winGroup.panels.emplace_back(&winPanel);
            auto& lose = root.scene().CreateObject("Lose", &root.transform());
            auto& losePanel = lose.AddComponent<engine::AnimatedPanel>();
            auto& loseGroup = lose.AddComponent<engine::AnimatedPanelGroup>();
            loseGroup.panels.emplace_back(&losePanel);
            auto& m = root.AddComponent<game::UIManager>();
            m.winScreenUIEG = &winGroup;
            m.loseScreenUIEG = &loseGroup;
            ui = &m;
        });
        f.h.Frames(1);
    }
};

TEST(UIManager, WinShowsTheScreenAfterThreeSecondsAndTheBonusOneAndAHalfLater) {
    EndScreens s;
    s.f.h.levels().OnLevelEnd.Invoke(true);
    // Three seconds are 180 frames, and the bonus follows 90 frames after the screen, at frame
    // 270.
    s.f.h.Frames(179);
    EXPECT_FALSE(s.ui->winScreenUIEG->visible());
    s.f.h.Frames(1);
    EXPECT_TRUE(s.ui->winScreenUIEG->visible());
    EXPECT_FALSE(s.ui->loseScreenUIEG->visible());
    s.f.h.Frames(89);
    EXPECT_EQ(s.f.h.prefs().GetInt("Cash"), 10);
    s.f.h.Frames(1);
    // The bonus is 146 on top of the 10 coins the fixture starts with.
    EXPECT_EQ(s.f.h.prefs().GetInt("Cash"), 156);
    s.ui->Next();
    EXPECT_FALSE(s.ui->winScreenUIEG->visible());
    s.f.h.FramesUntilLoaded();
    EXPECT_EQ(s.f.h.sceneIndex(), 3);
}

TEST(UIManager, LoseShowsTheLoseScreenAndPaysNothing) {
    EndScreens s;
    s.f.h.levels().OnLevelEnd.Invoke(false);
    // 300 frames run past frame 270, where a win would have paid its bonus, so an unchanged
    // balance means that none is due.
    s.f.h.Frames(180 + 120);
    EXPECT_TRUE(s.ui->loseScreenUIEG->visible());
    EXPECT_FALSE(s.ui->winScreenUIEG->visible());
    EXPECT_EQ(s.f.h.prefs().GetInt("Cash"), 10);
    s.ui->Restart();
    EXPECT_FALSE(s.ui->loseScreenUIEG->visible());
    s.f.h.FramesUntilLoaded();
    EXPECT_EQ(s.f.h.sceneIndex(), 2);
}

}  // namespace
