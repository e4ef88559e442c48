#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/analytics/JsonlAnalytics.h"
#include "engine/base/Log.h"
#include "engine/render/TextLabel.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/autoplay/Autoplayer.h"
#include "game/rooms/RoomManager.h"
#include "game/scenes/GameFacade.h"
#include "support/BoardTestHelpers.h"
#include "support/GameHarness.h"
#include "tests/game/rooms/RoomTestRig.h"

namespace engine {
void PrintTo(const AnalyticsCall& call, std::ostream* os) { *os << call.client << ": " << call.text; }
}  // namespace engine

using engine::AnalyticsCall;
using engine::AnalyticsCallLog;
using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

// The design's calls alone, without the game's own events beside them.
AnalyticsCallLog Designed(const AnalyticsCallLog& log) {
    AnalyticsCallLog out;
    for (const auto& call : log)
        if (call.text.rfind("event ", 0) != 0) out.push_back(call);
    return out;
}

// The game's own events, as "name member=value ...".
std::vector<std::string> GameEvents(const AnalyticsCallLog& log) {
    std::vector<std::string> out;
    for (const auto& call : log)
        if (call.text.rfind("event ", 0) == 0) out.push_back(call.text.substr(6));
    return out;
}

// The members of a game event whose values hold no blanks.
std::map<std::string, std::string> Members(const std::string& event) {
    std::map<std::string, std::string> out;
    std::istringstream words(event);
    std::string word;
    words >> word;
    out["event"] = word;
    while (words >> word) out[word.substr(0, word.find('='))] = word.substr(word.find('=') + 1);
    return out;
}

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
    // The session's first line comes before the design's first event.
    ASSERT_FALSE(f.h.analytics->empty());
    EXPECT_EQ(f.h.analytics->front(), (AnalyticsCall{"progression", "event session_start"}));
    EXPECT_EQ(Designed(*f.h.analytics), (AnalyticsCallLog{{"progression", "initialize"}, {"progression", "start 7"}, {"progression", "start 7"}}));
    EXPECT_EQ(f.LogLines("<color=yellow> [Analysis Event] GameStart </color>"), 1u);
    EXPECT_EQ(f.LogLines("<color=yellow> [Analysis Event] LevelStart: 7 </color>"), 2u);

    // A room load reports the level number too, not the room; the room itself reports the visit.
    f.h.analytics->clear();
    f.h.levels().LoadSpceficLevel(f.h.levels().firstRoomIndex);
    f.h.FramesUntilLoaded();
    EXPECT_EQ(*f.h.analytics, (AnalyticsCallLog{
                                  {"progression", "design Enter:Room 1"}, {"progression", "start 7"}, {"progression", "start 7"}}));
}

