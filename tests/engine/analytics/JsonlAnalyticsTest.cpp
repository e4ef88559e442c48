#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/analytics/JsonlAnalytics.h"

namespace {

struct MemorySink final : engine::JsonLineSink {
    std::vector<std::string> lines;
    void Write(std::string line) override { lines.push_back(std::move(line)); }
    void Flush() override {}
};

// The game's own events as JSON: every kind of value, and text that needs escaping, reads back
// as it was given; a number JSON cannot hold is null rather than a line no reader can parse.
TEST(JsonlAnalytics, AGameEventsMembersReadBackAsTheyWereGiven) {
    auto progression = std::make_shared<MemorySink>();
    auto session = std::make_shared<engine::AnalyticsSession>("desktop");
    auto clients = engine::MakeJsonlAnalytics(progression, std::make_shared<MemorySink>(), std::make_shared<MemorySink>(), session);
    clients.progression->NewGameEvent("resource", {{"itemId", std::string("Room \"1\":2\n")},
                                                   {"amount", int64_t{-3}},
                                                   {"seconds", 12.3456},
                                                   {"won", true},
                                                   {"late", std::nan("")},
                                                   {"far", HUGE_VAL}});
    ASSERT_EQ(progression->lines.size(), 1u);
    const auto j = nlohmann::json::parse(progression->lines[0]);
    EXPECT_EQ(j["event"], "resource");
    EXPECT_EQ(j["itemId"], "Room \"1\":2\n");
    EXPECT_EQ(j["amount"], -3);
    EXPECT_DOUBLE_EQ(j["seconds"].get<double>(), 12.346);  // to the millisecond
    EXPECT_EQ(j["won"], true);
    EXPECT_TRUE(j["late"].is_null());
    EXPECT_TRUE(j["far"].is_null());
    EXPECT_EQ(j["session"], session->id());
    EXPECT_EQ(j["seq"], 1);
}

}  // namespace
