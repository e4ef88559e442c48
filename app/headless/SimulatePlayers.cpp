/*
 * Simulates a cohort of players in forked worker processes and leaves a folder of analytics lines
 * for each player. The parent reads the content once, forks the workers, then collects one text
 * line of totals from each over a pipe and adds them up. A worker plays its share of the players
 * one after another; a player is a chain of sittings, each on a new engine, with the save, the
 * player model and the simulated clock carried from one to the next. Seeds derive from the
 * player's and the sitting's index, not from the worker, so the split between processes does not
 * change them.
 */
#include "app/headless/SimulatePlayers.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameLauncher.h"
#include "engine/analytics/JsonlAnalytics.h"
#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/autoplay/HumanPlayer.h"
#include "game/autoplay/PlayerModel.h"
#include "game/scenes/GameSetup.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The cohort's first day: every player installs within the week after it.
constexpr std::time_t kCohortStart = 1796083200;  // 2026-12-01T00:00:00Z
constexpr double kInstallWindowSeconds = 7 * 24 * 3600.0;
constexpr float kFrame = 1.0f / 60.0f;
// Safety limits: a sitting past them ends, and the player is counted as stuck.
constexpr double kLongestSitting = 4 * 3600.0;
constexpr double kLongestLevel = 30 * 60.0;

// The player's calendar: when the sitting under way began, plus the game time since its launch.
struct SimulatedClock {
    // Seconds since the epoch. `engine` is set only while a sitting's engine exists; without it,
    // Now() is just this value.
    double sittingStart = 0;
    const engine::Engine* engine = nullptr;
    double Now() const { return sittingStart + (engine ? engine->clock().time() : 0.0); }
};

// "2026-12-01T10:00:00.000Z" for `seconds` since the epoch.
std::string Stamp(double seconds) {
    // Both casts cut off rather than round, so a fraction of .9996 gives 999 milliseconds and not
    // an impossible 1000.
    const auto whole = static_cast<std::time_t>(seconds);
    const int millis = static_cast<int>((seconds - static_cast<double>(whole)) * 1000.0);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return buffer;
}

// Appends the lines of one client to a file, their stamp replaced by the simulated clock's: a
// simulated hour passes in a few milliseconds, so the wall clock would say nothing.
class SimulatedLineFile final : public engine::JsonLineSink {
public:
    // The clock is kept by reference, so it must outlive this sink; SimulateOnePlayer declares it
    // before the three files for that reason.
    SimulatedLineFile(const fs::path& file, const SimulatedClock& clock) : file_(std::fopen(file.c_str(), "a")), clock_(clock) {}
    ~SimulatedLineFile() override {
        if (file_) std::fclose(file_);
    }
    SimulatedLineFile(const SimulatedLineFile&) = delete;
    SimulatedLineFile& operator=(const SimulatedLineFile&) = delete;

    bool open() const { return file_ != nullptr; }
    bool failed() const { return failed_; }

    void Write(std::string line) override {
        if (!file_) return;
        static constexpr std::string_view kTime = "{\"time\":\"";
        // Only a line that begins with this exact prefix is restamped: the text up to the next
        // quote is swapped for the simulated time and the quote itself stays. Other lines go out
        // as they came.
        if (line.compare(0, kTime.size(), kTime) == 0) {
            const std::size_t end = line.find('"', kTime.size());
            if (end != std::string::npos) line.replace(kTime.size(), end - kTime.size(), Stamp(clock_.Now()));
        }
        line += '\n';
        // A failure sticks: after one short write the fwrite is skipped, so nothing more is added
        // behind a line that may be cut off.
        failed_ = failed_ || std::fwrite(line.data(), 1, line.size(), file_) != line.size();
    }
    void Flush() override { failed_ = failed_ || (file_ && std::fflush(file_) != 0); }

private:
    std::FILE* file_;
    const SimulatedClock& clock_;
    bool failed_ = false;
};

