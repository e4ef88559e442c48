// `letterloft --check-content DIR`: the shipped content passes, a damaged copy fails with the
// loader's message naming the file and the field.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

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

}  // namespace
