// The command line of every program of ours, run as a user runs it: --version, usage errors with
// status 2 on stderr, help on stdout, colour only on a terminal and never under NO_COLOR, and
// --quiet leaving only faults.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "Version.h"

namespace {

namespace fs = std::filesystem;

const std::string kGame = LETTERLOFT_GAME_EXE;
const std::string kSource = LETTERLOFT_SOURCE_DIR;

struct Ran {
    int status = -1;
    std::string out, err;
};

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs a shell command line with stdout and stderr kept apart (each a file, not a terminal). The
// user's own NO_COLOR is cleared so that only a row's setting counts.
Ran RunApart(const std::string& command) {
    static const fs::path dir = app_test::ScratchDir("command-line");
    const fs::path out = dir / "out", err = dir / "err";
    const int status = std::system(("env -u NO_COLOR " + command + " >" + out.string() + " 2>" + err.string() + " </dev/null").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWhole(out), ReadWhole(err)};
}

// Runs a shell command line on a pseudo-terminal, as in a terminal window; everything it printed.
std::string RunOnTerminal(const std::string& command) {
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        ::unsetenv("NO_COLOR");
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string seen;
    if (child < 0) return seen;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<std::size_t>(n));
    ::close(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    return seen;
}

bool HasEscape(const std::string& text) { return text.find('\x1b') != std::string::npos; }

// A save folder whose save file is damaged: the game says so as an error and starts afresh.
std::string DamagedSaveFolder() {
    const fs::path dir = app_test::ScratchDir("command-line-damaged");
    std::ofstream(dir / "prefs.dat") << "not a save\n";
    return dir.string();
}

TEST(EveryProgram, AnswersVersionAndGivesUsageErrorsStatusTwoOnStderr) {
    struct Case {
        std::string command;
        int status;
        std::string out;  // all of stdout, when the status is 0
        std::string err;  // in stderr, when it is not
    };
    const std::string v = LETTERLOFT_VERSION;
    std::vector<Case> cases = {
        {kGame + " --version", 0, "letterloft " + v + "\n", ""},
        {LETTERLOFT_LEVELGEN_EXE " --version", 0, "letterloft_levelgen " + v + "\n", ""},
        {LETTERLOFT_ECONOMY_EXE " --version", 0, "letterloft_economy " + v + "\n", ""},
        {kSource + "/tools/update-snapshots --version", 0, "update-snapshots " + v + "\n", ""},
        {kSource + "/fuzz/bake-seeds --version", 0, "bake-seeds " + v + "\n", ""},
        {kGame + " --bogus", 2, "", "letterloft: The following argument was not expected: --bogus"},
        {kGame + " --seconds soon", 2, "", "letterloft: --seconds: Value soon"},
        {kGame + " --autoplay 3", 2, "", "--autoplay requires --headless"},
        // Read after the parse, by the game's own rules.
        {kGame + " --headless --start-at level x", 2, "", "letterloft: --start-at: the level is a number"},
        {LETTERLOFT_LEVELGEN_EXE " --levels 0", 2, "", "letterloft_levelgen: --levels: Value 0 not in range"},
        {LETTERLOFT_ECONOMY_EXE " --bogus", 2, "", "letterloft_economy: The following argument was not expected"},
        {kSource + "/tools/update-snapshots --bogus", 2, "", "update-snapshots: unknown option --bogus"},
    };
#ifdef LETTERLOFT_BENCH_EXE
    cases.push_back({LETTERLOFT_BENCH_EXE " --version", 0, "letterloft_bench " + v + "\n", ""});
    cases.push_back({LETTERLOFT_SOAK_BENCH_EXE " --version", 0, "letterloft_soak_bench " + v + "\n", ""});
    cases.push_back({LETTERLOFT_BENCH_EXE " --bogus", 2, "", "unrecognized command-line flag: --bogus"});
    cases.push_back({LETTERLOFT_SOAK_BENCH_EXE " --levels=many", 2, "", "--levels takes a number of levels"});
#endif
    for (const Case& c : cases) {
        const Ran ran = RunApart(c.command);
        EXPECT_EQ(ran.status, c.status) << c.command << "\n" << ran.out << ran.err;
        if (c.status == 0) {
            EXPECT_EQ(ran.out, c.out) << c.command;
            EXPECT_EQ(ran.err, "") << c.command;
        } else {
            EXPECT_EQ(ran.out, "") << c.command;
            EXPECT_NE(ran.err.find(c.err), std::string::npos) << c.command << "\n" << ran.err;
        }
    }
}

TEST(EveryProgram, HelpIsOnStdoutAndGivesTheDefaults) {
    struct Case {
        std::string command;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {kGame + " --help",
         {"Usage: letterloft [OPTIONS]", "seconds of game time to run", "(default: 10)", "(default: 4096)",
          "--window WxH ", "(default: 540x960)", "--quiet", "--version", "2: the options could not be read"}},
        {LETTERLOFT_LEVELGEN_EXE " --help", {"--levels INT:INT in [1 - 50000]\n", "Number of levels (default: 1000)"}},
        {LETTERLOFT_ECONOMY_EXE " --help", {"--out TEXT ", "(default: -)"}},
#ifdef LETTERLOFT_BENCH_EXE
        {LETTERLOFT_SOAK_BENCH_EXE " --help", {"--benchmark_filter", "--version", "--levels=<levels>", "(default: 10000)"}},
#endif
    };
    for (const Case& c : cases) {
        const Ran ran = RunApart(c.command);
        EXPECT_EQ(ran.status, 0) << c.command << "\n" << ran.err;
        EXPECT_EQ(ran.err, "") << c.command;
        for (const std::string& s : c.says) EXPECT_NE(ran.out.find(s), std::string::npos) << c.command << " lacks " << s << "\n" << ran.out;
        // CLI11's own way of writing a default, "TYPE=VALUE", reads as part of the type.
        EXPECT_EQ(ran.out.find("]="), std::string::npos) << ran.out;
        EXPECT_EQ(ran.out.find("TEXT="), std::string::npos) << ran.out;
    }
}

// Headless runs of two seconds in a fresh folder (seeded, so the same lines each time).
std::string HeadlessRun(const std::string& options = "") {
    return kGame + " --headless --seconds 2 --seed 5 --save-dir " + app_test::ScratchDir("command-line-run").string() + " " + options;
}

TEST(EveryProgram, ColoursOnlyATerminalAndNeverUnderNoColor) {
    // The analytics lines carry the designers' colour tags; a pipe gets their words alone.
    const Ran piped = RunApart(HeadlessRun());
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(piped.err.find("\n[Analysis Event] GameStart\n"), std::string::npos) << piped.err;
    EXPECT_FALSE(HasEscape(piped.err + piped.out));
    EXPECT_EQ(piped.err.find("<color"), std::string::npos) << piped.err;

    struct Case {
        std::string command;
        bool coloured;
    };
    std::vector<Case> cases = {
        {HeadlessRun(), true},
        {"NO_COLOR=1 " + HeadlessRun(), false},
        {"NO_COLOR= " + HeadlessRun(), true},  // set but empty asks for nothing
    };
#ifdef LETTERLOFT_BENCH_EXE
    const std::string bench = std::string(LETTERLOFT_BENCH_EXE) + " --benchmark_filter='BM_RoutineResume/1000$' --benchmark_min_time=0.001";
    cases.push_back({bench, true});
    cases.push_back({"NO_COLOR=1 " + bench, false});
    cases.push_back({bench + " | cat", false});
#endif
    for (const Case& c : cases) {
        const std::string seen = RunOnTerminal(c.command);
        EXPECT_TRUE(seen.find("BM_RoutineResume") != std::string::npos || seen.find("Analysis Event") != std::string::npos) << seen;
        EXPECT_EQ(HasEscape(seen), c.coloured) << c.command << "\n" << seen;
    }
}

TEST(QuietRun, LeavesOnlyTheFaults) {
    const std::string run = kGame + " --headless --seconds 1 --seed 5 --save-dir ";
    const Ran loud = RunApart(run + DamagedSaveFolder());
    ASSERT_EQ(loud.status, 0) << loud.err;
    EXPECT_NE(loud.err.find("event: OnLevelStart(1)"), std::string::npos) << loud.err;

    const std::string damaged = DamagedSaveFolder();
    const Ran quiet = RunApart(run + damaged + " --quiet");
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_NE(quiet.err.find("error: save file " + damaged + "/prefs.dat is not a Letterloft save file"), std::string::npos)
        << quiet.err;
    std::istringstream lines(quiet.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0) << line;
}

}  // namespace
