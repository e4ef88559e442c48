// Engine core costs. Each case's goal is registered next to it and checked after the run.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchGoals.h"
#include "engine/Engine.h"
#include "engine/event/Event.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Carries the routines and the event that the cases load the engine with. Spin, Blink and Spawner
// loop without an exit, so the number of live routines does not fall by their finishing.
class Spinner : public engine::Component {
public:
    engine::Routine Spin() {
        for (;;) co_await engine::NextFrame();
    }
    // The routine holds a reference to the caller's wait, which must stay alive as long as the
    // routine can be resumed. The count goes up before the wait, so the first run adds one too.
    engine::Routine Blink(const engine::WaitForSeconds& wait) {
        for (;;) {
            ++blinks;
            co_await wait;
        }
    }
    // Starts short routines that finish a few frames later: frames must come from the pool.
    engine::Routine Spawner() {
        for (;;) {
            StartRoutine(Short());
            co_await engine::NextFrame();
        }
    }
    // Waits twice, so with one started per frame several overlap while older ones finish.
    engine::Routine Short() {
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        ticked.Invoke(1);
    }
    engine::Event<int> ticked;
    int blinks = 0;

protected:
    void Update() override { ticked.Invoke(2); }
};

struct Listener : engine::Object {
    int sum = 0;
    void On(int v) { sum += v; }
};

// Builds an engine whose scene holds `routines` spinning routines on one object.
std::unique_ptr<engine::Engine> MakeEngine(int routines, Spinner** out) {
    auto e = std::make_unique<engine::Engine>();
    // The scene's builder writes the component's address through out, so it must have run before
    // the loop below uses *out.
    e->RegisterScene(0, "bench", [out](engine::Scene& s) { *out = &s.CreateObject("spinner").AddComponent<Spinner>(); });
    e->routines().Reserve(static_cast<std::size_t>(routines) + 64);
    e->Boot();
    e->Step(kFrame);
    for (int i = 0; i < routines; ++i) (*out)->StartRoutine((*out)->Spin());
    e->Step(kFrame);
    return e;
}

void BM_RoutineResume(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Spinner* spinner = nullptr;
    auto e = MakeEngine(n, &spinner);
    engine::Clock& clock = e->clock();
    for (auto _ : state) {
        // Drives the clock and the routines directly instead of calling Engine::Step, to time the
        // resumes without the rest of a frame.
        clock.BeginFrame(kFrame);
        e->routines().Step();
    }
    state.SetItemsProcessed(state.iterations() * n);
    // Seconds per resume (shown with an SI prefix: "3n" is 3 ns).
    state.counters["per_resume"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(100000);
// The argument is part of the reported name, so each size needs its own goal; AddGoal returns
// true, so && goes on to the second.
const bool kResumeGoal = bench::AddGoal({"BM_RoutineResume/1000", "per_resume", 10e-9, "resuming a waiting routine costs at most 10 ns"}) &&
                         bench::AddGoal({"BM_RoutineResume/100000", "per_resume", 10e-9, "resuming a waiting routine costs at most 10 ns"});

void BM_FrameWith100kRoutines(benchmark::State& state) {
    Spinner* spinner = nullptr;
    auto e = MakeEngine(100000, &spinner);
    for (auto _ : state) e->Step(kFrame);
    state.counters["routines"] = static_cast<double>(e->routines().liveCount());
}
BENCHMARK(BM_FrameWith100kRoutines)->Unit(benchmark::kMicrosecond);
// Limits for kTime are in seconds whatever unit the case displays: 2e-3 shows as 2000
// microseconds.
const bool kFrameGoal = bench::AddGoal({"BM_FrameWith100kRoutines", bench::kTime, 2e-3, "100,000 live routines step in under 2 ms per frame"});

// 100,000 routines in one-second waits, started over a second's worth of frames, so every frame
// wakes a sixtieth of them and checks the rest.
void BM_FrameWith100kTimedWaits(benchmark::State& state) {
    constexpr int kRoutines = 100000, kSpread = 60;
    Spinner* spinner = nullptr;
    auto e = MakeEngine(0, &spinner);
    // MakeEngine(0) reserved room for just 64, so the full number is reserved before the starts.
    e->routines().Reserve(kRoutines + 64);
    const engine::WaitForSeconds wait(1.0f);
    for (int frame = 0; frame < kSpread; ++frame) {
        // Stepping by 60 splits the 100,000 into 1667 starts in each of the first 40 frames and
        // 1666 in each of the other 20.
        for (int i = frame; i < kRoutines; i += kSpread) spinner->StartRoutine(spinner->Blink(wait));
        e->Step(kFrame);
    }
    const int blinksBefore = spinner->blinks;
    uint64_t frames = 0;
    for (auto _ : state) {
        e->Step(kFrame);
        ++frames;
    }
    state.counters["routines"] = static_cast<double>(e->routines().liveCount());
    // About 100,000 / 60 = 1667 is expected; the subtraction leaves out the blinks made while
    // starting.
    state.counters["wakes_per_frame"] = static_cast<double>(spinner->blinks - blinksBefore) / static_cast<double>(frames);
    if (e->routines().liveCount() != kRoutines) state.SkipWithError("routines ended while waiting");
}
BENCHMARK(BM_FrameWith100kTimedWaits)->Unit(benchmark::kMicrosecond);
const bool kTimedWaitGoal =
    bench::AddGoal({"BM_FrameWith100kTimedWaits", bench::kTime, 0.5e-3, "a frame with 100,000 routines in timed waits steps in under 0.5 ms"});

void BM_SteadyFrameAllocations(benchmark::State& state) {
    Spinner* spinner = nullptr;
    auto e = MakeEngine(200, &spinner);
    Listener listeners[8];
    for (auto& l : listeners) spinner->ticked.AddListener(&l, &Listener::On);
    // 0.1 s is about six frames, so the 120 warm-up frames take each Blink through about twenty
    // waits before counting starts.
    const engine::WaitForSeconds wait(0.1f);
    for (int i = 0; i < 20; ++i) spinner->StartRoutine(spinner->Blink(wait));
    spinner->StartRoutine(spinner->Spawner());
    for (int i = 0; i < 120; ++i) e->Step(kFrame);  // warm up pools and vectors

    uint64_t frames = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        e->Step(kFrame);
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrameAllocations);
// With a limit of 0, a single allocation between the two readings misses the goal.
const bool kSteadyFrameGoal =
    bench::AddGoal({"BM_SteadyFrameAllocations", "allocs_per_frame", 0, "a steady frame of routines and events allocates nothing"});

}  // namespace

int main(int argc, char** argv) { return bench::RunWithGoals(argc, argv); }
