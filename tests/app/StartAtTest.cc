// `letterloft --start-at`: the real program opens the level or room asked for on a save of its own,
// and the player's save in the same folder comes out byte for byte as it went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "AppTestSupport.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "support/GameHarness.h"

namespace {

const std::string kGame = LETTERLOFT_GAME_EXE;

// Binary mode keeps the comparison exact, with no newline translation. A file that cannot be
// opened reads as an empty string instead of failing here.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class StartAtTest : public testing::Test {
protected:
    void SetUp() override {
        dir = app_test::ScratchDir("start-at");
        // A player on level 3 with coins and a room half done: nothing of it may change.
        playerSave = engine::FilePrefsBackend::Encode({{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 3}, {"LEVEL_INDEX", 3},
                                                       {"Cash", 7}, {"CURRENT_ROOM0Living0", 1}});
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the program is started on the folder.
        std::ofstream(dir / "prefs.dat", std::ios::binary) << playerSave;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Returns the program's exit status and puts what it printed in output. The save folder is
    // always the scratch one, and options are appended as plain command text, so one string can
    // carry several options.
    int Run(const std::string& options, std::string& output) {
        return app_test::Run(kGame + " --headless --seed 3 --save-dir " + dir.string() + " " + options, output);
    }
    engine::PrefsValues StartAtValues() { return engine::FilePrefsBackend(dir / "start-at" / "prefs.dat").Load(); }
    // Compares the bytes first, then the names directly inside the folder. It needs start-at to
    // exist, and a test that puts other files in dir has to remove them before calling this.
    void ExpectPlayerSaveUntouched() {
        EXPECT_EQ(Bytes(dir / "prefs.dat"), playerSave);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename().string());
        // directory_iterator gives entries in no particular order, so they are sorted before being
        // compared with a fixed list.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"prefs.dat", "start-at"})) << "nothing else is written beside the player's save";
    }

    std::filesystem::path dir;
    std::string playerSave;
    // Expected scene numbers, prices and the last level are worked out from the shipped content,
    // so they follow it when levels or rooms are added.
    const game::GameContent content = testing_support::ShippedContent();
};

TEST_F(StartAtTest, ALevelOpensAsTheNumberThePlayerSeesOnAFreshSaveOfItsOwn) {
    // A file left from an earlier visit must not survive into this one.
    std::filesystem::create_directories(dir / "start-at");
    std::ofstream(dir / "start-at" / "leftover") << "x";
    std::string output;
    ASSERT_EQ(Run("--start-at level 40 --seconds 2", output), 0) << output;
    // The tutorial is level 1, so level 40 is the 39th word level.
    const int scene = content.scenes.firstLevelIndex + 38;
    EXPECT_NE(output.find("start-at save: " + (dir / "start-at" / "prefs.dat").string()), std::string::npos) << output;
    // The newline closes the number: without it, a search for scene 41 would also be satisfied by
    // scene 410.
    EXPECT_NE(output.find("launch: the saved word level, scene " + std::to_string(scene) + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("event: OnLevelStart(40)"), std::string::npos) << output;
    EXPECT_NE(output.find("progress saved to " + (dir / "start-at" / "prefs.dat").string()), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(dir / "start-at" / "leftover"));
    // The save holds the number the player sees, not the scene index. A missing key makes at()
    // throw, which fails the test too.
    EXPECT_EQ(StartAtValues().at("CURRENT_LEVEL"), 40);
    ExpectPlayerSaveUntouched();
}

TEST_F(StartAtTest, ARoomOpensByItsTitleAfterTheRoomsBeforeItWithCoinsToBuyItsParts) {
    const game::RoomContent& kitchen = content.rooms.rooms.at(1);
    // Guards the rest of the test, which relies on the second room being the one asked for by
    // name.
    ASSERT_EQ(kitchen.title, "Kitchen");
    // Drawn as well where the fonts are installed: the snapshot run opens the room the same way.
    std::string reason;
    // Missing fonts do not skip this test: only the picture checks depend on draw, and reason is
    // not used.
    const bool draw = app_test::Fonts(reason).has_value();
    const auto png = dir / "kitchen.png";
    std::string output;
    const std::string snapshot = draw ? " --snapshot 1.5=" + png.string() + " --snapshot-size 540x960" : " --seconds 1.5";
    // The odd capitals show that the title is matched without regard to case; the log line below
    // still has the title's own spelling.
    ASSERT_EQ(Run("--start-at room kITCHEN" + snapshot, output), 0) << output;
    EXPECT_NE(output.find("loading scene " + std::to_string(content.scenes.firstRoomIndex + 1) + " (Kitchen)"),
              std::string::npos)
        << output;
    const engine::PrefsValues save = StartAtValues();
    EXPECT_EQ(save.at("GAME_ROUND"), 1) << "the Living room is completed";
    // Adds up every part of the room: parts at 3, 4 and 5 coins would need 12. The save may hold
    // more than that, but not less.
    const int price = std::accumulate(kitchen.parts.begin(), kitchen.parts.end(), 0, [](int sum, const auto& p) { return sum + p.price; });
    EXPECT_GE(save.at("Cash"), price);
    EXPECT_TRUE(save.contains("WON_LEVEL_INDEX")) << "the room's next button goes on to the next level";
    if (draw) {
        SDL_Surface* frame = app_test::LoadArgb(png);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->w, 540);
        EXPECT_EQ(frame->h, 960);
        SDL_FreeSurface(frame);
        // The picture lies beside the player's save, where the check below accepts nothing but
        // prefs.dat and start-at.
        std::filesystem::remove(png);
    }
    ExpectPlayerSaveUntouched();
}

TEST_F(StartAtTest, ANameThatIsNoRoomOrANumberThatIsNoLevelSaysWhatThereIsAndHelpShowsTheOption) {
    // The tutorial takes number 1 and is not in the list, so the last number is one above the
    // count: 50 word levels end at level 51.
    const std::string last = std::to_string(content.levels.levels.size() + 1);
    struct Case {
        const char* options;
        std::string says;
    };
    const Case cases[] = {
        {"--start-at room Attic", "there is no room \"Attic\"; the rooms are: Living room, Kitchen, "},
        {"--start-at level 0", "there is no level 0; the levels are 1 to " + last + " (level 1 is the tutorial)"},
        {"--start-at level 100000", "the levels are 1 to " + last},
    };
    for (const Case& c : cases) {
        std::string output;
        // A refused request exits with status 2. EXPECT rather than ASSERT lets the remaining
        // cases run after one fails.
        EXPECT_EQ(Run(c.options, output), 2) << c.options << "\n" << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.options << "\n" << output;
    }
    // A refused request must leave no save of its own. The player's bytes are compared directly
    // because ExpectPlayerSaveUntouched also demands a start-at entry.
    EXPECT_FALSE(std::filesystem::exists(dir / "start-at" / "prefs.dat"));
    EXPECT_EQ(Bytes(dir / "prefs.dat"), playerSave);

    std::string help;
    ASSERT_EQ(app_test::Run(kGame + " --help", help), 0) << help;
    EXPECT_NE(help.find("--start-at level N|room NAME"), std::string::npos) << help;
}

}  // namespace
