/*
 * Checks how a size-limited line writer splits its output over numbered files, by looking only at
 * what is left on disk. A table of cases goes through one parameterised test: an optional earlier
 * file is laid down, the lines are written, the writer is destroyed, and the folder is compared
 * whole with the expected names and contents. A separate test blocks the rotation target with a
 * folder, then frees it while the same writer is still open, reading both the files and the
 * captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/analytics/JsonlEventWriter.h"
#include "engine/base/Log.h"
#include "tests/engine/analytics/AnalyticsTestFolder.h"

namespace fs = std::filesystem;

namespace {

// Only regular files directly in the folder are listed. Since the whole map is compared, an
// unexpected leftover file fails a case just as a missing one does.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadWholeFile(entry.path());
    return files;
}

struct RotationCase {
    std::string name;
    // The table gives the byte limit first, then the number of old files kept: {16, 1} lets two
    // 8-byte lines fill p.jsonl exactly, and the third moves them to p.1.jsonl.
    engine::JsonlWriterSettings settings;
    std::string alreadyThere;  // p.jsonl as an earlier run left it
    std::vector<std::string> lines;
    std::map<std::string, std::string> expected;
};

// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const RotationCase& c, std::ostream* out) { *out << c.name; }

class JsonlRotation : public testing::TestWithParam<RotationCase> {};

TEST_P(JsonlRotation, LeavesTheseFiles) {
    const RotationCase& c = GetParam();
    AnalyticsTestFolder t;
    // Empty text creates no file at all, so the writer starts in an empty folder. The temporary
    // stream closes at the end of the statement, before the writer opens the same path.
    if (!c.alreadyThere.empty()) std::ofstream(t.path / "p.jsonl") << c.alreadyThere;
    {
        // The inner block matters: nothing here calls Flush, so the writer's destruction must
        // bring the last lines to disk before the folder is read.
        engine::JsonlEventWriter writer(t.path / "p.jsonl", c.settings);
        for (const std::string& line : c.lines) writer.Write(line);
    }
    EXPECT_EQ(FolderContents(t.path), c.expected);
}

// Each line below is 8 bytes with its newline.
INSTANTIATE_TEST_SUITE_P(
    Limits, JsonlRotation,
    testing::Values(
        RotationCase{"UnderTheLimitNothingRotates", {64, 3}, "", {"{\"n\":1}", "{\"n\":2}"}, {{"p.jsonl", "{\"n\":1}\n{\"n\":2}\n"}}},
        RotationCase{"ALineEndingExactlyAtTheLimitStays",
                     {16, 1},
                     "",
                     {"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"},
                     {{"p.1.jsonl", "{\"n\":1}\n{\"n\":2}\n"}, {"p.jsonl", "{\"n\":3}\n"}}},
        RotationCase{"TheOldestFileIsDeleted",
                     {8, 2},
                     "",
                     {"{\"n\":1}", "{\"n\":2}", "{\"n\":3}", "{\"n\":4}"},
                     {{"p.2.jsonl", "{\"n\":2}\n"}, {"p.1.jsonl", "{\"n\":3}\n"}, {"p.jsonl", "{\"n\":4}\n"}}},
        RotationCase{"NoOldFilesKept", {20, 0}, "", {"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"}, {{"p.jsonl", "{\"n\":3}\n"}}},
        RotationCase{"ALineLongerThanTheLimitGetsAFileOfItsOwn",
                     {20, 3},
                     "",
                     {"{\"n\":1}", "{\"long\":\"abcdefghijklmnopqrstuvwxyz\"}", "{\"n\":2}"},
                     {{"p.2.jsonl", "{\"n\":1}\n"},
                      {"p.1.jsonl", "{\"long\":\"abcdefghijklmnopqrstuvwxyz\"}\n"},
                      {"p.jsonl", "{\"n\":2}\n"}}},
        // A file grown by a build that never rotated is set aside whole on the first write.
        RotationCase{"AnOversizedFileFromAnEarlierRunIsSetAside",
                     {20, 2},
                     "{\"old\":1}\n{\"old\":2}\n{\"old\":3}\n",
                     {"{\"n\":1}"},
                     {{"p.1.jsonl", "{\"old\":1}\n{\"old\":2}\n{\"old\":3}\n"}, {"p.jsonl", "{\"n\":1}\n"}}},
        RotationCase{"AnEarlierRunsFileIsFilledUpFirst",
                     {24, 1},
                     "{\"n\":0}\n",
                     {"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"},
                     {{"p.1.jsonl", "{\"n\":0}\n{\"n\":1}\n{\"n\":2}\n"}, {"p.jsonl", "{\"n\":3}\n"}}}),
    [](const testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

// A name that cannot be cleared (here a folder with something in it where the oldest file goes)
// stops rotation, not writing: the file grows past its limit, one line says why, and rotation
// picks up again once the name is free.
TEST(JsonlEventWriter, AFailedRotationIsLoggedOnceAndWritingGoesOn) {
    AnalyticsTestFolder t;
    const fs::path blocker = t.path / "p.1.jsonl";
    // The inner folder keeps the blocker from being empty, as a plain filesystem remove can delete
    // an empty directory.
    fs::create_directories(blocker / "inside");
    engine::MemoryLogSink log;
    {
        engine::LogSinkScope scope(log);
        // With 8 bytes allowed and 8 bytes a line, writes 2, 3 and 4 each find the file full while
        // the way is blocked.
        engine::JsonlEventWriter writer(t.path / "p.jsonl", {.maxFileBytes = 8, .keptFiles = 1});
        for (int i = 1; i <= 4; ++i) {
            writer.Write("{\"n\":" + std::to_string(i) + "}");
            // Flushed so the file can be read back below while the writer still has it open.
            writer.Flush();
        }
        EXPECT_EQ(ReadWholeFile(t.path / "p.jsonl"), "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n{\"n\":4}\n");
        fs::remove_all(blocker);
        // The first write after the name is free moves the overgrown file, all 32 bytes, to
        // p.1.jsonl and starts a new one.
        writer.Write("{\"n\":5}");
        writer.Flush();
    }
    EXPECT_EQ(FolderContents(t.path), (std::map<std::string, std::string>{
                                          {"p.1.jsonl", "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n{\"n\":4}\n"}, {"p.jsonl", "{\"n\":5}\n"}}));
    std::size_t rotationErrors = 0;
    for (const auto& e : log.entries) rotationErrors += e.message.find("cannot rotate") != std::string::npos ? 1 : 0;
    EXPECT_EQ(rotationErrors, 1u);
}

}  // namespace
