// letterloft: the game. With no arguments it opens a window; `--headless` runs it without one
// (tests, autoplay, CI), and `--headless --snapshot T=PATH` writes frames as PNG files.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameLauncher.h"
#include "app/desktop/DesktopRun.h"
#include "app/headless/HeadlessRun.h"
#include "app/headless/SimulatePlayers.h"
#include "app/render/SnapshotRun.h"
#include "engine/base/Log.h"
#include "game/content/Languages.h"

namespace {

// "0,120,0,80" into the left, top, right and bottom insets.
bool ParseInsets(const std::string& text, app::SafeInsets& insets) {
    float l = 0, t = 0, r = 0, b = 0;
    char rest = 0;
    // The trailing %c catches leftovers, so a count of exactly 4 means the text ended after the
    // fourth number: "0,120,0,80" gives 4 and passes, "0,120,0,80px" gives 5 and "0,120,0" gives
    // 3, and both fail. The caller's insets are written only once the values are accepted.
    if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &l, &t, &r, &b, &rest) != 4) return false;
    if (l < 0 || t < 0 || r < 0 || b < 0) return false;
    insets = {l, t, r, b};
    return true;
}

// The Check functions are validators for CLI11: an empty string accepts the value, any other text
// rejects it and becomes the error shown. Each runs the same parser main uses later, which is why
// main can ignore that parser's result or dereference it without a test.
std::string CheckInsets(const std::string& text) {
    app::SafeInsets insets;
    return ParseInsets(text, insets) ? std::string() : "expected LEFT,TOP,RIGHT,BOTTOM in pixels, such as 0,120,0,60";
}

// "540x960" into its two numbers.
bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // "540x960" converts 3 items: 540, the separator and 960. "540*960" also converts 3, hence the
    // test of the separator, and "540x960px" converts 4. %c takes a space as a character, so "540
    // x 960" stops at 2 and is refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    // These bounds hold for --snapshot-size, --window and --screen alike. main divides by the
    // screen's width and height, so a zero must not get past this line.
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

std::string CheckSize(const std::string& text) {
    int w, h;
    return ParseSize(text, w, h) ? std::string() : "expected WIDTHxHEIGHT, such as 540x960";
}

std::string CheckMoment(const std::string& text) {
    return app::SnapshotRequest::Parse(text) ? std::string() : "expected SECONDS=FILE, such as 2.5=frame.png";
}

}  // namespace

