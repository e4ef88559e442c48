/*
 * Tests when coroutine routines start, resume and end, counted in engine frames. Recorder's
 * routines write what they do to a log with the frame number, and the tests advance the engine by
 * whole frames and compare the log. StartRoutine runs a routine up to its first wait before it
 * returns; later steps come from the frame loop. A routine ends by finishing, by its handle, or
 * with its object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Records what its routines do, frame by frame.
class Recorder : public engine::Component {
public:
    std::vector<std::string> log;
    // Yields once per step, so when started on frame 0 it logs its end on frame n.
    engine::Routine Steps(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("step" + std::to_string(i) + "@" + std::to_string(engine().clock().frameCount()));
            co_await engine::NextFrame();
        }
        log.push_back("end@" + std::to_string(engine().clock().frameCount()));
    }
    // The wait is held by reference, so the caller must keep it alive until the routine has
    // resumed. The name is taken by value and lives in the coroutine's frame.
    engine::Routine Wait(const engine::WaitForSeconds& wait, std::string name) {
        log.push_back(name + " start@" + std::to_string(engine().clock().frameCount()));
        co_await wait;
        log.push_back(name + " resumed@" + std::to_string(engine().clock().frameCount()));
    }
    engine::Routine Child() {
        log.push_back("child first");
        co_await engine::NextFrame();
        log.push_back("child second");
    }
    engine::Routine Parent() {
        log.push_back("parent before");
        // The parent goes on in the same frame in which the child ends, with no extra frame
        // between.
        co_await Child();
        log.push_back("parent after@" + std::to_string(engine().clock().frameCount()));
    }
    // Its destructor is the evidence that a coroutine's frame, with its locals, was really
    // destroyed.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    // Does not finish on its own, so the flag is set only when something ends it from outside. The
    // flag must outlive the routine.
    engine::Routine Forever(bool* destroyed) {
        Guard g{destroyed};
        for (;;) co_await engine::NextFrame();
    }
};

struct Fixture {
    TestEngine t;
    engine::Ref<Recorder> recorder;
    engine::Ref<engine::GameObject> object;
    // The lambda writes to recorder and object, which are constructed after t. Boot is therefore
    // called in the constructor's body, when both exist.
    Fixture() : t([this](engine::Scene& s) {
        auto& o = s.CreateObject("recorder");
        object = &o;
        recorder = &o.AddComponent<Recorder>();
    }) {
        t.Boot();
    }
};

TEST(Routine, FirstStepRunsInsideStartThenOncePerFrame) {
    Fixture f;
    f.recorder->StartRoutine(f.recorder->Steps(2));
    ASSERT_EQ(f.recorder->log, (std::vector<std::string>{"step0@0"}));
    f.t.Frames(2);
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"step0@0", "step1@1", "end@2"}));
}

TEST(Routine, WaitForSecondsResumesOnTheFirstFrameAtOrPastItsLength) {
    // At 60 Hz: 0.5 s is exactly 30 frames; 0.51 s needs 31; a zero wait still yields one frame.
    struct Case { float seconds; uint64_t resumeFrame; };
    for (Case c : {Case{0.5f, 30}, Case{0.51f, 31}, Case{0.0f, 1}, Case{1.0f, 60}}) {
        // A new engine for each case, so frame numbers count from 0 and equal the length of the
        // wait.
        Fixture f;
        engine::WaitForSeconds wait(c.seconds);
        f.recorder->StartRoutine(f.recorder->Wait(wait, "w"));
        // Stops one frame short to show that the routine has not resumed early. The zero wait runs
        // no frames here.
        f.t.Frames(static_cast<int>(c.resumeFrame) - 1);
        EXPECT_EQ(f.recorder->log.size(), 1u) << c.seconds;
        f.t.Frames(1);
        ASSERT_EQ(f.recorder->log.size(), 2u) << c.seconds;
        EXPECT_EQ(f.recorder->log[1], "w resumed@" + std::to_string(c.resumeFrame)) << c.seconds;
    }
}

TEST(Routine, OneWaitObjectServesManyRoutinesAtOnce) {
    Fixture f;
    const engine::WaitForSeconds wait(0.25f);
    f.recorder->StartRoutine(f.recorder->Wait(wait, "a"));
    f.t.Frames(5);
    f.recorder->StartRoutine(f.recorder->Wait(wait, "b"));
    f.t.Frames(30);
    // 0.25 s is 15 frames: a runs from 0 to 15 and b from 5 to 20. The wait object must keep no
    // progress of its own, or b would inherit a's.
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"a start@0", "b start@5", "a resumed@15", "b resumed@20"}));
}

TEST(Routine, ScaledTimeStretchesWaits) {
    Fixture f;
    f.t->clock().SetTimeScale(0.5f);
    const engine::WaitForSeconds wait(0.5f);
    f.recorder->StartRoutine(f.recorder->Wait(wait, "w"));
    // At half speed 0.5 s of game time takes 60 frames instead of 30.
    f.t.Frames(60);
    EXPECT_EQ(f.recorder->log.back(), "w resumed@60");
    f.t->clock().SetTimeScale(0);
    f.recorder->StartRoutine(f.recorder->Wait(wait, "frozen"));
    f.t.Frames(100);
    // With time at a standstill the wait does not end, however many frames pass.
    EXPECT_EQ(f.recorder->log.back(), "frozen start@60");
}

TEST(Routine, StopByHandleEndsItAndRunsItsDestructors) {
    Fixture f;
    bool destroyed = false;
    auto handle = f.recorder->StartRoutine(f.recorder->Forever(&destroyed));
    EXPECT_TRUE(f.t->routines().IsRunning(handle));
    f.t.Frames(3);
    f.recorder->StopRoutine(handle);
    // The handle reads as stopped at once. The destructor is checked a frame later, so the test
    // does not demand that it run inside StopRoutine.
    EXPECT_FALSE(f.t->routines().IsRunning(handle));
    f.t.Frames(1);
    EXPECT_TRUE(destroyed);
    f.recorder->StopRoutine(handle);  // a stale handle is harmless
}

TEST(Routine, EndsWhenItsObjectIsDeactivatedOrDestroyed) {
    for (bool destroy : {false, true}) {
        Fixture f;
        bool destroyed = false;
        auto handle = f.recorder->StartRoutine(f.recorder->Forever(&destroyed));
        f.t.Frames(2);
        if (destroy) f.t->Destroy(*f.object);
        else f.object->SetActive(false);
        f.t.Frames(1);
        EXPECT_TRUE(destroyed) << destroy;
        EXPECT_FALSE(f.t->routines().IsRunning(handle));
        // Reactivation applies only to the first case; in the other the object has been destroyed.
        if (!destroy) {
            f.object->SetActive(true);  // reactivation does not bring it back
            f.t.Frames(1);
            EXPECT_FALSE(f.t->routines().IsRunning(handle));
        }
    }
}

TEST(Routine, StartingOnAnInactiveObjectRunsNothing) {
    Fixture f;
    f.object->SetActive(false);
    auto handle = f.recorder->StartRoutine(f.recorder->Steps(1));
    // The handle is empty and the log too: calling Steps only creates the coroutine, and not even
    // its first step runs.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(f.recorder->log.empty());
}

TEST(Routine, AwaitingARoutineRunsItAsANestedStep) {
    Fixture f;
    f.recorder->StartRoutine(f.recorder->Parent());
    // The child's first step runs inside StartRoutine as well, since awaiting it costs no frame.
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"parent before", "child first"}));
    f.t.Frames(1);
    EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"parent before", "child first", "child second", "parent after@1"}));
}

TEST(Routine, RoutinesStepInStartOrderAndNewOnesWaitForTheNextFrame) {
    Fixture f;
    std::vector<int> order;
    struct Spawner : engine::Component {
        std::vector<int>* order;
        engine::Routine Tick(int id, bool spawn) {
            for (;;) {
                order->push_back(id);
                if (spawn) {
                    // Cleared before the start and kept in the coroutine's frame, so the routine
                    // spawns once and not on each pass.
                    spawn = false;
                    StartRoutine(Tick(id * 10, false));
                }
                co_await engine::NextFrame();
            }
        }
    };
    auto& s = f.object->AddComponent<Spawner>();
    s.order = &order;
    s.StartRoutine(s.Tick(1, false));
    s.StartRoutine(s.Tick(2, false));
    // Takes 1 and 2 past their first steps, so they are already waiting when 3 starts.
    f.t.Frames(1);
    order.clear();
    s.StartRoutine(s.Tick(3, true));  // starts 30 inside its first step
    EXPECT_EQ(order, (std::vector<int>{3, 30}));
    order.clear();
    f.t.Frames(1);
    // 30 was started last and from inside 3, yet it simply joins the end of the order and steps
    // once per frame like the others.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 30}));
}

}  // namespace
