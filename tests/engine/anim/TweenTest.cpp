/*
 * Checks when a tween applies its values and when the routine awaiting it goes on. The Animated
 * component runs a tween inside a routine and logs values, in some tests tagged with the frame
 * count; the tests start the routine, advance whole frames and compare the complete log. Fixture
 * must boot the engine before the component is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Tween.h"
#include "engine/Engine.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Runs one tween and records what it applies, frame by frame, and when its closing action runs.
class Animated : public engine::Component {
public:
    std::vector<std::string> log;
    // Rises to 2, so that a limit of 1 has something to cut off.
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 2);

    std::string At() const { return "@" + std::to_string(engine().clock().frameCount()); }

    engine::Routine C_Plain(float duration, engine::Guard guard) {
        log.push_back("start" + At());
        // The text is cut, not rounded, to four characters: 1/60 becomes "0.01" and 2/60 becomes
        // "0.03".
        co_await engine::Tween(time(), duration, guard, [&](float t) { log.push_back(std::to_string(t).substr(0, 4) + At()); });
        log.push_back("close" + At());
    }
    engine::Routine C_Curve(engine::CurveLimit limit) {
        co_await engine::Tween(time(), 0.05f, curve, limit, {}, [&](float v) { log.push_back(std::to_string(v).substr(0, 4)); });
    }
};

struct Fixture {
    TestEngine t;
    // Declared after t, so the lambda that fills these must not run before Boot, when both exist.
    engine::Ref<Animated> a;
    engine::Ref<engine::GameObject> other;
    Fixture()
        : t([this](engine::Scene& s) {
              a = &s.CreateObject("animated").AddComponent<Animated>();
              other = &s.CreateObject("other");
          }) {
        t.Boot();
    }
};

TEST(Tween, FirstStepInTheStartingCallThenOneStepAFrameThenTheClosingAction) {
    Fixture f;
    f.a->StartRoutine(f.a->C_Plain(4 / 60.0f, {}));
    EXPECT_EQ(f.a->log, (std::vector<std::string>{"start@0", "0.00@0"}));
    f.t.Frames(4);
    // Frame 4 reaches the full duration and runs the closing action without applying 1.00, so a
    // caller needing the final value must set it there.
    EXPECT_EQ(f.a->log, (std::vector<std::string>{"start@0", "0.00@0", "0.25@1", "0.50@2", "0.75@3", "close@4"}));
}

TEST(Tween, AZeroDurationAppliesNothingAndClosesAtOnce) {
    Fixture f;
    f.a->StartRoutine(f.a->C_Plain(0, {}));
    EXPECT_EQ(f.a->log, (std::vector<std::string>{"start@0", "close@0"}));
}

TEST(Tween, StopsWhenAGuardedObjectGoesAndTheCallerGoesOn) {
    Fixture f;
    f.a->StartRoutine(f.a->C_Plain(1.0f, {f.other.get()}));
    f.t.Frames(1);
    f.t->Destroy(*f.other);  // gone at the end of frame 2, after that frame's step
    f.t.Frames(2);
    EXPECT_EQ(f.a->log, (std::vector<std::string>{"start@0", "0.00@0", "0.01@1", "0.03@2", "close@3"}));
}

TEST(Tween, CurveValuesAreLimitedOnlyWhenAsked) {
    struct Case {
        engine::CurveLimit limit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {{engine::CurveLimit::None, {"0.00", "0.66", "1.33"}}, {engine::CurveLimit::Unit, {"0.00", "0.66", "1.00"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit == engine::CurveLimit::Unit ? "limited" : "as it is");
        Fixture f;
        f.a->StartRoutine(f.a->C_Curve(c.limit));
        // At 0.05 s the third frame ends the tween, leaving samples at 0, 1/3 and 2/3.
        f.t.Frames(3);
        EXPECT_EQ(f.a->log, c.expected);
    }
}

}  // namespace
