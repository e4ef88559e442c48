// What a still screen costs: the real desktop program in a window on a virtual display (Xvfb),
// brought to a screen where nothing moves (a dealt board waiting for a tap, a room at rest, the
// settings open), then its processor time read from /proc over 10 seconds of real time. Sound is
// on SDL's dummy device, so the music's mixing runs on its own thread as it would on a speaker,
// and counts. Each case's goal is registered next to it and checked after the run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchGoals.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSettleSeconds = 6;   // loading, the deal, every pulse and fade
constexpr double kMeasureSeconds = 10;

// Starts `argv` with `env` added to this process's environment; its pid, or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int keepFd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    if (keepFd < 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// User and system time of a process so far, in seconds; nothing once it is gone.
std::optional<double> CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // The command name is in parentheses and may hold spaces; the fields after it are plain.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;
    long long user = 0, system = 0;
    fields >> user >> system;
    if (!fields) return std::nullopt;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One virtual display for the whole run, stopped at exit.
class VirtualDisplay {
public:
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // ":N", or empty when Xvfb would not start.
    const std::string& Name() {
        if (!tried_) Start();
        return name_;
    }

private:
    void Start() {
        tried_ = true;
        int fds[2];
        if (pipe(fds) != 0) return;
        // Xvfb picks a free display and writes its number to the descriptor.
        pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    pid_t pid_ = -1;
    bool tried_ = false;
    std::string name_;
};
VirtualDisplay display;

struct StillScreen {
    std::vector<std::string> options;  // where the program starts
    std::string script;                // what a player does to get to the still screen
};

void BM_StillWindow(benchmark::State& state, const StillScreen& screen) {
    const std::string& name = display.Name();
    if (name.empty()) {
        state.SkipWithError("Xvfb would not start: the still window cannot be measured");
        return;
    }
    double share = 0;
    for (auto _ : state) {
        char folder[] = "/tmp/letterloft-idle-XXXXXX";
        if (!mkdtemp(folder)) {
            state.SkipWithError("cannot make a save folder");
            break;
        }
        const fs::path script = fs::path(folder) / "script.txt";
        std::ofstream(script) << screen.script;
        // LETTERLOFT_PROGRAM in the environment measures another build of the game, for comparison.
        const char* program = std::getenv("LETTERLOFT_PROGRAM");
        std::vector<std::string> argv = {program && *program ? program : LETTERLOFT_PROGRAM, "--window", "540x960", "--save-dir", folder, "--script", script.string(),
                                         "--quit-after", std::to_string(kSettleSeconds + kMeasureSeconds + 2)};
        argv.insert(argv.end(), screen.options.begin(), screen.options.end());
        const pid_t pid = Spawn(argv, {"DISPLAY=" + name, "SDL_AUDIODRIVER=dummy"});
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
        const auto cpu0 = CpuSeconds(pid);
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
        const auto cpu1 = CpuSeconds(pid);
        const std::chrono::duration<double> wall = Clock::now() - t0;
        int status = 0;
        waitpid(pid, &status, 0);
        std::error_code ec;
        fs::remove_all(folder, ec);
        if (!cpu0 || !cpu1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not run its course (it failed or quit early)");
            break;
        }
        share = (*cpu1 - *cpu0) / wall.count();
    }
    state.counters["cpu_share"] = share;
}

// Taps are in game pixels of the 1080 x 1920 screen, origin bottom left.
const StillScreen kBoard{{"--start-at", "level", "2"}, "1.5 tap 540 420\n"};
const StillScreen kRoom{{"--start-at", "room", "Living"}, ""};
const StillScreen kSettings{{"--start-at", "level", "2"}, "1.5 key escape\n"};
const StillScreen kBoardSoftware{{"--start-at", "level", "2", "--software-renderer"}, "1.5 tap 540 420\n"};

BENCHMARK_CAPTURE(BM_StillWindow, dealt_board, kBoard)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_StillWindow, room_at_rest, kRoom)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_StillWindow, settings_open, kSettings)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_StillWindow, dealt_board_software, kBoardSoftware)->Iterations(1)->Unit(benchmark::kSecond);

const bool kGoals = [] {
    for (const char* still : {"dealt_board", "room_at_rest", "settings_open", "dealt_board_software"})
        bench::AddGoal({std::string("BM_StillWindow/") + still + "/iterations:1", "cpu_share", 0.02,
                        "a window showing a still screen uses under 2% of one core"});
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return bench::RunWithGoals(argc, argv); }
