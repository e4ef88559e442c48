// A room whose last part is bought completes once, whatever the player does next: staying for the
// swing, leaving while the coins fly or the part pops in, or being killed before the completion
// reached the disk (the next visit completes it).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "tests/game/rooms/RoomTestRig.h"

using testing_support::RoomRig;

namespace {

constexpr int32_t kMaxRound = std::numeric_limits<int32_t>::max();

// The part keys of the test room in a round, bought or not.
engine::PrefsValues Bought(int32_t round, std::vector<int> parts, int32_t cash) {
    engine::PrefsValues stored{{"Cash", cash}};
    if (round != 0) stored["GAME_ROUND"] = round;
    for (int p : parts) stored["CURRENT_ROOM" + std::to_string(round) + "Test" + std::to_string(p)] = 1;
    return stored;
}

std::vector<std::string> Starting(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

std::ptrdiff_t Position(const std::vector<std::string>& events, const std::string& prefix) {
    auto it = std::find_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    return it == events.end() ? -1 : it - events.begin();
}

// The completion as the store on disk holds it: the next room, one more completed room, and none
// of the completed round's part keys.
void ExpectSavedCompletion(RoomRig& r, int roomScene, int32_t round) {
    const engine::PrefsValues& saved = r.h.backend->Stored();
    ASSERT_TRUE(saved.contains("CURRENT_ROOM"));
    EXPECT_EQ(saved.at("CURRENT_ROOM"), roomScene + 1);
    ASSERT_TRUE(saved.contains("GAME_ROUND"));
    EXPECT_EQ(saved.at("GAME_ROUND"), round);
    for (const auto& [key, value] : saved) EXPECT_NE(key.rfind("CURRENT_ROOM0Test", 0), 0u) << key << " left in the save";
}

struct LeaveCase {
    const char* name;
    // When the next button is tapped after the last part's paying tap.
    bool (*ready)(RoomRig&);
};

TEST(RoomCompletion, LeavingBeforeTheLastPartHasPoppedInCompletesTheRoomBeforeTheExitAndSavesIt) {
    const LeaveCase cases[] = {
        {"while its coins fly", [](RoomRig&) { return true; }},
        {"while the part pops in", [](RoomRig& r) { return r.part(3).transform().localScale().x > 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoomRig r(Bought(0, {0, 1, 2}, 100));
        const int scene = r.h.sceneIndex();
        r.Tap(r.button(3));
        ASSERT_GE(r.h.FramesUntil([&] { return c.ready(r); }, 600), 0);
        EXPECT_FALSE(r.manager().completed());
        r.TapNext();
        r.h.FramesUntilLoaded();
        ASSERT_NE(r.h.sceneIndex(), scene) << "the next word level is up";
        r.h.Frames(240);  // whatever of the room's animations could still run has run

        ExpectSavedCompletion(r, scene, 1);
        const auto events = r.DesignEvents();
        EXPECT_EQ(Starting(events, "Completed:"), (std::vector<std::string>{"Completed:Room 1"}));
        EXPECT_LT(Position(events, "Completed:Room 1"), Position(events, "Exit:Room 1: PurchasesDone :1"));
        EXPECT_GE(Position(events, "Completed:Room 1"), 0);

        r.Enter();
        EXPECT_EQ(r.h.sceneIndex(), scene + 1);
        EXPECT_EQ(r.manager().roomCounter->text, "Room 2");
    }
}

TEST(RoomCompletion, ARoomSavedWithEveryPartBoughtButNotCompletedCompletesOnTheNextVisit) {
    RoomRig r(Bought(0, {0, 1, 2, 3}, 0));
    auto& m = r.manager();
    const int scene = r.h.sceneIndex();
    EXPECT_TRUE(m.completed());
    EXPECT_EQ(m.roomProgressFill->fillAmount, 1.0f);
    EXPECT_EQ(r.h.prefs().GetInt("CURRENT_ROOM"), scene + 1);
    EXPECT_EQ(r.h.prefs().GetInt("GAME_ROUND"), 1);
    const auto events = r.DesignEvents();
    EXPECT_EQ(Starting(events, "Completed:"), (std::vector<std::string>{"Completed:Room 1"}));
    EXPECT_LT(Position(events, "Enter:Room 1"), Position(events, "Completed:Room 1"));
    EXPECT_EQ(m.roomCounter->text, "Room 1") << "the counter moves on with the next room";
    r.h.Frames(31);
    EXPECT_TRUE(m.confetiParticles->isPlaying()) << "the swing and the confetti celebrate it";

    r.TapNext();
    r.h.FramesUntilLoaded();
    ExpectSavedCompletion(r, scene, 1);
    EXPECT_EQ(Starting(r.DesignEvents(), "Completed:").size(), 1u);
    r.Enter();
    EXPECT_EQ(r.h.sceneIndex(), scene + 1);
}

TEST(RoomCompletion, AtTheTopOfTheCompletedRoomCountTheCounterReadsOnAndTheRoomStillCompletes) {
    RoomRig r(Bought(kMaxRound, {0, 1, 2}, 100));
    auto& m = r.manager();
    const int scene = r.h.sceneIndex();
    EXPECT_EQ(m.roomCounter->text, "Room 2147483648");
    EXPECT_EQ(m.soldCount, 3);
    r.Tap(r.button(3));
    r.LetCoinsLand(10);
    EXPECT_TRUE(m.completed());
    EXPECT_EQ(r.h.prefs().GetInt("CURRENT_ROOM"), scene + 1);
    EXPECT_EQ(r.h.prefs().GetInt("GAME_ROUND"), kMaxRound) << "the count stops at the top";
    // The round's keys go with the completion, so the room starts afresh when it is met again.
    for (int p = 0; p < 4; ++p) EXPECT_FALSE(r.h.prefs().HasKey("CURRENT_ROOM2147483647Test" + std::to_string(p)));
}

}  // namespace
