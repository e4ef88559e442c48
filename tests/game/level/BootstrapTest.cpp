/*
 * Checks what must hold around scene loads: a single global object lives in the persistent scene
 * and outlasts a load, time scaling also scales the physics step, and two small helpers give exact
 * results. The GlobalManager cases use the full game harness, or a bare TestEngine where the
 * template has to be absent. Managers are reached through static Instance references, so they are
 * read only after Boot.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/common/VelmorUtilities.h"
#include "game/level/GameTimeManager.h"
#include "game/level/GlobalManager.h"
#include "game/level/LevelManager.h"
#include "support/GameHarness.h"
#include "support/TestEngine.h"

using game::VelmorUtilities;
using testing_support::GameHarness;

namespace {

TEST(GlobalManager, SpawnsOnceBeforeTheFirstSceneAndSurvivesLoads) {
    GameHarness h;
    h.Boot();
    ASSERT_TRUE(game::GlobalManager::Instance);
    auto* first = game::GlobalManager::Instance.get();
    EXPECT_EQ(first->gameObject().scene().buildIndex(), -1);  // the persistent scene
    engine::Ref<game::LevelManager> levels = game::LevelManager::Instance;

    // A second copy removes itself with every manager on it.
    engine::Ref<engine::GameObject> second = h.engine->Instantiate("GlobalManager");
    // The copy gets one frame to remove itself; a Ref whose object is gone then tests false.
    h.Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(game::GlobalManager::Instance.get(), first);
    EXPECT_EQ(game::LevelManager::Instance, levels);

    h.FramesUntilLoaded();
    EXPECT_EQ(game::GlobalManager::Instance.get(), first);
}

TEST(GlobalManager, MissingTemplateIsLoggedAndStartUpGoesOn) {
    engine::MemoryLogSink log;
    engine::LogSinkScope scope(log);
    testing_support::TestEngine t;
    t->AddBeforeFirstSceneHook([](engine::Engine& e) { game::GlobalManager::SpawnGlobalManager(e); });
    t.Boot();
    EXPECT_TRUE(log.Contains("GlobalManager template is missing"));
    EXPECT_FALSE(game::GlobalManager::Instance);
    t.Frames(1);
}

TEST(GameTimeManager, ScalesThePhysicsStepFromTheCapturedValue) {
    testing_support::TestEngine t([](engine::Scene& s) { s.CreateObject("time").AddComponent<game::GameTimeManager>(); });
    // Set before Boot so that this is the step the manager captures: 0.02 * 0.5 gives 0.01, and a
    // second call at 0.5 still starts from 0.02.
    t->clock().SetFixedDeltaTime(0.02f);
    t.Boot();
    auto& time = *game::GameTimeManager::Instance;
    time.ChangeTimeScale(0.5f);
    EXPECT_FLOAT_EQ(t->clock().timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(t->clock().fixedDeltaTime(), 0.01f);
    time.ChangeTimeScale(0.5f);  // does not compound
    EXPECT_FLOAT_EQ(t->clock().fixedDeltaTime(), 0.01f);
    time.ChangeTimeScale(1);
    EXPECT_FLOAT_EQ(t->clock().fixedDeltaTime(), 0.02f);
    time.ChangeTimeScale(0);  // a frozen game runs no physics steps, and does not hang
    t.Frames(3);
    EXPECT_EQ(t->clock().fixedDeltaTime(), 0.0f);
}

TEST(VelmorUtilities, AWaitLastsExactlyTheSecondsAskedFor) {
    EXPECT_EQ(VelmorUtilities::GetWaitForSeconds(0.8f).seconds(), 0.8f);
    // The nearest float above 0.8 must come back unchanged, so one wait must not stand in for
    // another that is merely close.
    const float next = std::nextafter(0.8f, 1.0f);
    EXPECT_EQ(VelmorUtilities::GetWaitForSeconds(next).seconds(), next);
}

TEST(VelmorUtilities, RemapIsLinearAndUnclamped) {
    EXPECT_FLOAT_EQ(VelmorUtilities::Remap(5, 0, 10, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(VelmorUtilities::Remap(15, 0, 10, 0, 1), 1.5f);
    EXPECT_FLOAT_EQ(VelmorUtilities::Remap(2, 0, 4, 10, 20), 15.0f);
    // Below the input range with an inverted output: -1 lies half a range below 0, so the result
    // lies half a range beyond 1, at 1.5.
    EXPECT_FLOAT_EQ(VelmorUtilities::Remap(-1, 0, 2, 1, 0), 1.5f);
}

}  // namespace
