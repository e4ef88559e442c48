// The goals of the benchmark programs. Each case registers its goal next to it; after the run every
// goal is checked against what the case measured, and a missed goal (or a case that failed) makes
// the program exit non-zero with a message naming the case and the goal.
#pragma once

#include <string>
#include <string_view>

namespace bench {

struct Goal {
    std::string benchmark;  // the case's name as reported, e.g. "BM_RasteriseBusyFrame/1080x1920"
    std::string measure;    // kTime, or the name of a counter the case reports
    double limit;           // the measured value must be at most this (seconds for kTime)
    std::string text;       // the goal in words, for the message
};

// Real time per iteration, in seconds.
inline constexpr const char* kTime = "time";

// Returns true so a goal can be registered at namespace scope: `const bool g = bench::AddGoal({...});`
bool AddGoal(Goal goal);

// A command line that cannot be read: the status our other programs give it too. A missed goal is 1.
inline constexpr int kExitUsage = 2;

// Runs the benchmarks as BENCHMARK_MAIN does, then checks every registered goal; returns the exit
// code. Answers --version as every program of ours does; `ownOptionsHelp` lists the options the
// program reads itself, for --help.
int RunWithGoals(int argc, char** argv, std::string_view ownOptionsHelp = {});

}  // namespace bench