TEST(AnalyticsManager, AWonLevelSendsItsThreeEventsInOrderAndItsResultAfterTheComplete) {
    AnalyticsFixture f(true);
    f.h.Frames(60);
    f.h.analytics->clear();
    f.h.levels().OnLevelEnd.Invoke(true);
    EXPECT_EQ(*f.h.analytics, (AnalyticsCallLog{{"attribution", "af_level_achieved af_level=7"},
                                                {"progression", "complete 7"},
                                                {"progression", "event level_result level=7 won=true seconds=1.000 swaps=0 hints=0"},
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
        EXPECT_EQ(*f.h.analytics, (AnalyticsCallLog{{"progression", std::string("design ") + c.name}})) << c.name;
        EXPECT_EQ(f.LogLines(std::string("<color=yellow> [Analysis Event]: ") + c.name + " </color>"), 1u) << c.name;
    }
    f.h.analytics->clear();
    f.h.levels().OnLevelEnd.Invoke(true);
    EXPECT_EQ(Designed(*f.h.analytics).size(), 3u);
    EXPECT_EQ(f.LogLines("<color=yellow> [Analysis Event] LevelComplete: af_level 7 </color>"), 0u);
}

// Two word levels, a room paid for in three payments over two visits and completed, and a quit in
// the third level, played by the autoplayer through the real game.
TEST(AnalyticsManager, AScriptedRunBooksEveryCoinAndEachLevelsResultAndTheQuit) {
    game::GameContent content = ShippedContent();
    const int32_t perWord = content.economy.coinsPerWord;
    const auto coins = [&](std::size_t level) { return static_cast<int32_t>(content.levels.levels.at(level).words.size()) * perWord; };
    const int32_t firstWin = coins(0), secondWin = coins(1);
    ASSERT_GE(secondWin, 2);
    // The first part costs a coin more than the first win pays, the second one coin.
    game::RoomContent room = testing_support::FourPartRoom();
    room.parts.resize(2);
    room.parts[0].price = firstWin + 1;
    room.parts[1].price = 1;
    content.rooms.rooms.at(0) = room;
    content.room = testing_support::LinearRoomTuning();
    GameHarness h(content, {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 1}, {"LEVEL_INDEX", content.scenes.firstLevelIndex}, {"Cash", 1}});
    h.engine->random().Seed(7);
    h.Boot();

    game::Autoplayer player(*h.engine, /*useHints=*/true, /*spendInRooms=*/true);
    std::vector<game::Autoplayer::LevelReport> levels;
    // Game time from each load's level start to the win panel's button, whose tap lands a frame later.
    std::vector<double> played;
    double started = 0;
    engine::Connection starts = h.levels().OnLevelStart.Connect([&](int32_t) { started = h.engine->clock().time(); });
    int roomsLeft = 0;
    player.onLevelDone = [&](const auto& r) {
        levels.push_back(r);
        played.push_back(h.engine->clock().time() + 1.0 / 60 - started);
    };
    player.onRoomDone = [&](const auto&) { ++roomsLeft; };
    const auto inThirdLevel = [&] { return roomsLeft == 2 && game::GameFacade(*h.engine).LevelRunning(); };
    for (int frame = 0; frame < 60 * 60 * 5 && !inThirdLevel() && !player.stuck(); ++frame) {
        player.Act();
        h.Frames(1);
    }
    ASSERT_TRUE(inThirdLevel());
    ASSERT_EQ(levels.size(), 2u);
    // A few swaps into the third level, and the game quits.
    for (int frame = 0; frame < 240; ++frame) {
        player.Act();
        h.Frames(1);
    }
    ASSERT_EQ(levels.size(), 2u) << "the third level must still be under way";
    h.engine->Quit();

    const auto events = GameEvents(*h.analytics);
    const auto resource = [](const char* flow, int32_t amount, const char* type, const std::string& id, int32_t balance) {
        return std::string("resource flow=") + flow + " currency=coin amount=" + std::to_string(amount) + " itemType=" + type +
               " itemId=" + id + " balance=" + std::to_string(balance);
    };
    const std::vector<std::string> coinLines = {
        resource("sink", 1, "hint", "hint", 0),
        resource("source", firstWin, "word", "1", firstWin),
        resource("sink", firstWin, "room_part", "Room 1:0", 0),  // an instalment: the part costs a coin more
        resource("source", secondWin, "word", "2", secondWin),
        resource("sink", 1, "room_part", "Room 1:0", secondWin - 1),  // the rest of its price
        resource("sink", 1, "room_part", "Room 1:1", secondWin - 2),
    };
    std::vector<std::string> names, booked;
    std::vector<std::map<std::string, std::string>> results;
    for (const auto& e : events) {
        const auto m = Members(e);
        names.push_back(m.at("event"));
        if (m.at("event") == "resource") booked.push_back(e);
        if (m.at("event") == "level_result" || m.at("event") == "level_quit") results.push_back(m);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"session_start", "resource", "resource", "level_result", "resource", "resource",
                                               "level_result", "resource", "resource", "level_quit", "session_end"}));
    EXPECT_EQ(booked, coinLines);
    ASSERT_EQ(results.size(), 3u);
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE("level " + std::to_string(k + 1));
        EXPECT_EQ(results[k].at("level"), std::to_string(k + 1));
        EXPECT_EQ(results[k].at("won"), "true");
        // The autoplayer's own counts: the card pairs it tapped and the hints it bought.
        EXPECT_EQ(results[k].at("swaps"), std::to_string(levels[k].swaps));
        EXPECT_EQ(results[k].at("hints"), std::to_string(levels[k].hints));
        EXPECT_NEAR(std::stod(results[k].at("seconds")), played[k], 1e-3);
    }
    EXPECT_EQ(levels[0].hints, 1);
    EXPECT_EQ(results[2].at("level"), "3");
    EXPECT_EQ(results[2].count("won"), 0u);
    EXPECT_GT(std::stoi(results[2].at("swaps")), 0);
    EXPECT_GT(std::stod(results[2].at("seconds")), 0.0);
    // The design's room events around it: the room completes on the second visit.
    const auto designed = Designed(*h.analytics);
    EXPECT_NE(std::find(designed.begin(), designed.end(), AnalyticsCall{"progression", "design Completed:Room 1"}), designed.end());

    // A second quit (a front-end that quits twice) ends nothing twice.
    const std::size_t calls = h.analytics->size();
    h.engine->Quit();
    EXPECT_EQ(h.analytics->size(), calls);
}

