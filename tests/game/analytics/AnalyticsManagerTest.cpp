#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/analytics/AnalyticsManager.h"
#include "support/GameHarness.h"

using engine::AnalyticsCall;
using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

struct AnalyticsFixture {
    engine::MemoryLogSink log;
    engine::LogSinkScope scope{log};
    GameHarness h;
    explicit AnalyticsFixture(bool debug, engine::PrefsValues stored = {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 7}, {"LEVEL_INDEX", 8}})
        : h(Content(debug), std::move(stored)) {
        h.Boot();
        h.FramesUntilLoaded();
    }
    static game::GameContent Content(bool debug) {
        auto c = ShippedContent();
        c.analyticsDebug = debug;
        return c;
    }
    game::AnalyticsManager& analytics() { return *game::AnalyticsManager::Instance; }
    std::size_t LogLines(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& e : log.entries) n += e.message == text ? 1 : 0;
        return n;
    }
};

TEST(AnalyticsManager, EveryLoadSendsTwoProgressionStartsWithTheLevelNumber) {
    AnalyticsFixture f(true);
    EXPECT_EQ(*f.h.analytics, (engine::AnalyticsCallLog{{"progression", "initialize"}, {"progression", "start 7"}, {"progression", "start 7"}}));
    EXPECT_EQ(f.LogLines("<color=yellow> [Analysis Event] GameStart </color>"), 1u);
    EXPECT_EQ(f.LogLines("<color=yellow> [Analysis Event] LevelStart: 7 </color>"), 2u);

    // A room load reports the level number too, not the room; the room itself reports the visit.
    f.h.analytics->clear();
    f.h.levels().LoadSpceficLevel(f.h.levels().firstRoomIndex);
    f.h.FramesUntilLoaded();
    EXPECT_EQ(*f.h.analytics, (engine::AnalyticsCallLog{
                                  {"progression", "design Enter:Room 1"}, {"progression", "start 7"}, {"progression", "start 7"}}));
}

TEST(AnalyticsManager, AWonLevelSendsItsThreeEventsInOrder) {
    AnalyticsFixture f(true);
    f.h.analytics->clear();
    f.h.levels().OnLevelEnd.Invoke(true);
    EXPECT_EQ(*f.h.analytics, (engine::AnalyticsCallLog{{"attribution", "af_level_achieved af_level=7"},
                                                        {"progression", "complete 7"},
                                                        {"parameters", "level_completed LEVEL_NUMBER=7"}}));
    EXPECT_EQ(f.LogLines("<color=yellow> [Analysis Event] LevelComplete: af_level 7 </color>"), 1u);

    f.h.analytics->clear();
    const std::size_t lines = f.log.entries.size();
    f.h.levels().OnLevelEnd.Invoke(false);
    EXPECT_TRUE(f.h.analytics->empty());
    EXPECT_EQ(f.log.entries.size(), lines);
}

TEST(AnalyticsManager, DesignEventsAreAlwaysLoggedLevelEventsOnlyInDebug) {
    AnalyticsFixture f(false);
    EXPECT_EQ(f.LogLines("<color=yellow> [Analysis Event] GameStart </color>"), 0u);
    EXPECT_EQ(f.LogLines("<color=yellow> [Analysis Event] LevelStart: 7 </color>"), 0u);
    f.h.analytics->clear();
    struct Case { std::function<void(game::AnalyticsManager&)> call; const char* name; };
    const Case cases[] = {
        {[](auto& a) { a.EnterRoomEvent(2); }, "Enter:Room 2"},
        {[](auto& a) { a.ExitRoomEvent(2, 3); }, "Exit:Room 2: PurchasesDone :3"},
        {[](auto& a) { a.RoomCompletedEvent(4); }, "Completed:Room 4"},
        {[](auto& a) { a.OnUseHint(9); }, "Used:Hint : LevelNumber :9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.h.analytics->clear();
        c.call(f.analytics());
        EXPECT_EQ(*f.h.analytics, (engine::AnalyticsCallLog{{"progression", std::string("design ") + c.name}})) << c.name;
        EXPECT_EQ(f.LogLines(std::string("<color=yellow> [Analysis Event]: ") + c.name + " </color>"), 1u) << c.name;
    }
    f.h.analytics->clear();
    f.h.levels().OnLevelEnd.Invoke(true);
    EXPECT_EQ(f.h.analytics->size(), 3u);
    EXPECT_EQ(f.LogLines("<color=yellow> [Analysis Event] LevelComplete: af_level 7 </color>"), 0u);
}

}  // namespace
