// The real game on screens of other shapes than the reference frame: a 20:9 phone shows more of
// the backdrop above and below instead of bars, the UI keeps to the screen's edges and inside a
// notch's safe area, and the settings switches show on and off in icon and colour.
#include <gtest/gtest.h>

#include <functional>

#include "AppTestSupport.h"
#include "app/render/ScreenFit.h"
#include "app/render/SnapshotRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/audio_settings/MusicManager.h"
#include "game/audio_settings/SFXManager.h"
#include "game/autoplay/Autoplayer.h"
#include "game/board/ShuffleManager.h"
#include "game/content/RoomContent.h"
#include "game/scenes/Palette.h"
#include "game/scenes/RoomScene.h"
#include "support/GameHarness.h"

namespace {

constexpr int kWidth = 540, kHeight = 1200;  // 20:9

engine::Vector2 Middle(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::UIRect>();
    return (rect->screenMin() + rect->screenMax()) / 2;
}

class ScreenShapeTest : public testing::Test {
protected:
    // A player on word level four (rows and a column), on a 20:9 phone with the given unsafe insets
    // in the snapshot's pixels.
    void Open(app::SafeInsets insets = {},
              engine::PrefsValues stored = {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 4}, {"LEVEL_INDEX", 5}, {"Cash", 40}}) {
        std::string reason;
        fonts = app_test::Fonts(reason);
        if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
        renderer = std::make_unique<app::SnapshotRenderer>(kWidth, kHeight, *fonts);
        ASSERT_TRUE(renderer->Open(reason)) << reason;
        game = std::make_unique<testing_support::GameHarness>(testing_support::ShippedContent(), std::move(stored));
        game->engine->random().Seed(4);
        game->engine->screen() = app::FitScreen(kWidth, kHeight, insets);
        game->Boot();
        game->FramesUntilLoaded();
        game->Frames(60);  // the loading screen fades out
    }
    // The board dealt and landed, by the autoplayer's taps on play.
    void Deal() {
        ::game::Autoplayer player(*game->engine);
        for (int i = 0; i < 3600 && !(::game::ShuffleManager::instance && ::game::ShuffleManager::instance->GetGameState()); ++i) {
            player.Act();
            game->Frames(1);
        }
        ASSERT_TRUE(::game::ShuffleManager::instance && ::game::ShuffleManager::instance->GetGameState());
        game->Frames(60);
    }
    // Every pixel of the frame's top and bottom rows and its corners is the backdrop: no bars.
    void ExpectBackdropAtTheEdges(SDL_Surface* frame) {
        const engine::Color b = ::game::palette::kBackdrop;
        const SDL_Color backdrop{static_cast<Uint8>(b.r * 255 + 0.5f), static_cast<Uint8>(b.g * 255 + 0.5f),
                                 static_cast<Uint8>(b.b * 255 + 0.5f), 255};
        int off = 0;
        for (int x = 0; x < kWidth; ++x)
            for (int y : {0, 1, kHeight - 2, kHeight - 1}) off += app_test::ChannelDistance(app_test::PixelAt(frame, x, y), backdrop) > 3;
        for (int y = 0; y < kHeight; y += 40)
            for (int x : {0, kWidth - 1}) off += app_test::ChannelDistance(app_test::PixelAt(frame, x, y), backdrop) > 3;
        EXPECT_EQ(off, 0) << "pixels at the frame's edges that are not the backdrop";
    }

    ::game::MusicManager& Music() { return *game->engine->Find("Music")->GetComponent<::game::MusicManager>(); }

    std::optional<app::FontFiles> fonts;
    std::unique_ptr<app::SnapshotRenderer> renderer;
    std::unique_ptr<testing_support::GameHarness> game;
};

TEST_F(ScreenShapeTest, ATallPhoneShowsMoreBackdropAndKeepsTheUiAtItsEdges) {
    Open();
    Deal();
    const engine::ScreenInfo& screen = game->engine->screen();
    ASSERT_FLOAT_EQ(screen.width, 1080);
    ASSERT_FLOAT_EQ(screen.height, 2400);
    // The frame's top things stay as far from the screen's top, bottom things from its bottom, and
    // the board stays in the middle with the world.
    EXPECT_FLOAT_EQ(Middle(*game->engine->Find("Gear")).y, 2400 - 90);
    EXPECT_FLOAT_EQ(Middle(*game->engine->Find("HintButton")).y, 150);
    const engine::Camera& camera = *engine::Camera::main(*game->engine);
    // The level's zoom shows the reference frame's height in 2 x orthographicSize world units, on
    // this screen as on the reference one.
    EXPECT_FLOAT_EQ(camera.pixelsPerUnit(), 1920 / (2 * camera.orthographicSize)) << "the board keeps its size";
    EXPECT_FLOAT_EQ(camera.WorldToScreenPoint(camera.transform().position()).y, 1200);

    SDL_Surface* frame = renderer->Render(*game->engine);
    ExpectBackdropAtTheEdges(frame);
    app_test::ExpectMatchesReference(frame, "screen-20x9-board");
}