TEST(AnalyticsManager, WithTheSwitchOffNothingIsWrittenButTheLogLinesStay) {
    engine::MemoryLogSink log;
    engine::LogSinkScope scope{log};
    GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 7}, {"LEVEL_INDEX", 8}, {"ANALYTICS_CONSENT", 0}});
    h.Boot();
    h.FramesUntilLoaded();
    auto& analytics = *game::AnalyticsManager::Instance;
    analytics.OnUseHint(8);
    analytics.ResourceEvent(game::CoinFlow::Sink, "Cash", 1, {"hint", "hint"}, 4);
    h.levels().OnLevelEnd.Invoke(true);
    h.engine->SetApplicationPaused(true);
    h.engine->SetApplicationPaused(false);
    h.engine->Quit();
    EXPECT_TRUE(h.analytics->empty());
    EXPECT_TRUE(std::any_of(log.entries.begin(), log.entries.end(),
                            [](const auto& e) { return e.message == "<color=yellow> [Analysis Event]: Used:Hint : LevelNumber :8 </color>"; }));
    EXPECT_FALSE(game::GameFacade(*h.engine).AnalyticsAllowed());
}

// The settings screen's switch: its key, its picture and caption, and what it lets through.
TEST(AnalyticsManager, TheSettingsSwitchStoresItselfAndBeginsANewSessionWhenTurnedOn) {
    GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 7}, {"LEVEL_INDEX", 8}});
    h.Boot();
    h.FramesUntilLoaded();
    auto& analytics = *game::AnalyticsManager::Instance;
    EXPECT_EQ(h.prefs().GetInt("ANALYTICS_CONSENT"), 1);  // a fresh save says so at once
    ASSERT_TRUE(analytics.analyticsBtnIMG);
    EXPECT_EQ(analytics.analyticsBtnIMG->sprite, analytics.analyticsOnSprite);
    game::GameFacade(*h.engine).OpenSettings();
    h.Frames(30);
    auto* button = h.engine->Find("AnalyticsButton");
    ASSERT_NE(button, nullptr);

    struct Step { bool on; const char* caption; };
    for (const Step step : {Step{false, "Off"}, Step{true, "On"}}) {
        SCOPED_TRACE(step.caption);
        h.analytics->clear();
        testing_support::QueueUiTap(*h.engine, *button);
        h.Frames(2);
        EXPECT_EQ(analytics.analyticsState, step.on);
        EXPECT_EQ(h.prefs().GetInt("ANALYTICS_CONSENT"), step.on ? 1 : 0);
        EXPECT_EQ(analytics.analyticsBtnIMG->sprite, step.on ? analytics.analyticsOnSprite : analytics.analyticsOffSprite);
        auto* caption = h.engine->Find("AnalyticsState");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetComponent<engine::TextLabel>()->text, step.caption);
        // Off writes not even a goodbye; on opens a session of its own.
        EXPECT_EQ(GameEvents(*h.analytics), step.on ? std::vector<std::string>{"session_start"} : std::vector<std::string>{});
    }
}

