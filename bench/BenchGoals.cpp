/*
 * Runs the registered benchmarks and turns their measurements into an exit code. Goals gather in a
 * shared list, normally while static objects are set up; RunWithGoals then reads the command line,
 * lets the library run the cases through a reporter that keeps one outcome per case name, and
 * compares the goals with those outcomes. The program's own look at the flags has to come before
 * the library's Initialize, which takes the flags it knows out of argv.
 */
#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

#include "Version.h"
#include "engine/base/Log.h"

namespace bench {
namespace {

// Built on first use, because AddGoal is called from initialisers in other source files, which may
// run before a namespace-scope vector here would be constructed.
std::vector<Goal>& Goals() {
    static std::vector<Goal> goals;
    return goals;
}

struct Outcome {
    bool failed = false;
    std::string error;
    double seconds = 0;  // real time per iteration
    std::map<std::string, double> counters;
};

// Prints as the console reporter does and keeps what each case measured. With repetitions the
// median stands for the case.
class GoalReporter final : public benchmark::ConsoleReporter {
public:
    explicit GoalReporter(bool colour) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}
    // Plain repetitions overwrite each other under the same run name until the median arrives,
    // which replaces their figures and bars later plain runs; other aggregates are skipped. A
    // failure sticks, whatever later runs report.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = run.run_name.str();
            if (!median && medians_.count(name) > 0) continue;
            Outcome& o = outcomes[name];
            if (median) medians_[name] = true;
            o.failed = o.failed || run.error_occurred;
            if (run.error_occurred) o.error = run.error_message;
            if (run.iterations > 0) o.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            // The library has already applied the rate and invert flags by now, so the value is
            // the final figure.
            for (const auto& [counter, value] : run.counters) o.counters[counter] = value.value;
        }
    }
    std::map<std::string, Outcome> outcomes;

private:
    std::map<std::string, bool> medians_;
};

// The library colours its own reporter only on a terminal; ours follows the same
// --benchmark_color (auto, the default, or yes or no) and, on auto, NO_COLOR too.
bool ColourFromFlag(int argc, char** argv) {
    std::string_view value = "auto";
    constexpr std::string_view kFlag = "--benchmark_color=";
    // The loop runs to the end, so the last of several such flags wins.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).rfind(kFlag, 0) == 0) value = std::string_view(argv[i]).substr(kFlag.size());
    if (value == "auto") return engine::ColourWanted(stdout);
    for (std::string_view yes : {"true", "yes", "on", "1", "t", "y"})
        if (value == yes) return true;
    return false;
}

// "build/bench" gives "bench"; without a slash the whole path is the name.
std::string_view ProgramName(const char* argv0) {
    const std::string_view path(argv0);
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The library takes its help printer as a plain function without arguments, so the text reaches
// PrintHelp through this static, which must be filled before Initialize.
std::string& OwnOptionsHelp() {
    static std::string text;
    return text;
}

void PrintHelp() {
    benchmark::PrintDefaultHelp();
    std::printf("          [--version]\n%s", OwnOptionsHelp().c_str());
}

}  // namespace

bool AddGoal(Goal goal) {
    Goals().push_back(std::move(goal));
    return true;
}

int RunWithGoals(int argc, char** argv, std::string_view ownOptionsHelp) {
    // Without a filter every case runs, so a goal whose case never reported names a case that is gone.
    bool filtered = false;
    for (int i = 1; i < argc; ++i) {
        filtered = filtered || std::string_view(argv[i]).rfind("--benchmark_filter", 0) == 0;
        if (std::string_view(argv[i]) == "--version") {
            std::printf("%.*s %s\n", static_cast<int>(ProgramName(argv[0]).size()), ProgramName(argv[0]).data(), LETTERLOFT_VERSION);
            return 0;
        }
    }
    const bool colour = ColourFromFlag(argc, argv);
    OwnOptionsHelp() = ownOptionsHelp;
    benchmark::Initialize(&argc, argv, PrintHelp);
    // Initialize has removed what it recognised, so an argument still left after the program name
    // is unknown.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return kExitUsage;
    GoalReporter reporter(colour);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int missed = 0;
    for (const auto& [name, outcome] : reporter.outcomes) {
        if (!outcome.failed) continue;
        std::fprintf(stderr, "FAILED %s: %s\n", name.c_str(), outcome.error.c_str());
        ++missed;
    }
    for (const Goal& goal : Goals()) {
        const auto it = reporter.outcomes.find(goal.benchmark);
        if (it == reporter.outcomes.end()) {
            if (filtered) continue;
            std::fprintf(stderr, "GOAL NOT CHECKED %s: the case did not run (%s)\n", goal.benchmark.c_str(), goal.text.c_str());
            ++missed;
            continue;
        }
        const Outcome& o = it->second;
        if (o.failed) continue;  // already reported
        double value = o.seconds;
        if (goal.measure != kTime) {
            const auto counter = o.counters.find(goal.measure);
            // A missing counter counts as a miss, so a renamed or misspelled one cannot pass
            // unnoticed.
            if (counter == o.counters.end()) {
                std::fprintf(stderr, "GOAL NOT CHECKED %s: it reports no counter \"%s\" (%s)\n", goal.benchmark.c_str(),
                             goal.measure.c_str(), goal.text.c_str());
                ++missed;
                continue;
            }
            value = counter->second;
        }
        // Reaching the limit exactly is enough, so a limit of 0 can be met; a NaN compares false
        // and counts as missed.
        const bool met = value <= goal.limit;
        std::fprintf(met ? stdout : stderr, "%s %s: %s = %g, at most %g (%s)\n", met ? "goal met" : "GOAL MISSED",
                     goal.benchmark.c_str(), goal.measure.c_str(), value, goal.limit, goal.text.c_str());
        missed += met ? 0 : 1;
    }
    return missed == 0 ? 0 : 1;
}

}  // namespace bench
