// letterloft: the game. `--headless` runs it without a window (tests, autoplay, CI).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/GameLauncher.h"
#include "app/headless/HeadlessRun.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    CLI::App cli{"Letterloft: swap letters to spell words, decorate rooms with what you earn."};
    bool headless = false;
    double seconds = 10;
    std::string saveDir, contentDir;
    int memoryMB = 4096;
    cli.add_flag("--headless", headless, "Run without a window on a fixed 60 Hz clock and print the log");
    cli.add_option("--seconds", seconds, "Headless: seconds of game time to run")->check(CLI::Range(0.0, 1e6));
    cli.add_option("--save-dir", saveDir, "Folder of the save file (default: the per-user data folder)");
    cli.add_option("--content", contentDir, "Folder with the game's content files");
    cli.add_option("--memory-mb", memoryMB, "Device memory to report to the game, in megabytes")->check(CLI::Range(64, 1 << 20));
    CLI11_PARSE(cli, argc, argv);

    engine::TerminalLogSink terminal(isatty(STDERR_FILENO) != 0);
    engine::LogSinkScope sinkScope(terminal);

    app::LaunchOptions launch;
    launch.contentDir = app::FindContentDir(contentDir, argv[0]);
    launch.saveDir = saveDir;
    launch.systemMemoryMB = memoryMB;
    auto game = app::LaunchGame(launch);
    if (!game) return 2;

    if (!headless) {
        std::fprintf(stderr, "letterloft: this build has no window front-end yet; run it with --headless\n");
        return 1;
    }
    app::HeadlessOptions options;
    options.seconds = seconds;
    return app::RunHeadless(*game, options);
}