// A page hidden but still stepped (the game paused, its frames going on) writes what happens then
// in a session of its own, so that a session's end is always its last line.
TEST(AnalyticsManager, ALineAfterTheSessionsEndOpensTheNextSession) {
    GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 7}, {"LEVEL_INDEX", 8}});
    h.Boot();
    h.FramesUntilLoaded();
    h.engine->SetApplicationPaused(true);
    h.analytics->clear();
    h.levels().LoadSpceficLevel(h.levels().firstRoomIndex);
    h.FramesUntilLoaded();
    h.engine->SetApplicationPaused(false);
    h.engine->Quit();
    // The resume finds that session open and begins none.
    ASSERT_EQ(h.analytics->size(), 5u);
    EXPECT_EQ(AnalyticsCallLog(h.analytics->begin(), h.analytics->begin() + 4),
              (AnalyticsCallLog{{"progression", "event session_start"},
                                {"progression", "design Enter:Room 1"},
                                {"progression", "start 7"},
                                {"progression", "start 7"}}));
    EXPECT_EQ(h.analytics->back().text.rfind("event session_end seconds=", 0), 0u) << h.analytics->back().text;
}

// The members of every JSON line, from the real game's lines: one session numbered across the
// three clients in the order written, and a new one after a pause.
TEST(AnalyticsManager, APauseEndsTheSessionAndTheResumeBeginsANewOne) {
    struct SharedSink final : engine::JsonLineSink {
        std::shared_ptr<std::vector<std::string>> lines;
        explicit SharedSink(std::shared_ptr<std::vector<std::string>> l) : lines(std::move(l)) {}
        void Write(std::string line) override { lines->push_back(std::move(line)); }
        void Flush() override {}
    };
    auto lines = std::make_shared<std::vector<std::string>>();
    GameHarness h(ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 7}, {"LEVEL_INDEX", 8}});
    h.engine->SetAnalytics(engine::MakeJsonlAnalytics(std::make_shared<SharedSink>(lines), std::make_shared<SharedSink>(lines),
                                                      std::make_shared<SharedSink>(lines),
                                                      std::make_shared<engine::AnalyticsSession>("headless")));
    h.Boot();
    h.FramesUntilLoaded();
    h.Frames(30);
    h.engine->SetApplicationPaused(true);
    h.engine->SetApplicationPaused(false);
    h.Frames(30);
    h.levels().OnLevelEnd.Invoke(true);
    h.engine->Quit();

    std::vector<nlohmann::json> parsed;
    for (const auto& line : *lines) parsed.push_back(nlohmann::json::parse(line));
    std::vector<std::string> events;
    for (const auto& j : parsed) events.push_back(j["event"]);
    EXPECT_EQ(events, (std::vector<std::string>{"session_start", "initialize", "progression", "progression", "level_quit", "session_end",
                                                "session_start", "af_level_achieved", "progression", "level_result",
                                                "level_completed", "session_end"}));
    ASSERT_EQ(parsed.size(), events.size());
    // The level under way at the pause is written as left, and its result still counts all of it.
    EXPECT_EQ(parsed[4]["level"], 7);
    EXPECT_NEAR(parsed[4]["seconds"].get<double>(), 0.5, 1e-3);
    EXPECT_NEAR(parsed[9]["seconds"].get<double>(), 1.0, 1e-3);
    const std::string first = parsed[0]["session"], second = parsed[6]["session"];
    EXPECT_NE(first, second);
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        SCOPED_TRACE(lines->at(i));
        const auto& j = parsed[i];
        const bool inFirst = i < 6;
        EXPECT_EQ(j["session"], inFirst ? first : second);
        EXPECT_EQ(j["seq"], inFirst ? i + 1 : i - 5);
        EXPECT_EQ(j["build"], engine::BuildVersion());
        EXPECT_EQ(j["platform"], "headless");
        const std::string id = j["session"];
        EXPECT_EQ(id.size(), 16u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

}  // namespace
