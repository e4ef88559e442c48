/*
 * Boots the whole game through GameHarness and checks the settings object from outside: the stored
 * vibration switch, the flag that tells whether the settings screen is open, and the hold an open
 * screen puts on a room's next button. The object is reached through
 * GameSettingsManager::Instance, which the tests read only after Boot().
 */
#include <gtest/gtest.h>

#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "support/GameHarness.h"

using game::GameSettingsManager;
using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

TEST(GameSettingsManager, VibrationSwitchIsStoredAndShown) {
    struct Case { engine::PrefsValues stored; bool on; };
    // No stored value means on. A 7 counts as off, just like 0, and is written back as 0.
    for (const Case& c : {Case{{}, true}, Case{{{"VIBRATION_STATE", 0}}, false}, Case{{{"VIBRATION_STATE", 7}}, false}}) {
        GameHarness h(ShippedContent(), c.stored);
        h.Boot();
        auto& settings = *GameSettingsManager::Instance;
        EXPECT_EQ(settings.vibrationState, c.on);
        EXPECT_EQ(h.prefs().GetInt("VIBRATION_STATE"), c.on ? 1 : 0);  // written back at once
        // The button shows vibrationOffSprite while vibration is on, and the other one while it is
        // off.
        EXPECT_EQ(settings.vibrationBtnIMG->sprite, c.on ? settings.vibrationOffSprite : settings.vibrationOnSprite);
        auto first = settings.vibrationBtnIMG->sprite;
        settings.ToggleVibration();
        EXPECT_NE(settings.vibrationBtnIMG->sprite, first);
        settings.ToggleVibration();
        EXPECT_EQ(settings.vibrationBtnIMG->sprite, first);
        EXPECT_EQ(h.prefs().GetInt("VIBRATION_STATE"), c.on ? 1 : 0);
    }
}

TEST(GameSettingsManager, SettingsStateIsTheScreensVisibleFlag) {
    GameHarness h;
    h.Boot();
    h.FramesUntilLoaded();
    auto& settings = *GameSettingsManager::Instance;
    EXPECT_FALSE(settings.GetSettingsState());
    settings.settingsScreen->Show();
    EXPECT_TRUE(settings.GetSettingsState());  // at once, before the animation ends
    h.Frames(30);
    EXPECT_TRUE(settings.GetSettingsState());
    settings.settingsScreen->Hide();
    EXPECT_FALSE(settings.GetSettingsState());
}

TEST(GameSettingsManager, SettingsOpenBlocksTheRoomsNextButton) {
    const int firstRoom = ShippedContent().scenes.firstRoomIndex;
    GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}});
    h.Boot();
    h.FramesUntilLoaded();
    h.levels().LoadSpceficLevel(firstRoom);  // the way a won level goes to its room
    h.FramesUntilLoaded();
    auto* next = h.engine->Find("NextButton");
    ASSERT_NE(next, nullptr);
    auto& settings = *GameSettingsManager::Instance;
    settings.settingsScreen->Show(true);
    // The same click is tried twice: no load may start while the screen is shown, and one must
    // start once it is hidden, which rules out a button that does nothing at all.
    next->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(h.levels().isLoading());
    settings.settingsScreen->Hide(true);
    next->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(h.levels().isLoading());
}

}  // namespace
