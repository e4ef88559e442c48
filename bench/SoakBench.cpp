// Memory over a long headless session: word levels autoplayed on the real game, as
// `letterloft --headless --autoplay` plays them, with the resident set sampled every 100 levels.
// Its own program, since 10,000 levels take the better part of a minute; `--levels=N` plays
// another number (above 100). The goal is registered next to the case and checked after the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "BenchGoals.h"
#include "app/GameLauncher.h"
#include "engine/base/Log.h"
#include "game/autoplay/Autoplayer.h"

namespace {

// Plays the game in fixed steps of 1/60 s, as fast as the machine allows, and judges memory by how
// far later samples rise above the first. main takes --levels out of the arguments before the
// benchmark library sees them and stores it in levelsToPlay, which the benchmark reads. The loop
// lets the autoplayer act, steps the engine and samples when a level count is due. After the game
// is shut down, the samples become the counters that the goal checks.
constexpr int kSampleEvery = 100;
// Must be a multiple of kSampleEvery, because printing happens inside the sampling branch.
constexpr int kPrintEvery = 500;
int levelsToPlay = 10000;

// Resident set of this process in bytes.
double ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident set, counted in pages; the first is read to get past
        // it.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Nothing is printed, but errors are counted: a soak that logs errors is worth a look.
class CountingLogSink final : public engine::LogSink {
public:
    // The comparison adds 1 for an error and 0 for any other level.
    void Write(const engine::LogEntry& entry) override { errors += entry.level == engine::LogLevel::Error; }
    int errors = 0;
};

void BM_SoakAutoplayedLevels(benchmark::State& state) {
    namespace fs = std::filesystem;
    // Declared before the scope that refers to it, so it is destroyed after it.
    CountingLogSink sink;
    engine::LogSinkScope sinkScope(sink);
    for (auto _ : state) {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char folder[] = "/tmp/letterloft-soak-XXXXXX";
        if (!mkdtemp(folder)) {
            state.SkipWithError("cannot make a save folder");
            return;
        }
        app::LaunchOptions options;
        options.contentDir = app::FindContentDir("", nullptr);
        options.saveDir = folder;
        options.seed = 1;
        auto game = app::LaunchGame(options);
        if (!game) {
            state.SkipWithError("the game's content would not load");
            return;
        }
        engine::Engine& e = *game->engine;
        e.Boot();
        game::Autoplayer player(e);

        const auto start = std::chrono::steady_clock::now();
        std::vector<double> samples;  // resident bytes after every kSampleEvery levels
        int sampled = 0;
        // 18,000 frames, which is five minutes of game time and not of real time.
        constexpr long long kFrameLimitPerLevel = 60LL * 60 * 5;
        long long framesThisLevel = 0;
        std::printf("%8s %10s %8s\n", "levels", "rss_MB", "seconds");
        while (player.levelsDone() < levelsToPlay && !player.stuck() && framesThisLevel < kFrameLimitPerLevel) {
            player.Act();
            e.Step(1.0f / 60.0f);
            ++framesThisLevel;
            // Most frames finish no level; past this line the count has changed and the next level
            // gets a fresh frame limit.
            if (player.levelsDone() == sampled) continue;
            sampled = player.levelsDone();
            framesThisLevel = 0;
            if (sampled % kSampleEvery != 0) continue;
            samples.push_back(ResidentBytes());
            // 10,000 levels give 100 samples but 21 printed rows: level 100, then every 500th.
            if (sampled % kPrintEvery == 0 || sampled == kSampleEvery) {
                const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
                std::printf("%8d %10.2f %8.1f\n", sampled, samples.back() / 1e6, elapsed.count());
                std::fflush(stdout);
            }
        }
        // The game is shut down and destroyed before its save folder is deleted, so it cannot
        // write there afterwards.
        e.Quit();
        game.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);

        if (player.stuck()) state.SkipWithError("autoplay met a board whose letters cannot spell its words");
        else if (player.levelsDone() < levelsToPlay) state.SkipWithError("a level did not end within five minutes of play");
        // Growth needs a first sample and a later one to compare. A stuck board has already set
        // its own message, which is kept.
        if (samples.size() < 2) {
            if (!player.stuck()) state.SkipWithError("too few levels to see growth: play more than 100");
            return;
        }
        const double base = samples.front();
        state.counters["levels"] = player.levelsDone();
        state.counters["rss_at_100_MB"] = base / 1e6;
        state.counters["rss_end_MB"] = samples.back() / 1e6;
        // The peak counts, not the end: samples of 100, 103 and 101 MB give 3. The first sample is
        // in the range, so the result is never negative.
        state.counters["rss_growth_MB"] = (*std::max_element(samples.begin(), samples.end()) - base) / 1e6;
        state.counters["log_errors"] = sink.errors;
    }
}
BENCHMARK(BM_SoakAutoplayedLevels)->Iterations(1)->Unit(benchmark::kSecond);
const bool kSoakGoal = bench::AddGoal(
    {"BM_SoakAutoplayedLevels/iterations:1", "rss_growth_MB", 1.0, "memory grows by at most 1 MB after the first 100 levels"});

}  // namespace

int main(int argc, char** argv) {
    // Built before the arguments are read, so it shows the default and not the chosen number.
    const std::string help = "          [--levels=<levels>]  word levels to play (default: " + std::to_string(levelsToPlay) + ")\n";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (i > 0 && arg.rfind("--levels=", 0) == 0) {
            char* end = nullptr;
            const long levels = std::strtol(argv[i] + 9, &end, 10);
            // Turns away an empty value, trailing characters as in 50x, and numbers out of range.
            // strtol clamps an overflowing number to the limits of long, which the range check
            // also catches.
            if (end == argv[i] + 9 || *end != '\0' || levels < 1 || levels > 1000000) {
                std::fprintf(stderr, "letterloft_soak_bench: %s: --levels takes a number of levels from 1 to 1000000\n", argv[i]);
                return bench::kExitUsage;
            }
            levelsToPlay = static_cast<int>(levels);
        } else {
            rest.push_back(argv[i]);
        }
    }
    // Counted before the closing null is added, since argc leaves out the null that ends argv.
    int count = static_cast<int>(rest.size());
    rest.push_back(nullptr);
    return bench::RunWithGoals(count, rest.data(), help);
}