// Errors only, each with the player it came from; the game's info lines would drown them.
class PlayerErrorSink final : public engine::LogSink {
public:
    void Write(const engine::LogEntry& entry) override {
        if (entry.level == engine::LogLevel::Error) std::fprintf(stderr, "%s: %s\n", player.c_str(), entry.message.c_str());
    }
    std::string player;
};

// Counts for one player, and also a worker's sum over its players. One player adds at most 1 to
// `stuck`, since being stuck ends that player's simulation.
struct PlayerTotals {
    int64_t levels = 0, sittings = 0, hints = 0, stuck = 0;
    double gameSeconds = 0;
    bool written = true;
};

// Takes the index from 0 and names from 1: index 0 is player-0001, and index 9999 simply grows to
// player-10000.
std::string PlayerFolderName(int player) {
    char name[32];
    std::snprintf(name, sizeof name, "player-%04d", player + 1);
    return name;
}

PlayerTotals SimulateOnePlayer(const game::GameContent& content, const SimulationOptions& options, int player, const fs::path& folder) {
    const uint64_t seed = options.seed;
    PlayerTotals totals;
    std::error_code ec;
    // The line files are opened for appending, so a folder left from an earlier run has to go
    // first, or its lines would be mixed with the new ones.
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    game::PlayerModel model(game::MixSeed(seed, static_cast<uint64_t>(player)));
    model.lastLevel = options.lastLevel;
    // The third number keeps the random streams apart: the calendar uses 1, and sittings 0, 1, 2
    // seed their engines with 2, 3, 4.
    game::SimulationRandom calendar(game::MixSeed(seed, static_cast<uint64_t>(player), 1));
    SimulatedClock clock;
    clock.sittingStart = static_cast<double>(kCohortStart) + calendar.Unit() * kInstallWindowSeconds;
    auto progression = std::make_shared<SimulatedLineFile>(folder / "progression.jsonl", clock);
    auto parameters = std::make_shared<SimulatedLineFile>(folder / "params.jsonl", clock);
    auto attribution = std::make_shared<SimulatedLineFile>(folder / "attribution.jsonl", clock);
    if (!progression->open() || !parameters->open() || !attribution->open()) {
        std::fprintf(stderr, "letterloft: cannot write the lines of %s\n", folder.c_str());
        totals.written = false;
        return totals;
    }
    engine::PrefsValues save;  // the player's save, kept from one launch to the next
    for (int sitting = 0;; ++sitting) {
        engine::Engine e;
        e.device().systemMemorySize = 4096;
        e.random().Seed(game::MixSeed(seed, static_cast<uint64_t>(player), static_cast<uint64_t>(sitting) + 2));
        auto backend = std::make_unique<engine::MemoryPrefsBackend>(save);
        // The backend is about to be owned by the engine's prefs, so this reference is good only
        // until `e` goes at the end of the pass; the save is copied out before that.
        engine::MemoryPrefsBackend& stored = *backend;
        e.SetPrefs(std::make_unique<engine::PlayerPrefs>(std::move(backend)));
        // A session of its own per launch, as a phone's game has; its id is random, the rest of the
        // line follows from the seed.
        e.SetAnalytics(engine::MakeJsonlAnalytics(progression, parameters, attribution, std::make_shared<engine::AnalyticsSession>("headless")));
        // Set before Boot, so that lines written during the launch already carry this sitting's
        // time.
        clock.engine = &e;
        auto assets = game::InstallGame(e, content);
        e.Boot();
        game::HumanPlayer human(e, model);
        int32_t levels = 0;
        double levelSince = 0;
        while (human.wish() == game::HumanPlayer::Wish::Play) {
            human.Act();
            // Act may itself decide to leave, and then no further frame is played.
            if (human.wish() != game::HumanPlayer::Wish::Play) break;
            e.Step(kFrame);
            const double now = e.clock().time();
            if (human.levelsDone() != levels) {
                levels = human.levelsDone();
                levelSince = now;
            }
            // The level limit counts from the last level finished, or from the launch. With a
            // level finished at 1200 s, the sitting is cut off once the clock passes 3000 s
            // without another.
            if (human.stuck() || now > kLongestSitting || now - levelSince > kLongestLevel) {
                engine::Log::Error(human.stuck() ? "a board whose letters cannot spell its words" : "played on past the simulation's limits");
                ++totals.stuck;
                break;
            }
        }
        e.Quit();
        save = stored.Stored();
        // Added before ComesBack is asked below, so the model answers with this sitting's time
        // included.
        model.secondsPlayed += e.clock().time();
        totals.gameSeconds += e.clock().time();
        // The sitting's length moves from the engine's clock into the start time, and the engine
        // is then let go so Now() does not count it twice. A sitting begun at S that lasts 600 s,
        // followed by a break of 3600 s, puts the next launch at S + 4200.
        clock.sittingStart += e.clock().time();
        clock.engine = nullptr;
        totals.levels += human.levelsDone();
        totals.hints += human.hintsBought();
        ++totals.sittings;
        if (totals.stuck > 0 || human.wish() == game::HumanPlayer::Wish::Stop || !model.ComesBack()) break;
        clock.sittingStart += model.BreakSeconds();
    }
    // Flushed before failed() is read, because a full disk may only show once the buffered lines
    // are really written out.
    progression->Flush();
    parameters->Flush();
    attribution->Flush();
    totals.written = !progression->failed() && !parameters->failed() && !attribution->failed();
    if (!totals.written) std::fprintf(stderr, "letterloft: the lines of %s could not all be written\n", folder.c_str());
    return totals;
}

