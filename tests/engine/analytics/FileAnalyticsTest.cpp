#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/analytics/FileAnalytics.h"
#include "engine/analytics/JsonlEventWriter.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("letterloft-analytics-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};

std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(FileAnalytics, EachClientWritesTimestampedJsonLinesToItsOwnFile) {
    TempFolder t;
    {
        auto clients = engine::MakeFileAnalytics(t.path);
        clients.progression->Initialize();
        clients.progression->NewProgressionEvent(engine::ProgressionStatus::Start, "7");
        clients.progression->NewDesignEvent("Exit:Room 2: PurchasesDone :3");
        engine::EventParameters p;
        p.PutInt("LEVEL_NUMBER", 7);
        clients.parameters->LogEvent("level_completed", p);
        clients.attribution->SendEvent("af_level_achieved", {{"af_level", "7 \"quoted\""}});
        for (auto& flush : clients.flushers) flush();
        auto progression = ReadLines(t.path / "progression.jsonl");
        ASSERT_EQ(progression.size(), 3u);
        EXPECT_EQ(progression[1]["status"], "start");
        EXPECT_EQ(progression[1]["progression01"], "7");
        EXPECT_EQ(progression[2]["eventId"], "Exit:Room 2: PurchasesDone :3");
        EXPECT_EQ(progression[0]["time"].get<std::string>().size(), std::string("2026-12-22T22:31:05.123Z").size());
        auto params = ReadLines(t.path / "params.jsonl");
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0]["parameters"]["LEVEL_NUMBER"], 7);
        clients.progression->NewDesignEvent("after the flush");
    }  // a clean quit: the last event is written by the destructor
    auto progression = ReadLines(t.path / "progression.jsonl");
    ASSERT_EQ(progression.size(), 4u);
    EXPECT_EQ(progression[3]["eventId"], "after the flush");
    EXPECT_EQ(ReadLines(t.path / "attribution.jsonl")[0]["values"]["af_level"], "7 \"quoted\"");
}

TEST(FileAnalytics, AnUnwritableFolderIsLoggedOnceAndNothingBlocks) {
    TempFolder t;
    std::ofstream(t.path / "analytics") << "a file where the folder should be";
    engine::MemoryLogSink log;
    engine::LogSinkScope scope(log);
    {
        engine::JsonlEventWriter writer(t.path / "analytics" / "progression.jsonl");
        for (int i = 0; i < 5; ++i) {
            writer.Write("{\"n\":" + std::to_string(i) + "}");
            writer.Flush();
        }
    }
    std::size_t errors = 0;
    for (const auto& e : log.entries) errors += e.message.find("cannot write") != std::string::npos ? 1 : 0;
    EXPECT_EQ(errors, 1u);
}

TEST(FileAnalytics, LinesQueuedWhileFailingAreWrittenOnceTheFolderWorks) {
    TempFolder t;
    const fs::path blocker = t.path / "analytics";
    std::ofstream(blocker) << "x";
    engine::MemoryLogSink log;
    engine::LogSinkScope scope(log);
    {
        engine::JsonlEventWriter writer(blocker / "p.jsonl");
        writer.Write("{\"n\":1}");
        writer.Flush();
        fs::remove(blocker);
        writer.Write("{\"n\":2}");
        writer.Flush();
        writer.Flush();
    }
    auto lines = ReadLines(blocker / "p.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["n"], 1);
    EXPECT_EQ(lines[1]["n"], 2);
}

}  // namespace
