#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/autoplay/Autoplayer.h"
#include "game/rooms/PurchaseButton.h"
#include "game/rooms/RoomManager.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

// From a fresh save through the tutorial, the word levels and the rooms by taps alone, until a
// second room is complete; the stored room keys are checked at every room left.
TEST(RoomsFlow, AFreshGamePlaysThroughLevelsAndRoomsToASecondCompletedRoom) {
    const auto content = ShippedContent();
    GameHarness h(content);
    h.engine->random().Seed(7);
    h.Boot();
    game::Autoplayer player(*h.engine);
    struct Left {
        game::Autoplayer::RoomReport report;
        engine::PrefsValues stored;
    };
    std::vector<Left> rooms;
    player.onRoomDone = [&](const auto& r) { rooms.push_back({r, h.prefs().Values()}); };

    auto completedRooms = [&] {
        int n = 0;
        for (const auto& left : rooms) n += left.report.completed ? 1 : 0;
        return n;
    };
    int frames = 0;
    while (completedRooms() < 2 && !player.stuck() && frames < 60 * 60 * 60) {
        player.Act();
        h.Frames(1);
        ++frames;
    }
    ASSERT_FALSE(player.stuck());
    ASSERT_EQ(h.prefs().GetInt("GAME_ROUND"), 2) << "after " << frames << " frames and " << rooms.size() << " room visits";

    const int first = content.scenes.firstRoomIndex;
    int round = 0;
    for (const auto& [r, stored] : rooms) {
        SCOPED_TRACE("room " + r.roomID + " in round " + std::to_string(round));
        EXPECT_EQ(r.sceneIndex, first + round) << "a room is visited until it is complete";
        EXPECT_EQ(r.roomID, content.rooms.rooms.at(static_cast<std::size_t>(round)).roomID);
        // Every part bought in this round is stored under its round's key.
        int bought = 0;
        for (const auto& part : content.rooms.rooms.at(static_cast<std::size_t>(round)).parts) {
            const auto key = "CURRENT_ROOM" + std::to_string(round) + r.roomID + std::to_string(part.index);
            bought += stored.contains(key) && stored.at(key) == 1 ? 1 : 0;
        }
        // A completed room's keys go with its round: nothing reads them again.
        EXPECT_EQ(bought, r.completed ? 0 : r.partsBought);
        if (r.completed) {
            EXPECT_EQ(stored.at("CURRENT_ROOM"), r.sceneIndex + 1);
            EXPECT_EQ(stored.at("GAME_ROUND"), round + 1);
            ++round;
        }
    }
    EXPECT_EQ(round, 2);
    EXPECT_GE(h.prefs().GetInt("Cash"), 0);
}

}  // namespace

namespace {

// The last room completed: the next visit starts the rooms over at the first, with nothing bought
// (the keys carry the new completed-room count) and the counter going on.
TEST(RoomsFlow, AfterTheLastRoomTheRoomsStartOverAtTheFirst) {
    const auto content = ShippedContent();
    const auto& scenes = content.scenes;
    const auto& last = content.rooms.rooms.back();
    engine::PrefsValues stored{{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 40}, {"Cash", 100},
                               {"GAME_ROUND", 4}, {"CURRENT_ROOM", scenes.lastRoomIndex}};
    for (std::size_t i = 0; i + 1 < last.parts.size(); ++i)
        stored["CURRENT_ROOM4" + last.roomID + std::to_string(last.parts[i].index)] = 1;
    GameHarness h(content, stored);
    h.Boot();
    h.FramesUntilLoaded();
    h.levels().LoadSpceficLevel(h.prefs().GetInt("CURRENT_ROOM"));
    h.FramesUntilLoaded();
    ASSERT_EQ(h.sceneIndex(), scenes.lastRoomIndex);

    auto& button = *game::RoomManager::instance->purchaseButtons.back();
    h.engine->input().QueueTap(engine::Camera::main(*h.engine)->WorldToScreenPoint(button.transform().position()).xy());
    ASSERT_GE(h.FramesUntil([] { return game::RoomManager::instance->completed(); }, 1200), 0);
    EXPECT_EQ(h.prefs().GetInt("CURRENT_ROOM"), scenes.lastRoomIndex + 1);
    EXPECT_EQ(h.prefs().GetInt("GAME_ROUND"), 5);

    h.levels().LoadSpceficLevel(h.prefs().GetInt("CURRENT_ROOM"));  // as the next won level does
    h.FramesUntilLoaded();
    EXPECT_EQ(h.sceneIndex(), scenes.firstRoomIndex);
    EXPECT_EQ(h.prefs().GetInt("CURRENT_ROOM"), scenes.firstRoomIndex);
    auto& first = *game::RoomManager::instance;
    EXPECT_EQ(first.roomID, content.rooms.rooms.front().roomID);
    EXPECT_EQ(first.soldCount, 0);
    EXPECT_EQ(first.roomCounter->text, "Room 6");
}

}  // namespace
