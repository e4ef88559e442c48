// `letterloft --check-content DIR` and `--bake-content DIR FILE`: the shipped content passes, a
// damaged copy fails with the loader's messages naming the file, the place and the field.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "game/content/ContentBake.h"
#include "game/content/GameContent.h"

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
    fs::copy(shipped, damaged, fs::copy_options::recursive);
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
    fs::copy(shipped, damaged, fs::copy_options::recursive);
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

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// "line:column" of a byte of the text, as the checker counts them: both from 1, columns in characters.
std::string PlaceOf(const std::string& text, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// A designer's mistake in a copy of the shipped content: `make` damages the copy in `dir` and
// returns the line the checker must print for it.
struct Mistake {
    const char* what;
    std::function<std::string(const fs::path& dir)> make;
};

// Rewrites a file as JSON after `edit`, one member a line, and returns the rewritten text.
std::string EditJson(const fs::path& file, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = nlohmann::json::parse(ReadText(file));
    edit(j);
    const std::string text = j.dump(1);
    WriteText(file, text);
    return text;
}

// Where `needle` stands in the text, after `from`.
std::size_t Find(const std::string& text, const std::string& needle, std::size_t from = 0) {
    const std::size_t at = text.find(needle, from);
    EXPECT_NE(at, std::string::npos) << needle;
    return at;
}

const std::vector<Mistake>& Mistakes() {
    static const std::vector<Mistake> mistakes = {
        {"a misspelt optional key",
         [](const fs::path& dir) {
             const fs::path file = dir / "game.json";
             const std::string text = EditJson(file, [](nlohmann::json& j) {
                 j["audio"]["musicVolme"] = j["audio"]["musicVolume"];
                 j["audio"].erase("musicVolume");
             });
             return file.string() + ":" + PlaceOf(text, Find(text, "\"musicVolme\"")) +
                    ": audio.musicVolme: is not a key the game reads: did you mean `musicVolume`?";
         }},
        {"a key the game does not know",
         [](const fs::path& dir) {
             const fs::path file = dir / "levels.json";
             const std::string text = EditJson(file, [](nlohmann::json& j) { j["levels"][21]["words"][1]["hint"] = "stationery"; });
             return file.string() + ":" + PlaceOf(text, Find(text, "\"hint\"")) +
                    ": Level 23 (levels[21]).words[1].hint: is not a key the game reads (it reads `at`, `clue`, `layout`, `word` here)";
         }},
        {"a key given twice",
         [](const fs::path& dir) {
             const fs::path file = dir / "game.json";
             std::string text = ReadText(file);
             text.insert(Find(text, "\"sfxSources\""), "\"sfxSources\": 4, ");
             WriteText(file, text);
             const std::size_t first = Find(text, "\"sfxSources\""), again = Find(text, "\"sfxSources\"", first + 1);
             const std::string firstAt = PlaceOf(text, first);
             return file.string() + ":" + PlaceOf(text, again) + ": audio.sfxSources: is given twice (first at line " +
                    firstAt.substr(0, firstAt.find(':')) + ", column " + firstAt.substr(firstAt.find(':') + 1) +
                    "): only the last would count";
         }},
        {"a clue the emoji font cannot draw",
         [](const fs::path& dir) {
             const fs::path file = dir / "levels.json";
             // A private-use character: no font of the system's draws it.
             const std::string text = EditJson(file, [](nlohmann::json& j) { j["levels"][0]["words"][1]["clue"] = "\xEE\x80\x80"; });
             return file.string() + ":" + PlaceOf(text, Find(text, "\"\xEE\x80\x80\"")) +
                    ": Level 2 (levels[0]).words[1].clue: \"\\uE000\" is not in the emoji font: the badge would show empty";
         }},
        {"a level given twice",
         [](const fs::path& dir) {
             const fs::path file = dir / "levels.json";
             const std::string text = EditJson(file, [](nlohmann::json& j) { j["levels"][5] = j["levels"][2]; });
             // The sixth level's words now stand where the third's do: its object is the sixth at depth 2.
             std::size_t at = Find(text, "\"levels\"");
             for (int level = 0; level <= 5; ++level) at = Find(text, "\n  {", at + 1);
             return file.string() + ":" + PlaceOf(text, at + 3) +
                    ": Level 7 (levels[5]): repeats Level 4 (levels[2]): the same words in the same places";
         }},
        {"a value out of range, at its line and column",
         [](const fs::path& dir) {
             const fs::path file = dir / "levels.json";
             const std::string text = EditJson(file, [](nlohmann::json& j) { j["levels"][30]["words"][0]["at"][0] = 77; });
             // No grid is that wide: the only 77 among the members of an "at".
             return file.string() + ":" + PlaceOf(text, Find(text, " 77,") + 1) +
                    ": Level 32 (levels[30]).words[0].at[0]: must lie between 0 and 6, is 77";
         }},
        {"an empty file",
         [](const fs::path& dir) {
             WriteText(dir / "tutorial.json", "\n");
             return (dir / "tutorial.json").string() + ": empty file";
         }},
        {"a missing file",
         [](const fs::path& dir) {
             fs::remove(dir / "rooms.json");
             return (dir / "rooms.json").string() + ": cannot be read: No such file or directory";
         }},
        {"a folder in place of a file",
         [](const fs::path& dir) {
             fs::remove(dir / "rooms.json");
             fs::create_directory(dir / "rooms.json");
             return (dir / "rooms.json").string() + ": cannot be read: Is a directory";
         }},
    };
    return mistakes;
}

fs::path FreshCopy(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("letterloft-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(LETTERLOFT_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
    return dir;
}

// Each mistake a designer makes gives its own message, with the file, the place and the field.
TEST(CheckContent, EachMistakeGivesItsOwnMessage) {
    for (const Mistake& m : Mistakes()) {
        SCOPED_TRACE(m.what);
        const fs::path dir = FreshCopy("mistake");
        const std::string expected = "letterloft: bad content: " + m.make(dir) + "\n";
        std::string out;
        EXPECT_EQ(RunGame("--check-content " + dir.string(), out), 2) << out;
        EXPECT_NE(out.find(expected), std::string::npos) << "expected\n" << expected << "in\n" << out;
        EXPECT_EQ(out.find("faults in the content"), std::string::npos) << "one mistake, one fault:\n" << out;
        fs::remove_all(dir);
    }
}

// A file the system will not let the checker read says so in the system's words.
TEST(CheckContent, AnUnreadableFileSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const fs::path dir = FreshCopy("unreadable");
    ::chmod((dir / "tutorial.json").c_str(), 0);
    std::string out;
    EXPECT_EQ(RunGame("--check-content " + dir.string(), out), 2) << out;
    EXPECT_NE(out.find((dir / "tutorial.json").string() + ": cannot be read: Permission denied\n"), std::string::npos) << out;
    fs::remove_all(dir);
}

// One run lists every mistake, however many files they are spread over, and a start-up refuses the
// content with the same list.
TEST(CheckContent, OneRunListsEveryMistake) {
    const fs::path dir = FreshCopy("many");
    std::vector<std::string> expected;
    for (const Mistake& m : Mistakes())
        if (std::string(m.what) != "a folder in place of a file" && std::string(m.what) != "a key given twice")
            expected.push_back(m.make(dir));
    std::string out;
    EXPECT_EQ(RunGame("--check-content " + dir.string(), out), 2) << out;
    for (const std::string& line : expected)
        EXPECT_NE(out.find("letterloft: bad content: " + line + "\n"), std::string::npos) << line << "\n  in:\n" << out;
    EXPECT_NE(out.find("letterloft: " + std::to_string(expected.size()) + " faults in the content"), std::string::npos) << out;

    // A start-up draws no clue yet, so it holds them to no font; the rest it refuses alike.
    std::string started;
    EXPECT_EQ(RunGame("--headless --seconds 1 --save-dir " + (dir / "save").string() + " --content " + dir.string(), started), 2)
        << started;
    for (const std::string& line : expected) {
        if (line.find("emoji font") != std::string::npos) continue;
        EXPECT_NE(started.find("letterloft: bad content: " + line + "\n"), std::string::npos) << line << "\n  in:\n" << started;
    }
    EXPECT_EQ(started.find("emoji font"), std::string::npos) << started;
    EXPECT_FALSE(fs::exists(dir / "save" / "prefs.dat")) << "a refused start-up wrote a save";
    fs::remove_all(dir);
}

// Past fifty faults the list stops, saying how many more there are.
TEST(CheckContent, ListsFiftyFaultsAndCountsTheRest) {
    const fs::path dir = FreshCopy("fifty");
    EditJson(dir / "levels.json", [](nlohmann::json& j) {
        for (std::size_t l = 0; l < 60; ++l) j["levels"][l]["words"][0]["layout"] = "diagonal";
    });
    std::string out;
    EXPECT_EQ(RunGame("--check-content " + dir.string(), out), 2) << out;
    std::size_t shown = 0;
    for (std::size_t at = out.find("letterloft: bad content: "); at != std::string::npos; at = out.find("letterloft: bad content: ", at + 1))
        ++shown;
    EXPECT_EQ(shown, 50u) << out;
    EXPECT_NE(out.find("Level 51 (levels[49]).words[0].layout: must be \"row\" or \"column\""), std::string::npos) << out;
    EXPECT_NE(out.find("letterloft: 10 more faults not shown\nletterloft: 60 faults in the content\n"), std::string::npos) << out;
    fs::remove_all(dir);
}

// The checker names a level by FirstWordLevelNumber; a fresh player's run, tutorial first, shows
// which number the game gives each word level.
TEST(CheckContent, LevelsAreNumberedAsThePlayerSeesThem) {
    const auto scenes = nlohmann::json::parse(ReadText(fs::path(LETTERLOFT_SOURCE_DIR) / "content" / "game.json"))["scenes"];
    const fs::path save = fs::temp_directory_path() / ("letterloft-numbers-" + std::to_string(::getpid()));
    fs::remove_all(save);
    std::string out;
    ASSERT_EQ(RunGame("--headless --autoplay 3 --seed 7 --save-dir " + save.string(), out), 0) << out;
    int played = 0;
    for (std::size_t at = out.find("\nlevel "); at != std::string::npos; at = out.find("\nlevel ", at + 1)) {
        int number = 0, scene = 0;
        ASSERT_EQ(std::sscanf(out.c_str() + at, "\nlevel %d (scene %d)", &number, &scene), 2) << out.substr(at, 80);
        EXPECT_EQ(number, game::FirstWordLevelNumber(scenes["tutorialLevelAvailable"]) + scene - scenes["firstLevelIndex"].get<int>())
            << out.substr(at, 80);
        ++played;
    }
    EXPECT_EQ(played, 3) << out;
    fs::remove_all(save);
}

}  // namespace
