// The toolkit's pool: a request for a free copy reuses it and allocates nothing.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchGoals.h"
#include "engine/Engine.h"
#include "game/toolkit/PoolManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Something for a copy's wake and enable hooks to do.
struct Spin : engine::Component {
    float turned = 0;
    void OnEnable() override { turned += 1; }
};

// `copies` pooled "Shot"s behind as many "Spark"s, every copy but the last shot in use, so each
// request scans the whole list to the one free copy.
std::unique_ptr<engine::Engine> MakePool(int copies, game::PoolManager** out) {
    auto e = std::make_unique<engine::Engine>();
    e->RegisterScene(0, "bench", [out, copies](engine::Scene& s) {
        auto& pool = s.CreateObject("pool").AddComponent<game::PoolManager>();
        for (const char* tag : {"Spark", "Shot"})
            pool.itemsToPool.push_back({[tag](engine::GameObject& root) {
                                            root.SetTag(tag);
                                            root.AddComponent<Spin>();
                                        },
                                        copies, false});
        *out = &pool;
    });
    e->Boot();
    e->Step(kFrame);
    for (int i = 0; i < 2 * copies - 1; ++i) (*out)->Instantiate(i < copies ? "Spark" : "Shot");
    return e;
}

void BM_PoolRequestFreeCopy(benchmark::State& state) {
    game::PoolManager* pool = nullptr;
    auto e = MakePool(static_cast<int>(state.range(0)), &pool);
    // The first round trip queues the copy's first Start; later ones find it started.
    engine::GameObject* warm = pool->Instantiate("Shot", {1, 2, 0}, {});
    e->Step(kFrame);
    warm->SetActive(false);

    uint64_t requests = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine::GameObject* shot = pool->Instantiate("Shot", {1, 2, 0}, {});
        if (!shot) {
            state.SkipWithError("no free copy");
            break;
        }
        shot->SetActive(false);
        ++requests;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_request"] = requests ? static_cast<double>(allocations) / static_cast<double>(requests) : 0;
    state.counters["copies"] = static_cast<double>(pool->pooledObjects.size());
}
BENCHMARK(BM_PoolRequestFreeCopy)->Arg(32)->Arg(256);
const bool kPoolAllocationGoal =
    bench::AddGoal({"BM_PoolRequestFreeCopy/32", "allocs_per_request", 0, "a request for a free pooled copy allocates nothing"}) &&
    bench::AddGoal({"BM_PoolRequestFreeCopy/256", "allocs_per_request", 0, "a request for a free pooled copy allocates nothing"});
const bool kPoolTimeGoal = bench::AddGoal(
    {"BM_PoolRequestFreeCopy/256", bench::kTime, 20e-6, "taking and giving back the last free of 512 copies costs under 20 us"});

}  // namespace
