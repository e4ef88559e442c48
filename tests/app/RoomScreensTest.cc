// The room's and the settings screen's states that only a frame shows, drawn by the snapshot
// renderer against the committed references: the completed room's banner once the last tag has
// counted down, with the next room's parts; a settings switch flipped by a tap on its name; and
// the room on landscape screens, grown beside its column.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/render/ScreenFit.h"
#include "app/render/SnapshotRenderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/AnimatedPanel.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/rooms/PurchaseButton.h"
#include "game/rooms/RoomManager.h"
#include "support/BoardTestHelpers.h"
#include "support/GameHarness.h"

namespace {

class RoomScreensTest : public testing::Test {
protected:
    // The game booted on a WxH screen for a player past the tutorial.
    void Open(int width, int height, engine::PrefsValues stored) {
        std::string reason;
        fonts = app_test::Fonts(reason);
        if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
        renderer = std::make_unique<app::SnapshotRenderer>(width, height, *fonts);
        ASSERT_TRUE(renderer->Open(reason)) << reason;
        stored.emplace("FINISHED_TUTORIAL", 1);
        stored.emplace("CURRENT_LEVEL", 2);
        game = std::make_unique<testing_support::GameHarness>(testing_support::ShippedContent(), std::move(stored));
        game->engine->random().Seed(4);
        game->engine->screen() = app::FitScreen(width, height, {});
        game->Boot();
        game->FramesUntilLoaded();
    }
    void EnterFirstRoom() {
        game->levels().LoadSpceficLevel(game->assets->content().scenes.firstRoomIndex);
        game->FramesUntilLoaded();
    }
    void Tap(::game::PurchaseButton& button) {
        testing_support::QueueWorldTap(*game->engine, button.transform().position());
        game->Frames(1);
    }
    void Expect(const std::string& name) { app_test::ExpectMatchesReference(renderer->Render(*game->engine), name); }

    std::optional<app::FontFiles> fonts;
    std::unique_ptr<app::SnapshotRenderer> renderer;
    std::unique_ptr<testing_support::GameHarness> game;
};

// The sofa (9 coins) tapped, then the picture (3), the last two parts of the living room: the
// picture's pop-in completes the room while the sofa still counts; the banner, with the kitchen's
// parts, comes up once the sofa's tag has gone.
TEST_F(RoomScreensTest, TheCompletedRoomsBannerAfterTheLastCount) {
    const auto content = testing_support::ShippedContent();
    const auto& room = content.rooms.rooms.at(0);
    engine::PrefsValues stored{{"Cash", 40}, {"RoomTutorial", 1}};
    for (const auto& part : room.parts)
        if (part.name != "sofa" && part.name != "picture") stored["CURRENT_ROOM0" + room.roomID + std::to_string(part.index)] = 1;
    Open(540, 960, stored);
    EnterFirstRoom();
    auto& manager = *::game::RoomManager::instance;
    ::game::PurchaseButton* sofa = nullptr;
    ::game::PurchaseButton* picture = nullptr;
    for (const auto& button : manager.purchaseButtons) {
        const std::string& name = room.parts.at(static_cast<std::size_t>(&button - manager.purchaseButtons.data())).name;
        if (name == "sofa") sofa = button.get();
        if (name == "picture") picture = button.get();
    }
    ASSERT_TRUE(sofa && picture);
    Tap(*sofa);
    Tap(*picture);
    ASSERT_GE(game->FramesUntil([&] { return manager.completeBanner->shown(); }, 600), 0);
    EXPECT_FALSE(sofa->gameObject().activeSelf()) << "the sofa's tag has counted down and gone";
    game->Frames(static_cast<int>(::game::RoomCompleteBanner::kFadeSeconds * 60) + 1);
    Expect("room-complete-banner");
}

// A tap on the word "Music", not on its round button, switches the music off.
TEST_F(RoomScreensTest, ASettingsSwitchTappedOnItsName) {
    Open(540, 960, {});
    game->Frames(60);  // the loading screen fades out
    ::game::GameSettingsManager::Instance->settingsScreen->Show(/*immediate=*/true);
    game->Frames(1);
    testing_support::QueueUiTap(*game->engine, *game->engine->Find("MusicLabel"));
    game->Frames(2);
    Expect("settings-music-off-by-its-name");
}

// A fresh living room on a landscape tablet and on a landscape phone.
TEST_F(RoomScreensTest, TheRoomOnLandscapeScreens) {
    for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{960, 540}}) {
        SCOPED_TRACE(w);
        Open(w, h, {{"Cash", 40}});
        EnterFirstRoom();
        game->Frames(70);  // the pointer's glide to the tutorial button
        Expect("room-landscape-" + std::to_string(w) + "x" + std::to_string(h));
    }
}

}  // namespace
