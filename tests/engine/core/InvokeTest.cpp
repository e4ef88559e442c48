/*
 * Schedules named callbacks on a component and counts the calls after a known number of frames.
 * The tests share a fixture holding an engine and one component. Game time moves only when a test
 * runs frames, so a call can be placed to the exact frame.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

class Caller : public engine::Component {};

struct InvokeScene {
    TestEngine t;
    engine::Ref<Caller> caller;
    int calls = 0;

    InvokeScene() {
        t.Boot();
        caller = &t->activeScene().CreateObject("caller").AddComponent<Caller>();
        t.Frames(1);
    }
};

TEST(Invoke, CallsOnceAfterItsDelayOfGameTime) {
    InvokeScene s;
    // Half a second comes due on the 30th frame, which fits a step of 1/60 s, so 29 frames must
    // still show nothing.
    s.caller->Invoke("Open", 0.5f, [&] { ++s.calls; });
    EXPECT_TRUE(s.caller->IsInvoking("Open"));
    EXPECT_FALSE(s.caller->IsInvoking("Close"));
    s.t.Frames(29);
    EXPECT_EQ(s.calls, 0);
    s.t.Frames(1);
    EXPECT_EQ(s.calls, 1);
    EXPECT_FALSE(s.caller->IsInvoking("Open"));
    s.t.Frames(60);
    EXPECT_EQ(s.calls, 1);
}

TEST(Invoke, ZeroDelayWaitsForTheNextFrame) {
    InvokeScene s;
    s.caller->Invoke("Now", 0, [&] { ++s.calls; });
    EXPECT_EQ(s.calls, 0);
    s.t.Frames(1);
    EXPECT_EQ(s.calls, 1);
}

TEST(Invoke, CancelledByNameOrAllAtOnce) {
    InvokeScene s;
    int other = 0;
    s.caller->Invoke("Open", 0.1f, [&] { ++s.calls; });
    // These come due around frames 6 and 12, so 20 frames would show either one surviving.
    s.caller->Invoke("Open", 0.2f, [&] { ++s.calls; });
    s.caller->Invoke("Close", 0.1f, [&] { ++other; });
    s.caller->CancelInvoke("Open");
    s.t.Frames(20);
    EXPECT_EQ(s.calls, 0) << "both calls of that name went";
    EXPECT_EQ(other, 1);
    s.caller->Invoke("Open", 0.1f, [&] { ++s.calls; });
    s.caller->Invoke("Close", 0.1f, [&] { ++other; });
    s.caller->CancelInvoke();
    s.t.Frames(20);
    EXPECT_EQ(s.calls, 0);
    EXPECT_EQ(other, 1);
}

TEST(Invoke, EndsWithTheObjectsDeactivation) {
    InvokeScene s;
    s.caller->Invoke("Open", 0.1f, [&] { ++s.calls; });
    s.caller->gameObject().SetActive(false);
    // No frame has run since the deactivation, so the pending call has to go at once.
    EXPECT_FALSE(s.caller->IsInvoking("Open"));
    s.caller->gameObject().SetActive(true);
    s.t.Frames(20);
    EXPECT_EQ(s.calls, 0);
}

}  // namespace