TEST_F(ScreenShapeTest, ANotchedPhoneKeepsTheUiInsideTheSafeAreaAndTheShadeCoversAll) {
    Open({0, 40, 0, 20});  // 80 and 40 screen pixels at 1080 wide
    auto* settings = ::game::GameSettingsManager::Instance.get();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(Middle(*game->engine->Find("Gear")).y, 2400 - 80 - 90);
    EXPECT_FLOAT_EQ(Middle(*game->engine->Find("HintButton")).y, 40 + 150);
    // Every switch off: grey badges with their things crossed out.
    Music().ToggleMusic();
    ::game::SFXManager::Instance->ToggleSFX();
    settings->ToggleVibration();
    settings->settingsScreen->Show(/*immediate=*/true);
    game->Frames(1);
    // The settings screen is a centred thing; its shade grows to the whole screen.
    const auto* shade = settings->settingsScreen->transform().GetChild(0)->gameObject().GetComponent<engine::UIRect>();
    EXPECT_EQ(shade->screenMin(), engine::Vector2(0, 0));
    EXPECT_EQ(shade->screenMax(), engine::Vector2(1080, 2400));
    app_test::ExpectMatchesReference(renderer->Render(*game->engine), "screen-20x9-notch-switches-off");
}

// A room's Next button stands on a spot of the room, where the tutorial's pointer shows it: it stays
// with the world, while the room's counter goes to the top.
TEST_F(ScreenShapeTest, ARoomKeepsItsNextButtonOnItsSpotOfTheRoom) {
    Open({}, {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}, {"Cash", 40}});
    game->levels().LoadSpceficLevel(game->assets->content().scenes.firstRoomIndex);
    game->FramesUntilLoaded();
    game->Frames(70);  // the pointer's glide to the tutorial button
    const engine::Camera& camera = *engine::Camera::main(*game->engine);
    const engine::Vector2 spot = ::game::kRoomOrigin + ::game::kRoomNextButtonPosition;
    const engine::Vector2 next = Middle(*game->engine->Find("NextButton"));
    EXPECT_TRUE(engine::ApproxEqual(next, camera.WorldToScreenPoint({spot.x, spot.y, 0}).xy(), 0.01f));
    EXPECT_FLOAT_EQ(Middle(*game->engine->Find("RoomCounter")).y, 1630 + 480);
    SDL_Surface* frame = renderer->Render(*game->engine);
    app_test::ExpectMatchesReference(frame, "screen-20x9-room");
}

// Each switch's button shows another glyph, another colour and another word once switched, and back again.
TEST_F(ScreenShapeTest, SwitchesDifferInIconAndColourWhenOnAndOff) {
    Open();
    auto* settings = ::game::GameSettingsManager::Instance.get();
    ASSERT_NE(settings, nullptr);
    struct Switch {
        const char* what;
        const char* caption;
        const engine::Ref<engine::Image>& image;
        std::function<void()> toggle;
    };
    const Switch switches[] = {
        {"music", "MusicState", Music().musicIMG, [this] { Music().ToggleMusic(); }},
        {"sound", "SoundState", ::game::SFXManager::Instance->sfxBtnIMG, [] { ::game::SFXManager::Instance->ToggleSFX(); }},
        {"vibration", "VibrationState", settings->vibrationBtnIMG, [settings] { settings->ToggleVibration(); }},
    };
    // And the word beside the button says it, as of the next frame.
    auto said = [this](const char* caption) {
        game->Frames(1);
        return game->engine->Find(caption)->GetComponent<engine::TextLabel>()->text;
    };
    // What the composer draws of a button: its colour times its badge's tint, and the badge's glyph.
    auto look = [](const engine::Image& image) {
        const engine::Color c = image.color, t = image.sprite->tint;
        return std::make_pair(engine::Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}, image.sprite->glyph);
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(s.image);
        const auto on = look(*s.image);
        EXPECT_EQ(said(s.caption), "On");
        s.toggle();
        const auto off = look(*s.image);
        EXPECT_EQ(said(s.caption), "Off");
        EXPECT_NE(on.second, off.second);
        EXPECT_GT(std::abs(on.first.g - off.first.g) + std::abs(on.first.r - off.first.r), 0.2f) << "the colours differ plainly";
        // On is the teal of the game's other buttons, off a grey: no channel far from the others.
        EXPECT_LT(std::max({off.first.r, off.first.g, off.first.b}) - std::min({off.first.r, off.first.g, off.first.b}), 0.05f);
        s.toggle();
        EXPECT_EQ(look(*s.image), on);
        EXPECT_EQ(said(s.caption), "On");
    }
}

}  // namespace
