// The interface's own sounds in the real game, read from the silent device's record of plays:
// buttons click, switches sound their new state, earned coins ring as they land on the bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/AnimatedPanel.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/currency/CurrencyManager.h"
#include "game/scenes/SoundLibrary.h"
#include "support/BoardTestHelpers.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;
using testing_support::QueueUiTap;
using testing_support::QueueWorldTap;
using testing_support::ShippedContent;
using Heard = std::vector<std::string>;

namespace {

// The recordings played since the last call.
struct Ears {
    GameHarness& h;
    uint64_t seen = h.audio().totalPlays();
    Heard New() {
        const auto& plays = h.audio().plays();
        const auto fresh = static_cast<std::size_t>(h.audio().totalPlays() - seen);
        seen = h.audio().totalPlays();
        Heard heard;
        for (std::size_t i = plays.size() - fresh; i < plays.size(); ++i) heard.push_back(plays[i].clip);
        return heard;
    }
};

// One tap on a UI element by name, and what sounded in the frame that handled it.
Heard TapUi(GameHarness& h, Ears& ears, const char* name) {
    const engine::GameObject* object = h.engine->Find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return {};
    ears.New();
    QueueUiTap(*h.engine, *object);
    h.Frames(1);
    return ears.New();
}

// Rising zero crossings per second over [from, to) seconds of a 44.1 kHz recording.
float Frequency(const std::vector<float>& s, float from, float to) {
    int crossings = 0;
    for (auto i = static_cast<std::size_t>(from * 44100) + 1; i < static_cast<std::size_t>(to * 44100); ++i)
        crossings += s[i - 1] < 0 && s[i] >= 0;
    return static_cast<float>(crossings) / (to - from);
}

TEST(FeedbackSounds, TheSwitchGoesUpWhenItTurnsOnAndDownWhenItTurnsOff) {
    const auto on = game::SynthesiseSound("switch_on", 0.2f), off = game::SynthesiseSound("switch_off", 0.2f);
    // The first note, then the second (from 60 ms on): a fifth up, or a fifth down.
    const float onFirst = Frequency(on, 0.01f, 0.055f), onSecond = Frequency(on, 0.08f, 0.15f);
    const float offFirst = Frequency(off, 0.01f, 0.055f), offSecond = Frequency(off, 0.08f, 0.15f);
    EXPECT_NEAR(onSecond / onFirst, 1.5f, 0.1f);
    EXPECT_NEAR(offSecond / offFirst, 1 / 1.5f, 0.07f);
}

TEST(FeedbackSounds, ButtonsClickAndEachSwitchSoundsItsNewStateOnce) {
    const auto content = ShippedContent();
    GameHarness h(content, testing_support::StoredAtWordLevel(content, 0));
    h.Boot();
    h.FramesUntilLoaded();
    h.Frames(30);
    Ears ears{h};
    const engine::Random gameRandom = h->random();

    EXPECT_EQ(TapUi(h, ears, "Gear"), Heard{"button_click"});
    h.Frames(30);  // the settings screen has come in
    struct Case { const char* button; Heard heard; };
    for (const Case& c : {Case{"MusicButton", {"switch_off"}}, Case{"MusicButton", {"switch_on"}},
                          Case{"VibrationButton", {"switch_off"}}, Case{"VibrationButton", {"switch_on"}},
                          // Sound off is silent at once, its own switch too; sound on is heard.
                          Case{"SoundButton", {}}, Case{"SoundButton", {"switch_on"}}}) {
        EXPECT_EQ(TapUi(h, ears, c.button), c.heard) << c.button;
    }
    EXPECT_TRUE(game::GameSettingsManager::Instance->vibrationState);
    EXPECT_EQ(TapUi(h, ears, "CloseButton"), Heard{"button_click"});
    // None of it drew on the game's generator: the next deal is what it would have been.
    engine::Random untouched = gameRandom;
    EXPECT_EQ(h->random().NextUInt(), untouched.NextUInt());

    h.Frames(30);
    const Heard play = TapUi(h, ears, "PlayButton");
    EXPECT_EQ(std::count(play.begin(), play.end(), "button_click"), 1);

    // With the sound off no button is heard.
    game::SFXManager::Instance->SetMute(true);
    EXPECT_EQ(TapUi(h, ears, "Gear"), Heard{});
}

TEST(FeedbackSounds, EveryEarnedCoinRingsAsItLandsOnTheBar) {
    struct Case { int32_t earned; bool soundOn; int rings; };
    for (const Case& c : {Case{4, true, 4}, Case{25, true, 10}, Case{4, false, 0}}) {
        const auto content = ShippedContent();
        GameHarness h(content, testing_support::StoredAtWordLevel(content, 0));
        h.Boot();
        h.FramesUntilLoaded();
        game::SFXManager::Instance->SetMute(!c.soundOn);
        Ears ears{h};
        auto& currency = *game::CurrencyManager::Instance;
        ASSERT_EQ(currency.maxUnitsToShow, 10);
        currency.AddCurrency("Cash", c.earned, true);
        // Nothing rings while the coins pop up; each rings in the frame it reaches the bar.
        h.Frames(20);
        EXPECT_EQ(ears.New(), Heard{}) << c.earned;
        int rings = 0;
        for (int frame = 0; frame < 240; ++frame) {
            h.Frames(1);
            for (const auto& clip : ears.New()) rings += clip.starts_with("coin_arrive");
        }
        EXPECT_EQ(rings, c.rings) << c.earned << (c.soundOn ? "" : " muted");
    }
}

TEST(FeedbackSounds, TheRoomsButtonsClick) {
    const auto content = ShippedContent();
    GameHarness h(content, {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}, {"Cash", 500}});
    h.Boot();
    h.FramesUntilLoaded();
    h.levels().LoadSpceficLevel(content.scenes.firstRoomIndex);
    h.FramesUntilLoaded();
    h.Frames(60);
    Ears ears{h};
    const engine::GameObject* part = h.engine->Find("PartButton0");
    ASSERT_NE(part, nullptr);
    QueueWorldTap(*h.engine, part->transform().position());
    h.Frames(1);
    EXPECT_EQ(ears.New(), Heard{"button_click"});
    EXPECT_EQ(TapUi(h, ears, "NextButton"), Heard{"button_click"});
}

}  // namespace
