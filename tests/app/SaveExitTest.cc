// A run whose progress could not be saved says so and ends with its own exit status, in every
// front-end: the headless run, autoplay and the window. The save folder sits under a plain file, so
// no folder can be made there, not even by root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "engine/prefs/FilePrefsBackend.h"

namespace {

const std::string kGame = LETTERLOFT_GAME_EXE;
// The status --help documents for "progress could not be saved".
constexpr int kNotSaved = 3;

struct SaveRun {
    const char* name;
    std::string options;
    bool needsWindow;
};

TEST(SaveExitTest, AnUnwritableSaveFolderIsReportedAndEndsTheRunWithItsOwnStatus) {
    const SaveRun runs[] = {
        {"headless", "--headless --seconds 2", false},
        {"autoplay", "--headless --autoplay 1 --seed 5", false},
        {"window", "--quit-after 2", true},
    };
    std::string reason;
    const bool canOpenWindow = app_test::OnPath("xvfb-run") && app_test::Fonts(reason);
    for (const SaveRun& run : runs) {
        SCOPED_TRACE(run.name);
        if (run.needsWindow && !canOpenWindow) {
            std::printf("skipped the window run: needs xvfb-run and the fonts\n");
            continue;
        }
        const auto dir = app_test::ScratchDir(std::string("save-exit-") + run.name);
        const std::string prefix =
            run.needsWindow ? "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 xvfb-run -a -s '-screen 0 1024x1024x24' " : "";
        std::string output;

        // Writable: saved, and said so.
        EXPECT_EQ(app_test::Run(prefix + kGame + " " + run.options + " --save-dir " + (dir / "good").string(), output), 0) << output;
        EXPECT_NE(output.find("progress saved to " + (dir / "good" / "prefs.dat").string()), std::string::npos) << output;
        EXPECT_FALSE(engine::FilePrefsBackend(dir / "good" / "prefs.dat").Load().empty());

        std::ofstream(dir / "blocker") << "a file, not a folder";
        const auto bad = dir / "blocker" / "save";
        EXPECT_EQ(app_test::Run(prefix + kGame + " " + run.options + " --save-dir " + bad.string(), output), kNotSaved) << output;
        EXPECT_EQ(output.find("progress saved"), std::string::npos) << output;
        EXPECT_NE(output.find("progress could not be saved to " + (bad / "prefs.dat").string()), std::string::npos) << output;
        std::filesystem::remove_all(dir);
    }
}

TEST(SaveExitTest, HelpNamesTheExitStatuses) {
    std::string output;
    ASSERT_EQ(app_test::Run(kGame + " --help", output), 0) << output;
    EXPECT_NE(output.find("3: progress could not be saved"), std::string::npos) << output;
    EXPECT_NE(output.find("2: "), std::string::npos) << output;
}

}  // namespace
