// The cost of 3D physics: one step of two stick-figure ragdolls tumbling on a floor, one of them
// through a trigger volume that reports it; and the sandbox scene itself, a whole round of its show
// (the figure's fall, rest and explosion, the pool's drops through the volume), per physics step.
#include <benchmark/benchmark.h>

#include "BenchGoals.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/sandbox/SandboxScene.h"
#include "game/sandbox/SandboxShow.h"
#include "game/toolkit/CustomTrigger.h"
#include "game/toolkit/PhysicsProps.h"
#include "game/toolkit/Ragdoll.h"
#include "game/toolkit/StickFigureRagdoll.h"

namespace {

constexpr float kStep = 0.02f;  // the engine's fixed step

void BM_PhysicsStepTwoRagdolls(benchmark::State& state) {
    engine::Engine e;
    game::StickFigure figures[2];
    game::CustomTrigger* trigger = nullptr;
    e.RegisterScene(0, "bench", [&](engine::Scene& s) {
        game::BuildFloor(s, {0, 0, 0});
        figures[0] = game::BuildStickFigure(s, {-1, 0.5f, 0}, "A", 1);
        figures[1] = game::BuildStickFigure(s, {1, 0.5f, 0}, "B", 1);
        trigger = &game::BuildTriggerVolume(s, {1, 0.5f, 0}, {2, 1, 2}, 1u << 1);
    });
    e.Boot();
    e.Step(1.0f / 60);
    int reports = 0;
    trigger->OnEnter.AddListener([&](engine::Collider&) { ++reports; });
    trigger->OnStay.AddListener([&](engine::Collider&) { ++reports; });
    for (auto& f : figures) f.ragdoll->EnableRagdoll();
    engine::PhysicsWorld& world = *e.Find<engine::PhysicsWorld>();

    uint64_t steps = 0;
    for (auto _ : state) {
        // Thrown up again now and then, so the bodies never fall asleep and every step does the work.
        if (steps % 60 == 0)
            for (auto& f : figures) f.ragdoll->AddExplosionForce(f.ragdoll->rbList[0]->transform().position() - engine::Vector3{0, 0.5f, 0.3f}, 6, 3);
        world.Step(kStep);
        ++steps;
    }
    state.counters["trigger_reports_per_step"] = static_cast<double>(reports) / static_cast<double>(steps);
    if (reports == 0) state.SkipWithError("the trigger never reported the ragdoll");
}
BENCHMARK(BM_PhysicsStepTwoRagdolls)->Unit(benchmark::kMicrosecond);
const bool kPhysicsStepGoal = bench::AddGoal(
    {"BM_PhysicsStepTwoRagdolls", bench::kTime, 0.5e-3, "a physics step of two tumbling ragdolls, a floor and a trigger takes under 0.5 ms"});

// Each iteration plays one 12 s round of the sandbox at 60 frames a second: 600 fixed steps with
// everything else a frame does. The time per step is therefore an upper bound on the physics' own.
void BM_SandboxRoundPerPhysicsStep(benchmark::State& state) {
    const int frames = static_cast<int>(game::SandboxShow::kRound * 60);
    const double steps = game::SandboxShow::kRound / kStep;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<engine::Engine>();
        // The sandbox reads no designer data; its art comes from the game's art table.
        auto assets = game::InstallSandbox(*e, game::GameContent{});
        e->Boot();
        state.ResumeTiming();
        for (int i = 0; i < frames; ++i) e->Step(1.0f / 60);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["per_physics_step"] =
        benchmark::Counter(steps * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SandboxRoundPerPhysicsStep)->Unit(benchmark::kMillisecond)->Iterations(5);
const bool kSandboxGoal = bench::AddGoal({"BM_SandboxRoundPerPhysicsStep/iterations:5", "per_physics_step", 0.5e-3,
                                          "the sandbox's frames cost under 0.5 ms for each physics step they take"});

}  // namespace