// Works in stages: declare the options, each bound to a local that CLI11 fills while parsing;
// settle the jobs that need no game launched here; then launch the game and hand it to the
// snapshot run, the plain headless run or the window. Each branch returns its own exit status, so
// when options of several are given, the earlier branch decides.
int main(int argc, char** argv) {
    app::CommandLine commandLine("letterloft", "Letterloft: swap letters to spell words, decorate rooms with what you earn.");
    CLI::App& cli = commandLine.options();
    cli.footer("Exit status: 0: done; 1: no window could be opened, the fonts are missing or a file could not be written; "
               "2: the options could not be read, or the content is missing or bad, or has no such --start-at level or room; "
               "3: progress could not be saved (the errors before it say why).");
    // The starting values of these locals are the defaults: CLI11 leaves a local alone when its
    // option is absent. capture_default_str copies the value at the moment of the call into the
    // help text, so a default has to be set before its option is added.
    bool headless = false;
    bool sandbox = false;
    double seconds = 10;
    std::string saveDir, contentDir, fontDir;
    int memoryMB = 4096;
    std::vector<std::string> snapshots, screenshots;
    // CLI11 checks only what the user typed, not these defaults, and main ignores ParseSize's
    // result on them. A new default must therefore have a form and range that ParseSize accepts.
    std::string snapshotSize = "1080x1920", windowSize = "540x960", phoneScreen, safeArea, script;
    double quitAfter = 0;
    bool software = false;
    bool quiet = false;
    auto* headlessFlag = cli.add_flag("--headless", headless, "Run without a window on a fixed 60 Hz clock and print the log");
    // The option's handle is kept because the value alone can't tell "--seconds 10" from no
    // --seconds at all. The snapshot run treats the two differently.
    auto* secondsOption = cli.add_option("--seconds", seconds,
                                         "Headless: seconds of game time to run; with --snapshot, the run ends at the last snapshot unless this is given")
                              ->check(CLI::Range(0.0, 1e6))
                              ->capture_default_str();
    cli.add_option("--save-dir", saveDir, "Folder of the save file (default: the per-user data folder)");
    cli.add_option("--content", contentDir,
                   "Folder with the game's content files (default: share/letterloft/content beside the program's folder, else the source tree's)");
    cli.add_option("--memory-mb", memoryMB, "Device memory to report to the game, in megabytes")
        ->check(CLI::Range(64, 1 << 20))
        ->capture_default_str();
    cli.add_option("--snapshot", snapshots,
                   "Headless: write the frame at game time T (seconds) to the PNG file PATH; repeatable")
        ->type_name("T=PATH")
        ->check(CheckMoment)
        ->needs(headlessFlag);
    cli.add_option("--snapshot-size", snapshotSize, "Headless: size of the snapshots in pixels")
        ->type_name("WxH")
        ->check(CheckSize)
        ->capture_default_str();
    cli.add_option("--window", windowSize, "Window: starting size in pixels")->type_name("WxH")->check(CheckSize)->capture_default_str();
    cli.add_option("--screen", phoneScreen,
                   "Window: try a phone's screen of WxH pixels (the window takes its shape, scaled to fit the desktop); "
                   "headless: the screen's shape (default: the window's or the snapshot's own)")
        ->type_name("WxH")
        ->check(CheckSize);
    cli.add_option("--safe-area", safeArea,
                   "Insets of a notch or system bars, in pixels of --screen (else of the window or snapshot): "
                   "the UI keeps clear of them (default: none)")
        ->type_name("L,T,R,B")
        ->check(CheckInsets);
    cli.add_option("--quit-after", quitAfter, "Window: close cleanly after this many seconds of real time (default: open until closed)")
        ->check(CLI::Range(0.0, 1e6));
    cli.add_flag("--software-renderer", software, "Window: draw with SDL's software renderer");
    cli.add_option("--screenshot-at", screenshots, "Window (debug): read the frame back at real time T and write it to PATH; repeatable")
        ->type_name("T=PATH")
        ->check(CheckMoment);
    cli.add_option("--script", script, "Window (debug): replay the key, tap and touch events listed in FILE")->type_name("FILE");
    cli.add_option("--font-dir", fontDir,
                   "Folder searched first for DejaVuSans-Bold.ttf and NotoColorEmoji.ttf (default: only the system's font folders)");
    cli.add_flag("--quiet", quiet, "Print only the log's faults, its warnings and errors (--autoplay's results still go to stdout)");
    // 0 stands for "not asked for": the range check starts at 1, so the command line can't produce
    // it. --simulate-players works the same way.
    int autoplay = 0;
    bool hints = false;
    uint64_t seed = 0;
    auto* autoplayOption = cli.add_option("--autoplay", autoplay, "Headless: play N word levels through taps, printing each level's result")
        ->check(CLI::Range(1, 100000))
        ->needs(headlessFlag);
    cli.add_flag("--hints", hints, "Headless autoplay: ask for one hint on every level");
    // The handle is kept for its count(), since 0 is a seed a user may ask for and so can't mark a
    // missing one.
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the shuffle's random source (default: from the clock)");
    std::string checkContent;
    cli.add_flag("--sandbox", sandbox, "Show the toolkit's sandbox scene instead of the game (keeps no save)")
        ->excludes(autoplayOption);
    cli.add_option("--check-content", checkContent, "Check every content file of DIR as a start-up would, clues against the emoji font, print \"content OK\" or every fault, and exit")
        ->type_name("DIR");
    std::vector<std::string> bakeContent;
    // Naming an option as text in excludes() looks it up at once, and CLI11 throws if it has not
    // been added yet. --check-content must stay declared above this option and --text-letters, as
    // --sandbox must above --start-at. expected(2) ensures that a non-empty list has both its
    // elements.
    cli.add_option("--bake-content", bakeContent, "Check DIR as --check-content does, then write its content baked for the web page to FILE")
        ->type_name("DIR FILE")
        ->expected(2)
        ->excludes("--check-content");
    std::string bakeLanguage = "en";
    cli.add_option("--bake-language", bakeLanguage, "With --bake-content: bake the page of this language (en, fr, de, es, it, pt): its level pack and every language's texts")
        ->type_name("CODE")
        ->capture_default_str();
    std::vector<std::string> textLetters;
    cli.add_option("--text-letters", textLetters, "Write to FILE every letter beyond ASCII that the texts of the content in DIR hold (what the page's text face is cut to), and exit")
        ->type_name("DIR FILE")
        ->expected(2)
        ->excludes("--check-content");
    std::vector<std::string> startAtWords;
    cli.add_option("--start-at", startAtWords,
                   "Open level N (the number the game shows) or the room NAME (its title) on a save made for it, in the "
                   "folder start-at under the save folder; the player's own save is left alone")
        ->type_name("level N|room NAME")
        ->expected(2)
        ->excludes("--sandbox");
    // A simulated cohort of players, each writing its analytics lines into a folder of its own.
    int simulatePlayers = 0;
    std::string simulateOut = "players";
    cli.add_option("--simulate-players", simulatePlayers,
                   "Headless: play N model players (seeded by --seed, else 1) through the game in sittings, each player's analytics "
                   "lines into DIR/player-0001/ ... (--out)")
        ->check(CLI::Range(1, 1000000))
        ->needs(headlessFlag)
        ->excludes(autoplayOption);
    // Read from the struct, so that the help text and the simulation share one default.
    int lastLevel = app::SimulationOptions{}.lastLevel;
    cli.add_option("--out", simulateOut, "Headless --simulate-players: the folder of the players' folders")->type_name("DIR")->capture_default_str();
    cli.add_option("--last-level", lastLevel, "Headless --simulate-players: every player stops by this level at the latest")
        ->check(CLI::Range(2, 100000))
        ->capture_default_str();
    // A value here means the program is finished and holds its exit status. Nothing below may read
    // the options before this call, as the locals still hold their defaults until then.
    if (const auto stop = commandLine.Parse(argc, argv)) return *stop;
    if (simulatePlayers > 0) {
        // The braces fill SimulationOptions by position: players, seed, out, contentDir.
        // Reordering the fields would change what goes where. workers comes next and keeps its 0,
        // one per core, so lastLevel is set by name. Without --seed the cohort gets the fixed seed
        // 1 and repeats from run to run, unlike the game below, whose seed is then left unset.
        app::SimulationOptions simulation{simulatePlayers, seedOption->count() > 0 ? seed : 1, simulateOut, app::FindContentDir(contentDir, argv[0])};
        simulation.lastLevel = lastLevel;
        return app::SimulatePlayers(simulation);
    }
    // These jobs take their folders straight from their own options and don't go through
    // FindContentDir. An empty string or list means the option was not given.
    if (!checkContent.empty()) return app::CheckContent(checkContent, fontDir);
    if (!bakeContent.empty()) return app::BakeContentFile(bakeContent[0], bakeContent[1], fontDir, bakeLanguage);
    if (!textLetters.empty()) return app::WriteTextLetters(textLetters[0], textLetters[1]);

    // The sink goes in before LaunchGame so that messages logged during loading reach it. Locals
    // are destroyed in reverse order: first the game, then the scope, then the sink, so the scope
    // never refers to a dead sink and the game's teardown can still log.
    engine::TerminalLogSink terminal(engine::ColourWanted(stderr), quiet ? engine::LogLevel::Warning : engine::LogLevel::Info);
    engine::LogSinkScope sinkScope(terminal);

    app::LaunchOptions launch;
    launch.contentDir = app::FindContentDir(contentDir, argv[0]);
    launch.saveDir = saveDir;
    launch.systemMemoryMB = memoryMB;
    if (seedOption->count() > 0) launch.seed = seed;
    launch.sandbox = sandbox;
    // The variables are passed in the order POSIX ranks them for messages: LC_ALL overrides
    // LC_MESSAGES, which overrides LANG. getenv gives a null pointer for one that is not set, and
    // it is handed on as it is.
    launch.deviceLanguages = game::LocaleLanguages(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    launch.platform = headless ? "headless" : "desktop";
    if (!startAtWords.empty()) {
        std::string error;
        // Parsed here and not by a validator, because the two words only make sense together and a
        // validator sees one value at a time. A bad pair ends as a usage error before any game is
        // launched.
        launch.startAt = app::StartAt::Parse(startAtWords, error);
        if (!launch.startAt) return commandLine.UsageError("--start-at: " + error);
    }
    auto game = app::LaunchGame(launch);
    if (!game) return 2;

    // Tested before the plain headless run, which would otherwise take every --headless call. The
    // autoplay settings are not read on this path.
    if (headless && !snapshots.empty()) {
        app::SnapshotOptions options;
        for (const auto& s : snapshots) options.snapshots.push_back(*app::SnapshotRequest::Parse(s));
        // Without --seconds the run ends at the last snapshot.
        options.seconds = secondsOption->count() > 0 ? seconds : 0;
        options.fontDir = fontDir;
        ParseSize(snapshotSize, options.width, options.height);
        if (!safeArea.empty()) {
            ParseInsets(safeArea, options.safeInsets);
            int sw = options.width, sh = options.height;
            if (!phoneScreen.empty()) ParseSize(phoneScreen, sw, sh);
            // The insets come in pixels of --screen, the frame is drawn in pixels of the snapshot.
            // With --screen 1080x1920, --snapshot-size 540x960 and --safe-area 0,120,0,60 the
            // factor is 540/1080 = 0.5 and the insets become 0,60,0,30. The width's ratio scales
            // all four sides. Without --screen, sw is the snapshot's own width and the factor is
            // 1.
            const float toSnapshot = static_cast<float>(options.width) / static_cast<float>(sw);
            app::SafeInsets& in = options.safeInsets;
            in = {in.left * toSnapshot, in.top * toSnapshot, in.right * toSnapshot, in.bottom * toSnapshot};
        }
        const int drawn = app::RunSnapshots(*game, options);
        // The run is ended even when drawing failed, but the drawing's status wins: 1 from the
        // snapshots and 3 from the end returns 1, while 0 and 3 returns 3.
        const int ended = app::EndRun(*game, "snapshot run ended");
        return drawn != 0 ? drawn : ended;
    }
    if (headless) {
        // This run has no window or snapshot to measure insets against, so --safe-area counts only
        // together with --screen. The screen is set before RunHeadless so that the first frame
        // already has the shape.
        if (!phoneScreen.empty()) {
            int sw = 0, sh = 0;
            ParseSize(phoneScreen, sw, sh);
            app::SafeInsets insets;
            if (!safeArea.empty()) ParseInsets(safeArea, insets);
            game->engine->screen() = app::FitScreen(sw, sh, insets);
        }
        app::HeadlessOptions options;
        options.seconds = seconds;
        options.autoplayLevels = autoplay;
        options.autoplayHints = hints;
        return app::RunHeadless(*game, options);
    }
    app::DesktopOptions options;
    ParseSize(windowSize, options.width, options.height);
    if (!phoneScreen.empty()) {
        // The phone's shape at the window's starting height, narrowed if it would be wider.
        int sw = 0, sh = 0;
        ParseSize(phoneScreen, sw, sh);
        // The smaller ratio wins, so the window exceeds neither the starting height nor 1600
        // pixels of width. With the default height of 960, a 1170x2532 phone gives min(0.379,
        // 1.368) and a 444x960 window; a 2400x1080 one gives min(0.889, 0.667) and 1600x720.
        const double fit = std::min(static_cast<double>(options.height) / sh, 1600.0 / sw);
        options.width = std::max(16, static_cast<int>(sw * fit + 0.5));
        // Adding 0.5 rounds to the nearest pixel. The floor of 16 matters for extreme shapes:
        // 16384x16 scales by about 0.098, which would leave a height of 2.
        options.height = std::max(16, static_cast<int>(sh * fit + 0.5));
        // The insets are not scaled here as they are for snapshots: they go along in --screen
        // pixels, with the width they were measured against beside them.
        options.safeBasisWidth = static_cast<float>(sw);
    }
    if (!safeArea.empty()) ParseInsets(safeArea, options.safeInsets);
    options.quitAfter = quitAfter;
    options.softwareRenderer = software;
    for (const auto& s : screenshots) options.screenshots.push_back(*app::SnapshotRequest::Parse(s));
    options.script = script;
    options.fontDir = fontDir;
    return app::RunDesktop(*game, options);
}
