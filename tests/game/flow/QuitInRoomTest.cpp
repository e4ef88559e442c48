// A player who wins a level and then quits (or is killed) before the room's next button comes back
// to that room, not to the won level: the win pays once, no coin is lost, and the room's next
// button then moves the progress on exactly as it would have without the restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
#include "game/level/GameLevelManager.h"
#include "game/rooms/PurchaseButton.h"
#include "game/rooms/RoomManager.h"
#include "support/BoardTestHelpers.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

const game::GameContent kContent = ShippedContent();
const game::SceneLayout& kScenes = kContent.scenes;

// Where the player stops after the win panel's next tap, and how.
enum class Stop { KilledAtTheTap, KilledWhileTheRoomLoads, KilledInTheRoom, KilledAfterBuyingAPart, QuitInTheRoom };

std::string Name(Stop s) {
    switch (s) {
        case Stop::KilledAtTheTap: return "killed at the win's next tap";
        case Stop::KilledWhileTheRoomLoads: return "killed while the room loads";
        case Stop::KilledInTheRoom: return "killed in the room";
        case Stop::KilledAfterBuyingAPart: return "killed after buying a part";
        case Stop::QuitInTheRoom: return "quit in the room";
    }
    return "";
}

struct WonLevel {
    const char* name;
    engine::PrefsValues stored;  // the save the level is played from
    int scene;
    int32_t award;
};

const std::vector<WonLevel> kWins = {
    {"the third word level", {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 3}, {"LEVEL_INDEX", kScenes.firstLevelIndex + 2}, {"Cash", 10}},
     kScenes.firstLevelIndex + 2, static_cast<int32_t>(kContent.levels.levels.at(2).words.size())},
    {"the last word level",
     {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 400}, {"LEVEL_INDEX", kScenes.lastLevelIndex}, {"Cash", 10}, {"GAME_ROUND", 2},
      {"CURRENT_ROOM", kScenes.firstRoomIndex + 2}},
     kScenes.lastLevelIndex, static_cast<int32_t>(kContent.levels.levels.back().words.size())},
    {"the tutorial", {}, kScenes.tutorialLevelIndex, kContent.economy.tutorialCoins},
};

std::unique_ptr<GameHarness> Launch(const engine::PrefsValues& stored) {
    auto h = std::make_unique<GameHarness>(kContent, stored);
    h->Boot();
    h->FramesUntilLoaded();
    return h;
}

// Shows the win panel and taps its next button, as a player who has solved the last word does.
void TakeTheWin(GameHarness& h) {
    auto& keeper = *game::GameLevelManager::instance;
    keeper.OnLevelComplete();
    h.Frames(30);
    testing_support::QueueUiTap(*h.engine, keeper.winningScreenElement->gameObject().GetComponentInChildren<engine::Button>()->gameObject());
    h.Frames(1);
}

void TapRoomNext(GameHarness& h) {
    testing_support::QueueUiTap(*h.engine, *h.engine->Find("NextButton"));
    h.Frames(1);
    h.FramesUntilLoaded();
}

// What the room's next button leaves in the save.
engine::PrefsValues Progress(GameHarness& h) {
    engine::PrefsValues out;
    for (const char* key : {"LEVEL_INDEX", "CURRENT_LEVEL", "THANKS_FOR_PLAYING_POPUP", "PLAYER_FINISHED_THE_DEMO", "LAST_SAVED_LEVEL_INDEX",
                            "LAST_SAVED_LEVEL", "FINISHED_TUTORIAL"})
        if (h.backend->Stored().contains(key)) out[key] = h.backend->Stored().at(key);
    return out;
}

TEST(QuitInRoom, TheNextLaunchOpensTheRoomTheWinLedToAndTheWinPaysOnce) {
    for (const auto& win : kWins) {
        // The same win without a restart: what the room's next button stores and loads.
        engine::PrefsValues straight;
        int straightNext = 0;
        int32_t paid = 0;
        int room = 0;
        {
            auto h = Launch(win.stored);
            ASSERT_EQ(h->sceneIndex(), win.scene) << win.name;
            const int32_t before = h->prefs().GetInt("Cash");
            TakeTheWin(*h);
            paid = h->prefs().GetInt("Cash") - before;
            h->FramesUntil([&] { return game::RoomManager::instance && !h->levels().isLoading(); }, 600);
            room = h->sceneIndex();
            TapRoomNext(*h);
            straight = Progress(*h);
            straightNext = h->sceneIndex();
        }
        EXPECT_EQ(paid, win.award) << win.name;

        for (Stop stop : {Stop::KilledAtTheTap, Stop::KilledWhileTheRoomLoads, Stop::KilledInTheRoom, Stop::KilledAfterBuyingAPart,
                          Stop::QuitInTheRoom}) {
            SCOPED_TRACE(std::string(win.name) + ", " + Name(stop));
            engine::PrefsValues saved;
            int32_t cash = 0;  // the balance the player last saw
            {
                auto h = Launch(win.stored);
                TakeTheWin(*h);
                // The room starts loading one second after the tap and is up some forty frames later.
                if (stop != Stop::KilledAtTheTap) h->Frames(stop == Stop::KilledWhileTheRoomLoads ? 75 : 120);
                if (stop == Stop::KilledWhileTheRoomLoads) {
                    ASSERT_TRUE(h->levels().isLoading());
                }
                if (stop >= Stop::KilledInTheRoom) {
                    ASSERT_EQ(h->sceneIndex(), room);
                }
                if (stop == Stop::KilledAfterBuyingAPart) {
                    const int32_t before = h->prefs().GetInt("Cash");
                    auto& button = *game::RoomManager::instance->purchaseButtons.front();
                    testing_support::QueueWorldTap(*h->engine, button.transform().position());
                    h->Frames(1);
                    ASSERT_LT(h->prefs().GetInt("Cash"), before) << "something was paid";
                }
                if (stop == Stop::QuitInTheRoom) h->engine->Quit();
                cash = h->prefs().GetInt("Cash");
                saved = h->backend->Stored();  // a kill keeps only what was saved
            }
            auto h = Launch(saved);
            ASSERT_EQ(h->sceneIndex(), room) << "back in the room, not in the won level";
            EXPECT_EQ(h->engine->Find("AllLevelsPlayed") != nullptr, win.scene == kScenes.lastLevelIndex)
                << "the room knows which level was won";
            EXPECT_EQ(h->prefs().GetInt("Cash"), cash) << "no coin paid twice, none lost";
            TapRoomNext(*h);
            EXPECT_EQ(h->sceneIndex(), straightNext);
            EXPECT_EQ(Progress(*h), straight);
            // Past the room's next button, a launch opens the next level as it always did.
            const engine::PrefsValues afterNext = h->backend->Stored();
            h.reset();
            EXPECT_EQ(Launch(afterNext)->sceneIndex(), straightNext);
        }
    }
}

}  // namespace
