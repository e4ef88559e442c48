/*
 * Runs the file-backed analytics clients and the line writer beneath them against real scratch
 * folders, then reads the files back and parses them as JSON. Events go in through the clients or
 * straight into a writer, and reach the disk on a flush or when their owner is destroyed. That is
 * why the writing sits in inner blocks: the closing brace finishes the files before they are read.
 * The failure tests put a plain file where the folder belongs and capture the log, while the
 * rotation test numbers its events so that a gap, a repeat or a swap shows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/analytics/FileAnalytics.h"
#include "engine/analytics/JsonlEventWriter.h"
#include "engine/base/Log.h"
#include "tests/engine/analytics/AnalyticsTestFolder.h"

namespace fs = std::filesystem;

namespace {

using TempFolder = AnalyticsTestFolder;

// Parses one JSON value per line and throws on a line that is not valid JSON. A missing file gives
// an empty vector, not an error.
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
        // Three lines for two events: Initialize writes a line of its own, which comes first.
        ASSERT_EQ(progression.size(), 3u);
        EXPECT_EQ(progression[1]["status"], "start");
        EXPECT_EQ(progression[1]["progression01"], "7");
        EXPECT_EQ(progression[2]["eventId"], "Exit:Room 2: PurchasesDone :3");
        // The time differs on every run, so only its length is checked: 24 characters, with
        // milliseconds and a closing Z.
        EXPECT_EQ(progression[0]["time"].get<std::string>().size(), std::string("2026-12-22T22:31:05.123Z").size());
        auto params = ReadLines(t.path / "params.jsonl");
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0]["parameters"]["LEVEL_NUMBER"], 7);
        clients.progression->NewDesignEvent("after the flush");
    }  // a clean quit: the last event is written by the destructor
    auto progression = ReadLines(t.path / "progression.jsonl");
    ASSERT_EQ(progression.size(), 4u);
    EXPECT_EQ(progression[3]["eventId"], "after the flush");
    // The quotes inside the value must be escaped in the file for the line to parse back to the
    // same text.
    EXPECT_EQ(ReadLines(t.path / "attribution.jsonl")[0]["values"]["af_level"], "7 \"quoted\"");
}

TEST(FileAnalytics, AnUnwritableFolderIsLoggedOnceAndNothingBlocks) {
    TempFolder t;
    std::ofstream(t.path / "analytics") << "a file where the folder should be";
    engine::MemoryLogSink log;
    // Declared outside the writer's block, so anything logged while the writer is destroyed is
    // captured as well.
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
    // Five failed flushes, one message: neither silence nor a message for each attempt passes.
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
        // Frees the name only; the writer itself has to create the folder before its next write
        // can succeed.
        fs::remove(blocker);
        writer.Write("{\"n\":2}");
        writer.Flush();
        writer.Flush();
    }
    auto lines = ReadLines(blocker / "p.jsonl");
    // Exactly two: the line that failed earlier is kept and comes first, and the extra flush
    // writes nothing twice.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["n"], 1);
    EXPECT_EQ(lines[1]["n"], 2);
}

// A long-played install: every file is cut at the limit, only the newest events are kept, and
// reading the kept files oldest first gives the events in the order they were sent.
TEST(FileAnalytics, EveryFileRotatesAtItsLimitKeepingTheNewestEventsInOrder) {
    TempFolder t;
    // Three kept files and the current one hold at most 4 x 2048 = 8192 bytes for each client, far
    // too little for 600 events, so the oldest have to go.
    const engine::JsonlWriterSettings settings{.maxFileBytes = 2048, .keptFiles = 3};
    constexpr int kEvents = 600;
    {
        auto clients = engine::MakeFileAnalytics(t.path, "desktop", settings);
        for (int i = 0; i < kEvents; ++i) {
            clients.progression->NewDesignEvent("Used:Hint : LevelNumber :" + std::to_string(i));
            engine::EventParameters p;
            p.PutInt("LEVEL_NUMBER", i);
            clients.parameters->LogEvent(engine::ParametersClient::kLevelCompleted, p);
            clients.attribution->SendEvent("af_level_achieved", {{"af_level", std::to_string(i)}});
            // Pauses now and then, so rotation meets both large batches and single lines.
            if (i % 97 == 0)
                for (auto& flush : clients.flushers) flush();
        }
    }
    struct Stream {
        const char* stem;
        // Gets the event's number back from a parsed line; each client stores it in a different
        // place.
        int (*number)(const nlohmann::json&);
    };
    // The text before the number in the design event is 25 characters long, so substr(25) of the
    // event numbered 42 leaves "42".
    const Stream streams[] = {
        {"progression", [](const nlohmann::json& j) { return std::stoi(j["eventId"].get<std::string>().substr(25)); }},
        {"params", [](const nlohmann::json& j) { return j["parameters"]["LEVEL_NUMBER"].get<int>(); }},
        {"attribution", [](const nlohmann::json& j) { return std::stoi(j["values"]["af_level"].get<std::string>()); }},
    };
    for (const Stream& stream : streams) {
        SCOPED_TRACE(stream.stem);
        const std::string stem = stream.stem;
        EXPECT_FALSE(fs::exists(t.path / (stem + ".4.jsonl")));
        std::vector<int> numbers;
        // Higher numbers are older and the file without a number is the newest, so this order
        // reads the events as they were sent.
        for (const std::string& name : {stem + ".3.jsonl", stem + ".2.jsonl", stem + ".1.jsonl", stem + ".jsonl"}) {
            SCOPED_TRACE(name);
            const std::string text = ReadWholeFile(t.path / name);
            ASSERT_FALSE(text.empty());
            EXPECT_LE(text.size(), settings.maxFileBytes);
            EXPECT_EQ(text.back(), '\n');
            std::istringstream in(text);
            std::size_t longest = 0;
            for (std::string line; std::getline(in, line);) {
                // getline drops the newline, which still counts towards the file's size.
                longest = std::max(longest, line.size() + 1);
                const auto j = nlohmann::json::parse(line);  // throws on a cut line
                numbers.push_back(stream.number(j));
            }
            // A file set aside was full: the next line would not have fitted.
            if (name != stem + ".jsonl") {
                // The file's longest line stands for the one that did not fit: with a longest line
                // of 120 bytes, a file of 2000 passes (2120 is over 2048) and one of 1900 does
                // not.
                EXPECT_GT(text.size() + longest, settings.maxFileBytes);
            }
        }
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(numbers.back(), kEvents - 1);
        // The first number may be above 0, since old events are dropped, but from there each must
        // follow the last. ASSERT stops at the first break instead of reporting every later line.
        for (std::size_t k = 1; k < numbers.size(); ++k) ASSERT_EQ(numbers[k], numbers[k - 1] + 1) << "after line " << k;
    }
}

}  // namespace
