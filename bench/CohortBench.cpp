// A simulated cohort of 1,000 players, as `letterloft --headless --simulate-players 1000` plays it:
// the real game on the 60 Hz clock, one worker process per core, pinned here to two cores (the
// first two this process may use) whatever the machine has. The goal: under a minute. Its own
// program, as the run takes a minute or two; `--players=N` and `--last-level=N` change the cohort.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "BenchGoals.h"
#include "app/GameLauncher.h"
#include "app/headless/SimulatePlayers.h"

namespace {

int players = 1000;
int lastLevel = game::PlayerModel::kLastLevel;

// Keeps this process and its workers to the first two cores it may run on.
bool PinToTwoCores() {
    cpu_set_t allowed, two;
    CPU_ZERO(&two);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    return taken == 2 && sched_setaffinity(0, sizeof two, &two) == 0;
}

void BM_SimulateCohort(benchmark::State& state) {
    if (!PinToTwoCores()) {
        state.SkipWithError("cannot keep to two cores");
        return;
    }
    for (auto _ : state) {
        char folder[] = "/tmp/letterloft-cohort-XXXXXX";
        if (!mkdtemp(folder)) {
            state.SkipWithError("cannot make a folder for the lines");
            return;
        }
        app::SimulationOptions options;
        options.players = players;
        options.seed = 1;
        options.out = folder;
        options.contentDir = app::FindContentDir("", nullptr);
        options.lastLevel = lastLevel;
        app::SimulationTotals totals;
        const int status = app::SimulatePlayers(options, &totals);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (status != 0) {
            state.SkipWithError("the simulation failed");
            return;
        }
        state.SetIterationTime(totals.seconds);
        state.counters["players"] = static_cast<double>(totals.players);
        state.counters["levels_won"] = static_cast<double>(totals.levels);
        state.counters["levels_per_player"] = static_cast<double>(totals.levels) / static_cast<double>(totals.players);
        state.counters["ms_per_level"] = totals.levels > 0 ? totals.seconds * 1000 / static_cast<double>(totals.levels) : 0;
        state.counters["stuck"] = static_cast<double>(totals.stuck);
        // Real time per frame of the 60 Hz clock, on each of the two cores.
        state.counters["us_per_frame"] = totals.gameSeconds > 0 ? totals.seconds * 2e6 / (totals.gameSeconds * 60) : 0;
    }
}
BENCHMARK(BM_SimulateCohort)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
const bool kCohortGoal = bench::AddGoal(
    {"BM_SimulateCohort/iterations:1/manual_time", bench::kTime, 60.0, "1,000 simulated players in under a minute on two cores"});
const bool kNoneStuck = bench::AddGoal({"BM_SimulateCohort/iterations:1/manual_time", "stuck", 0.0, "no simulated player gets stuck"});

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (i > 0 && arg.rfind("--players=", 0) == 0) players = std::max(1, std::atoi(argv[i] + 10));
        else if (i > 0 && arg.rfind("--last-level=", 0) == 0) lastLevel = std::max(2, std::atoi(argv[i] + 13));
        else rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    rest.push_back(nullptr);
    return bench::RunWithGoals(count, rest.data());
}