// The folders of players past `players` that an earlier, larger run left, so a report of the
// folder reads this cohort alone. Only folders named as the simulation names them go.
void RemoveFormerPlayers(const fs::path& out, int players) {
    std::error_code ec;
    std::vector<fs::path> former;
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        const std::string name = entry.path().filename().string();
        int number = 0;
        char rest = 0;
        // A result of 1 means nothing follows the digits, as "player-0012x" would give 2.
        // Comparing with the rebuilt name also spares "player-12", which the simulation would
        // write as player-0012. With 10 players, player-0010 stays and player-0011 goes.
        if (entry.is_directory(ec) && std::sscanf(name.c_str(), "player-%d%c", &number, &rest) == 1 && number > players &&
            name == PlayerFolderName(number - 1))
            former.push_back(entry.path());
    }
    // Removed only after the listing is finished, since deleting entries while iterating may upset
    // the iterator.
    for (const auto& folder : former) fs::remove_all(folder, ec);
}

// Counts the cores this process is allowed to run on, which can be fewer than the machine has; 1
// if that cannot be found out.
int CoresWeMayUse() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// A worker plays every `step`-th player from `first`, writing its totals to `out` when done.
void RunWorker(const game::GameContent& content, const SimulationOptions& options, int first, int step, int out) {
    // Runs in the forked child and does not return: it ends in _exit, which skips the exit
    // handlers and stdio buffers inherited from the parent. That is why stderr is flushed by hand
    // at the end.
    PlayerErrorSink sink;
    engine::LogSinkScope scope(sink);
    PlayerTotals sum;
    bool written = true;
    // With 3 workers and 10 players, worker 0 plays indices 0, 3, 6 and 9, worker 1 plays 1, 4 and
    // 7, and worker 2 plays 2, 5 and 8.
    for (int p = first; p < options.players; p += step) {
        sink.player = PlayerFolderName(p);
        const PlayerTotals t = SimulateOnePlayer(content, options, p, options.out / sink.player);
        sum.levels += t.levels;
        sum.sittings += t.sittings;
        sum.hints += t.hints;
        sum.stuck += t.stuck;
        sum.gameSeconds += t.gameSeconds;
        written = written && t.written;
    }
    char line[160];
    // The order of the fields must match the sscanf in SimulatePlayers. A line this short fits in
    // the pipe's buffer, so a worker can finish while the parent is still waiting for an earlier
    // one.
    const int n = std::snprintf(line, sizeof line, "%" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %.3f %d\n", sum.levels,
                                sum.sittings, sum.hints, sum.stuck, sum.gameSeconds, written ? 1 : 0);
    if (::write(out, line, static_cast<std::size_t>(n)) != n) written = false;
    ::close(out);
    std::fflush(stderr);
    ::_exit(written ? 0 : 1);
}

}  // namespace

