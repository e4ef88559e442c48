#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestScene.h"

using testing_support::PhysicsTestScene;

namespace {

// Writes down every report its object's trigger gives, one word each.
class TriggerLog : public engine::Component {
public:
    std::vector<std::string> reports;
    void Clear() { reports.clear(); }

protected:
    void OnTriggerEnter(engine::Collider& other) override { reports.push_back("enter " + other.gameObject().name()); }
    void OnTriggerStay(engine::Collider& other) override { reports.push_back("stay " + other.gameObject().name()); }
    void OnTriggerExit(engine::Collider& other) override { reports.push_back("exit " + other.gameObject().name()); }
};

// A unit trigger box at the origin with a log on its object, and a ball of radius 0.25 with no
// gravity that code moves: outside at x = -2, touching from |x| < 0.75.
class TriggerScene : public testing::Test {
protected:
    TriggerScene() {
        auto& box = t.Box({0, 0, 0}, {1, 1, 1}, "volume");
        box.isTrigger = true;
        log = &box.gameObject().AddComponent<TriggerLog>();
        ball = &t.Ball({-2, 0, 0}, 0.25f, "ball");
        ball->isKinematic = true;
        t.Steps(1);
    }
    void MoveTo(float x) {
        ball->transform().SetPosition({x, 0, 0});
        t.Steps(1);
    }
    PhysicsTestScene t;
    TriggerLog* log;
    engine::Rigidbody* ball;
};

using Reports = std::vector<std::string>;

TEST_F(TriggerScene, EnterOnTheFirstStepStayEachStepAfterExitWhenItLeaves) {
    EXPECT_EQ(log->reports, Reports{});
    std::vector<Reports> steps;
    for (float x : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 2.0f}) {
        log->Clear();
        MoveTo(x);
        steps.push_back(log->reports);
    }
    EXPECT_EQ(steps, (std::vector<Reports>{{}, {"enter ball"}, {"stay ball"}, {"stay ball"}, {"exit ball"}, {}}));
}

TEST_F(TriggerScene, ABodyRestingInsideStaysReportedWhileItSleeps) {
    ball->isKinematic = false;
    ball->useGravity = false;
    MoveTo(0);
    log->Clear();
    t.Steps(300);  // long enough for Bullet to put the body to sleep
    EXPECT_TRUE(ball->IsSleeping());
    ASSERT_EQ(log->reports.size(), 300u);
    EXPECT_EQ(log->reports.back(), "stay ball");
}

struct Departure {
    const char* name;
    void (*leave)(engine::Engine&, engine::Rigidbody&);
    // Destruction waits for the end of the frame: that frame's step still sees the ball.
    bool deferred;
};

class TriggerDeparture : public TriggerScene, public testing::WithParamInterface<Departure> {};

TEST_P(TriggerDeparture, EndsTheContactWithAnExitAtOnce) {
    MoveTo(0);
    log->Clear();
    GetParam().leave(t.engine(), *ball);
    t.Steps(1);
    const Reports expected = GetParam().deferred ? Reports{"stay ball", "exit ball"} : Reports{"exit ball"};
    EXPECT_EQ(log->reports, expected);
    log->Clear();
    t.Steps(3);
    EXPECT_EQ(log->reports, Reports{});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerDeparture,
    testing::Values(Departure{"ColliderDisabled",
                              [](engine::Engine&, engine::Rigidbody& b) { b.GetComponent<engine::SphereCollider>()->SetEnabled(false); }, false},
                    Departure{"ObjectDeactivated", [](engine::Engine&, engine::Rigidbody& b) { b.gameObject().SetActive(false); }, false},
                    Departure{"ObjectDestroyed", [](engine::Engine& e, engine::Rigidbody& b) { e.Destroy(b.gameObject()); }, true},
                    Departure{"ColliderDestroyed",
                              [](engine::Engine& e, engine::Rigidbody& b) { e.Destroy(*b.GetComponent<engine::SphereCollider>()); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerScene, StaticCollidersAndTheTriggersOwnObjectAreNotReported) {
    t.Box({0.5f, 0, 0}, {1, 1, 1}, "wall");
    log->gameObject().AddComponent<engine::SphereCollider>().radius = 0.4f;  // a solid shape of the volume's own
    t.Steps(3);
    EXPECT_EQ(log->reports, Reports{});
}

TEST_F(TriggerScene, ATriggerThatGoesAwayReportsNothingMore) {
    MoveTo(0);
    log->Clear();
    log->gameObject().GetComponent<engine::BoxCollider>()->SetEnabled(false);
    t.Steps(2);
    EXPECT_EQ(log->reports, Reports{});
    log->gameObject().GetComponent<engine::BoxCollider>()->SetEnabled(true);
    t.Steps(1);
    EXPECT_EQ(log->reports, Reports{"enter ball"}) << "a fresh contact once it is back";
}

// Disables the ball's collider when it hears of the ball: the stays of that step are not sent.
class DisablingListener : public engine::Component {
public:
    int calls = 0;

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        ++calls;
        other.SetEnabled(false);
    }
    void OnTriggerStay(engine::Collider&) override { ++calls; }
};

TEST_F(TriggerScene, AListenerThatDisablesTheOtherColliderEndsItsContactInTheSameStep) {
    auto& listener = log->gameObject().AddComponent<DisablingListener>();
    MoveTo(0);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(log->reports, (Reports{"enter ball", "exit ball"})) << "the log, after the listener, hears the exit";
    t.Steps(2);
    EXPECT_EQ(listener.calls, 1);
}

}  // namespace
