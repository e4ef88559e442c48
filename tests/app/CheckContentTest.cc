// `letterloft --check-content DIR` and `--bake-content DIR FILE`: the shipped content passes, a
// damaged copy fails with the loader's message naming the file and the field.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "game/content/ContentBake.h"

namespace {

namespace fs = std::filesystem;

// Runs the game with `args`; returns the exit code and fills `output` with stdout and stderr.
int RunGame(const std::string& args, std::string& output) {
    const std::string command = std::string(LETTERLOFT_GAME_EXE) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CheckContent, TheShippedContentPassesAndADamagedCopyFails) {
    const fs::path shipped = fs::path(LETTERLOFT_SOURCE_DIR) / "content";
    std::string out;
    EXPECT_EQ(RunGame("--check-content " + shipped.string(), out), 0) << out;
    EXPECT_NE(out.find("content OK"), std::string::npos) << out;

    const fs::path damaged = fs::temp_directory_path() / ("letterloft-check-" + std::to_string(::getpid()));
    fs::remove_all(damaged);
    fs::copy(shipped, damaged);
    std::ifstream in(damaged / "rooms.json");
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string rooms = text.str();
    rooms.replace(rooms.find("\"price\": 3"), 10, "\"price\": 0");
    std::ofstream(damaged / "rooms.json") << rooms;
    out.clear();
    EXPECT_EQ(RunGame("--check-content " + damaged.string(), out), 2) << out;
    EXPECT_NE(out.find("rooms.json"), std::string::npos) << out;
    EXPECT_NE(out.find("price"), std::string::npos) << out;
    EXPECT_EQ(out.find("content OK"), std::string::npos) << out;

    fs::remove(damaged / "levels.json");
    out.clear();
    EXPECT_NE(RunGame("--check-content " + damaged.string(), out), 0) << "a missing file is a fault";
    fs::remove_all(damaged);
}

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The page builds from whatever the last bake left, so a fault must leave the old image standing.
TEST(BakeContent, WritesTheCheckedContentAndKeepsTheOldImageOnAFault) {
    const fs::path shipped = fs::path(LETTERLOFT_SOURCE_DIR) / "content";
    const fs::path work = fs::temp_directory_path() / ("letterloft-bake-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path image = work / "content.bin";
    std::string out;
    ASSERT_EQ(RunGame("--bake-content " + shipped.string() + " " + image.string(), out), 0) << out;
    const std::string bytes = ReadWhole(image);
    EXPECT_NE(out.find("content baked: " + image.string() + " (" + std::to_string(bytes.size()) + " bytes)"), std::string::npos) << out;
    game::GameContent content;
    std::string fault;
    EXPECT_TRUE(game::UnbakeContent(bytes, content, fault)) << fault;

    const fs::path damaged = work / "content";
    fs::copy(shipped, damaged);
    std::string levels = ReadWhole(damaged / "levels.json");
    levels.replace(levels.find("\"word\": \""), 9, "\"word\": \"4");
    std::ofstream(damaged / "levels.json") << levels;
    std::string checked;
    EXPECT_EQ(RunGame("--check-content " + damaged.string(), checked), 2) << checked;
    out.clear();
    EXPECT_EQ(RunGame("--bake-content " + damaged.string() + " " + image.string(), out), 2) << out;
    EXPECT_EQ(out, checked) << "the bake reports a fault as the check does";
    EXPECT_EQ(ReadWhole(image), bytes) << "a failed bake touched the old image";
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 2) << "a temporary file was left";
    fs::remove_all(work);
}

}  // namespace
