// The frame loop keeps answers between frames (an object's place in an active hierarchy, which
// hooks a component leaves empty); these check that the answers follow every change.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

struct Counts {
    int updates = 0;
    int lateUpdates = 0;
};

class Counter : public engine::Component {
public:
    Counts* counts = nullptr;

protected:
    void Update() override { ++counts->updates; }
    void LateUpdate() override { ++counts->lateUpdates; }
};

// Only the late hook does something; its Update is the empty one.
class LateOnly : public engine::Component {
public:
    Counts* counts = nullptr;

protected:
    void LateUpdate() override { ++counts->lateUpdates; }
};

class Quiet : public engine::Component {};

TEST(FrameWalk, ActiveInHierarchyFollowsAncestorsAndReparenting) {
    engine::Ref<engine::GameObject> top, middle, leaf, elsewhere;
    Counts counts;
    TestEngine t([&](engine::Scene& s) {
        top = &s.CreateObject("top");
        middle = &s.CreateObject("middle", &top->transform());
        leaf = &s.CreateObject("leaf", &middle->transform());
        leaf->AddComponent<Counter>().counts = &counts;
        elsewhere = &s.CreateObject("elsewhere");
        elsewhere->SetActive(false);
    });
    t.Boot();
    t.Frames(1);
    ASSERT_TRUE(leaf->activeInHierarchy());

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool leafActive;
    };
    const Change changes[] = {
        {"the top goes inactive", [&] { top->SetActive(false); }, false},
        {"the top comes back", [&] { top->SetActive(true); }, true},
        {"the middle goes inactive", [&] { middle->SetActive(false); }, false},
        {"the leaf moves out to the root", [&] { leaf->transform().SetParent(nullptr); }, true},
        {"the leaf moves below an inactive object", [&] { leaf->transform().SetParent(&elsewhere->transform()); }, false},
        {"that object comes on", [&] { elsewhere->SetActive(true); }, true},
        {"the leaf moves back below the inactive middle", [&] { leaf->transform().SetParent(&middle->transform()); }, false},
        {"the middle comes back", [&] { middle->SetActive(true); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        EXPECT_EQ(leaf->activeInHierarchy(), change.leafActive);
        const int before = counts.updates;
        t.Frames(1);
        EXPECT_EQ(counts.updates - before, change.leafActive ? 1 : 0);
    }
}

TEST(FrameWalk, EmptyHooksAreSkippedWithoutSkippingTheirNeighbours) {
    engine::Ref<engine::GameObject> object;
    Counts late, full, added;
    TestEngine t([&](engine::Scene& s) {
        object = &s.CreateObject("mixed");
        object->AddComponent<Quiet>();
        object->AddComponent<LateOnly>().counts = &late;
        object->AddComponent<Quiet>();
    });
    t.Boot();
    t.Frames(3);
    EXPECT_EQ(late.lateUpdates, 3);

    // Every Update here has been found empty; a component added now must still be called.
    object->AddComponent<Counter>().counts = &full;
    t.Frames(2);
    EXPECT_EQ(full.updates, 2);
    EXPECT_EQ(full.lateUpdates, 2);
    EXPECT_EQ(late.lateUpdates, 5);

    // An object of nothing but empty hooks gains one that works.
    auto& quiet = t->Build("quiet", [](engine::GameObject& o) { o.AddComponent<Quiet>(); });
    t.Frames(2);
    quiet.AddComponent<Counter>().counts = &added;
    t.Frames(2);
    EXPECT_EQ(added.updates, 2);
    EXPECT_EQ(added.lateUpdates, 2);
}

}  // namespace
