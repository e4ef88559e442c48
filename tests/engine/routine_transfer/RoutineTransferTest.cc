// How a nested routine hands control to its parent and back, on the scheduler alone. Built twice:
// with symmetric transfer (letterloft_routine_tests) and with the awaiters that resume the other
// routine themselves, as wasm without tail calls runs them (letterloft_routine_fallback_tests).
// The file ends in .cc so the main test program's *.cpp glob leaves it out: its engine is built
// one way only.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/routine/RoutineScheduler.h"

namespace {

struct World {
    engine::Clock clock;
    engine::RoutineScheduler scheduler{clock};
    std::vector<std::string> log;

    void Frame() {
        clock.BeginFrame(1.0f / 60.0f);
        scheduler.Step();
    }
    std::string At(const std::string& what) { return what + "@" + std::to_string(clock.frameCount()); }
};

engine::Routine Leaf(World& w, std::string name, int frames) {
    w.log.push_back(w.At(name + " in"));
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    w.log.push_back(w.At(name + " out"));
}

engine::Routine Middle(World& w, int leafFrames) {
    w.log.push_back(w.At("middle in"));
    co_await Leaf(w, "leaf", leafFrames);
    w.log.push_back(w.At("middle between"));
    co_await Leaf(w, "second", 1);
    w.log.push_back(w.At("middle out"));
}

engine::Routine Top(World& w, int leafFrames) {
    w.log.push_back(w.At("top in"));
    co_await Middle(w, leafFrames);
    w.log.push_back(w.At("top out"));
}

TEST(RoutineTransfer, NestedRoutinesHandControlDownAndBackUpInOrder) {
    struct Case {
        int leafFrames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // The leaf finishes in its first step: its parents go on within the same step.
        {0, {"top in@0", "middle in@0", "leaf in@0", "leaf out@0", "middle between@0", "second in@0", "second out@1",
             "middle out@1", "top out@1"}},
        // The leaf finishes in a later frame: it resumes the middle, which resumes the top.
        {2, {"top in@0", "middle in@0", "leaf in@0", "leaf out@2", "middle between@2", "second in@2", "second out@3",
             "middle out@3", "top out@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("leaf frames " + std::to_string(c.leafFrames));
        World w;
        w.scheduler.Start(Top(w, c.leafFrames));
        for (int i = 0; i < 5; ++i) w.Frame();
        EXPECT_EQ(w.log, c.expected);
        EXPECT_EQ(w.scheduler.liveCount(), 0u);
    }
}

engine::Routine Immediate(int& count) {
    ++count;
    co_return;
}

engine::Routine ManyImmediateChildren(int& count, int children) {
    for (int i = 0; i < children; ++i) co_await Immediate(count);
    co_await engine::NextFrame();
    for (int i = 0; i < children; ++i) co_await Immediate(count);
}

TEST(RoutineTransfer, ChildrenThatFinishAtOnceDoNotPileUpOnTheStack) {
#if defined(__SANITIZE_ADDRESS__) && !defined(LETTERLOFT_NO_SYMMETRIC_TRANSFER)
    // The native hand-over is a symmetric transfer, which stays flat only through the tail call
    // an optimised build makes; the sanitizer build makes none, so 200,000 children overflow it.
    GTEST_SKIP() << "the sanitizer build does not make the tail call the native hand-over relies on";
#endif
    World w;
    int count = 0;
    w.scheduler.Start(ManyImmediateChildren(count, 200000));
    EXPECT_EQ(count, 200000);
    w.Frame();
    EXPECT_EQ(count, 400000);
    EXPECT_EQ(w.scheduler.liveCount(), 0u);
}

engine::Routine Throws(World& w) {
    co_await engine::NextFrame();
    w.log.push_back("thrower");
    throw std::runtime_error("bad step");
}

engine::Routine Catches(World& w) {
    try {
        co_await Throws(w);
    } catch (const std::runtime_error& e) {
        w.log.push_back(w.At(std::string("caught ") + e.what()));
    }
    co_await engine::NextFrame();
    w.log.push_back(w.At("after"));
}

TEST(RoutineTransfer, AnErrorInAChildReachesItsParentAfterALaterFrame) {
    World w;
    w.scheduler.Start(Catches(w));
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.log, (std::vector<std::string>{"thrower", "caught bad step@1", "after@2"}));
}

struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

engine::Routine GuardedLeaf(int& destroyed) {
    Guard g{&destroyed};
    for (;;) co_await engine::NextFrame();
}

engine::Routine GuardedParent(int& destroyed) {
    Guard g{&destroyed};
    co_await GuardedLeaf(destroyed);
}

TEST(RoutineTransfer, StoppingTheRootWhileAChildWaitsEndsBothFrames) {
    World w;
    int destroyed = 0;
    auto handle = w.scheduler.Start(GuardedParent(destroyed));
    w.Frame();
    EXPECT_TRUE(w.scheduler.IsRunning(handle));
    w.scheduler.Stop(handle);
    w.Frame();
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(w.scheduler.IsRunning(handle));
}

engine::Routine Deep(World& w, int depth) {
    if (depth == 0) {
        co_await engine::NextFrame();
        w.log.push_back(w.At("bottom"));
        co_return;
    }
    co_await Deep(w, depth - 1);
    if (depth == 300) w.log.push_back(w.At("top"));
}

TEST(RoutineTransfer, ADeepChainResumesEveryParentWhenItsBottomFinishes) {
    World w;
    w.scheduler.Start(Deep(w, 300));
    w.Frame();
    EXPECT_EQ(w.log, (std::vector<std::string>{"bottom@1", "top@1"}));
    EXPECT_EQ(w.scheduler.liveCount(), 0u);
}

}  // namespace
