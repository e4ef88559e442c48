// A settings switch answers a tap anywhere on its row: on its name, on the word that says its state,
// and on its round button, once per tap and with the switch's sound (silent once sound effects
// are off).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/TextLabel.h"
#include "engine/ui/AnimatedPanel.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/audio_settings/SFXManager.h"
#include "support/BoardTestHelpers.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;

namespace {

int SwitchSounds(GameHarness& h) {
    const auto& plays = h.audio().plays();
    return static_cast<int>(std::count_if(plays.begin(), plays.end(), [](const auto& p) { return p.clip == "switch_on" || p.clip == "switch_off"; }));
}

std::string StateWord(GameHarness& h, const std::string& row) {
    return h.engine->Find(row + "State")->GetComponent<engine::TextLabel>()->text;
}

TEST(SettingsRow, ATapAnywhereOnASwitchRowTogglesItOnceWithItsSound) {
    GameHarness h;
    h.Boot();
    h.FramesUntilLoaded();
    game::GameSettingsManager::Instance->settingsScreen->Show(/*immediate=*/true);
    h.Frames(1);
    for (const char* row : {"Music", "Sound", "Vibration"}) {
        SCOPED_TRACE(row);
        ASSERT_EQ(StateWord(h, row), "On");
        const std::string name = row;
        // Its name, then the word beside its button, then the button itself: each tap flips it.
        const char* expected[] = {"Off", "On", "Off"};
        const std::string targets[] = {name + "Label", name + "State", name + "Button"};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(targets[i]);
            const int sounds = SwitchSounds(h);
            testing_support::QueueUiTap(*h.engine, *h.engine->Find(targets[i]));
            h.Frames(1);
            EXPECT_EQ(StateWord(h, row), expected[i]);
            // The switch's own sound, once, unless sound effects are off by then.
            EXPECT_EQ(SwitchSounds(h), sounds + (game::SFXManager::Instance->muted ? 0 : 1));
        }
    }
    EXPECT_EQ(h.prefs().GetInt("VIBRATION_STATE"), 0);
}

}  // namespace