// Returns 2 if the content cannot be read, 1 if the folder cannot be made or a worker fails,
// otherwise 0. `totals` is left untouched by the early returns, but is filled even when a worker
// failed.
int SimulatePlayers(const SimulationOptions& options, SimulationTotals* totals) {
    const auto began = std::chrono::steady_clock::now();
    const auto content = ReadContent(options.contentDir);
    if (!content) return 2;
    std::error_code ec;
    fs::create_directories(options.out, ec);
    if (ec) {
        std::fprintf(stderr, "letterloft: cannot make %s: %s\n", options.out.c_str(), ec.message().c_str());
        return 1;
    }
    RemoveFormerPlayers(options.out, options.players);
    // No more workers than players, and at least one: 3 players on 8 cores get 3 workers.
    const int workers = std::max(1, std::min(options.players, options.workers > 0 ? options.workers : CoresWeMayUse()));
    // Text still in the buffers would be copied into each child by fork and could be printed
    // twice.
    std::fflush(stdout);
    std::fflush(stderr);
    struct Worker {
        pid_t pid;
        int from;
    };
    std::vector<Worker> running;
    for (int w = 0; w < workers; ++w) {
        int pipe[2];
        // If a pipe or fork fails, the workers already started are still collected below, and the
        // short count makes the run fail.
        if (::pipe(pipe) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipe[0]);
            RunWorker(*content, options, w, workers, pipe[1]);
        }
        ::close(pipe[1]);
        if (pid < 0) {
            ::close(pipe[0]);
            break;
        }
        running.push_back({pid, pipe[0]});
    }
    SimulationTotals sum;
    sum.players = options.players;
    bool ok = static_cast<int>(running.size()) == workers;
    for (const Worker& w : running) {
        char line[160] = {};
        std::size_t got = 0;
        // A read may bring only part of the line, so this goes on to end of file. That comes when
        // the worker is done, because the parent closed its own writing end right after the fork.
        // The last byte of `line` stays zero to end the string.
        for (ssize_t n; got + 1 < sizeof line && (n = ::read(w.from, line + got, sizeof line - 1 - got)) > 0;) got += static_cast<std::size_t>(n);
        ::close(w.from);
        long long levels = 0, sittings = 0, hints = 0, stuck = 0;
        double gameSeconds = 0;
        int written = 0;
        // A worker that died before reporting leaves an empty line, which fails here and adds
        // zeros to the sums.
        ok = std::sscanf(line, "%lld %lld %lld %lld %lf %d", &levels, &sittings, &hints, &stuck, &gameSeconds, &written) == 6 &&
             written == 1 && ok;
        sum.gameSeconds += gameSeconds;
        sum.levels += levels;
        sum.sittings += sittings;
        sum.hints += hints;
        sum.stuck += stuck;
        int status = 0;
        // `ok` stands last so that waitpid runs, and the child is reaped, even after an earlier
        // failure.
        ok = ::waitpid(w.pid, &status, 0) == w.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    sum.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("simulated %d players in %.1f s on %d worker(s): %.1f hours of play, %" PRId64 " levels won, %" PRId64
                " sittings, %" PRId64 " hints bought, %" PRId64 " stuck; lines in %s\n",
                options.players, sum.seconds, workers, sum.gameSeconds / 3600, sum.levels, sum.sittings, sum.hints, sum.stuck,
                options.out.c_str());
    if (totals) *totals = sum;
    if (!ok) std::fprintf(stderr, "letterloft: a simulation worker failed (the lines above say why)\n");
    return ok ? 0 : 1;
}

}  // namespace app
