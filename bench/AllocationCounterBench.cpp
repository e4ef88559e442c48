// The allocation goals are only as good as the counter: every form of new must reach it, the
// aligned ones too (a type with alignas above the default alignment is allocated through them).
#include <benchmark/benchmark.h>

#include <new>

#include "AllocationCounter.h"

namespace {

struct Plain {
    int value = 0;
};
struct alignas(64) Aligned {
    int value = 0;
};

void BM_AllocationCounterSeesEveryNew(benchmark::State& state) {
    constexpr uint64_t kPerIteration = 6;
    uint64_t iterations = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        auto* plain = new Plain;
        auto* plains = new Plain[2];
        auto* plainNothrow = new (std::nothrow) Plain;
        auto* aligned = new Aligned;
        auto* aligneds = new Aligned[2];
        auto* alignedNothrow = new (std::nothrow) Aligned;
        benchmark::DoNotOptimize(plain);
        benchmark::DoNotOptimize(plains);
        benchmark::DoNotOptimize(plainNothrow);
        benchmark::DoNotOptimize(aligned);
        benchmark::DoNotOptimize(aligneds);
        benchmark::DoNotOptimize(alignedNothrow);
        delete plain;
        delete[] plains;
        delete plainNothrow;
        delete aligned;
        delete[] aligneds;
        delete alignedNothrow;
        ++iterations;
    }
    const uint64_t counted = bench::AllocationCount() - before;
    state.counters["allocs_per_iteration"] = static_cast<double>(counted) / static_cast<double>(iterations);
    if (counted != kPerIteration * iterations) state.SkipWithError("the allocation counter missed some forms of new");
}
BENCHMARK(BM_AllocationCounterSeesEveryNew);

}  // namespace
