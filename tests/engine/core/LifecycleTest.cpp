/*
 * Drives a whole engine through boot, frames, scene loads and destruction and checks what
 * components and callers observe. Hooks writes its callbacks as name.hook into the vector gLog
 * points at, and LogScope owns that vector for one test, so a test can compare the entire sequence
 * at once. LogScope is declared before the engine and so outlives it: a hook run at teardown still
 * finds the vector. The last two tests use no hooks; they check transform arithmetic and seeded
 * random numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

std::vector<std::string>* gLog = nullptr;

class Hooks : public engine::Component {
public:
    std::string name;
    int designerValue = 0;
    int seenInAwake = -1;

protected:
    // Copies the value as it stands at this moment; a -1 left in seenInAwake means Awake has not
    // run.
    void Awake() override { seenInAwake = designerValue; Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        // Null while no LogScope is alive, as in the template test, which records nothing.
        if (gLog) gLog->push_back(name + "." + hook);
    }
};

struct LogScope {
    std::vector<std::string> log;
    LogScope() { gLog = &log; }
    // Sets null rather than the previous pointer, so scopes must not be nested.
    ~LogScope() { gLog = nullptr; }
};

TEST(Lifecycle, AwakeSeesDesignerDataAndHooksRunInFrameOrder) {
    LogScope scope;
    engine::Ref<Hooks> hooks;
    TestEngine t([&](engine::Scene& s) {
        auto& h = s.CreateObject("a").AddComponent<Hooks>();
        h.name = "a";
        h.designerValue = 42;  // set after AddComponent, as a scene builder does
        hooks = &h;
    });
    t.Boot();
    EXPECT_EQ(hooks->seenInAwake, 42);
    t.Frames(2);
    EXPECT_EQ(scope.log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                                   "a.LateUpdate"}));
}

TEST(Lifecycle, DeactivationAndDestructionAreReportedAndDeferred) {
    LogScope scope;
    engine::Ref<engine::GameObject> parent, child;
    engine::Ref<Hooks> childHooks;
    TestEngine t([&](engine::Scene& s) {
        parent = &s.CreateObject("parent");
        child = &s.CreateObject("child", &parent->transform());
        childHooks = &child->AddComponent<Hooks>();
        childHooks->name = "c";
    });
    t.Boot();
    t.Frames(1);
    scope.log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    t.Frames(1);  // no Update while inactive
    parent->SetActive(true);
    // Switching the parent off and on reaches the child through the hierarchy, and Start does not
    // run a second time.
    EXPECT_EQ(scope.log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
    scope.log.clear();
    t->Destroy(*parent);
    EXPECT_TRUE(childHooks);  // still there until the end of the frame
    t.Frames(1);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(childHooks);
    // The doomed object still gets its whole last frame, and OnDisable comes before OnDestroy.
    EXPECT_EQ(scope.log, (std::vector<std::string>{"c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
}

TEST(Lifecycle, SceneLoadReplacesScenesAndKeepsSurvivors) {
    engine::EngineConfig config;
    config.sceneLoadFrames = 4;
    engine::Ref<engine::GameObject> survivor, local;
    TestEngine t([&](engine::Scene& s) {
        survivor = &s.CreateObject("survivor");
        local = &s.CreateObject("local");
        s.engine().DontDestroyOnLoad(*survivor);
    }, config);
    t->RegisterScene(1, "next", [](engine::Scene& s) { s.CreateObject("fresh"); });
    t.Boot();
    auto op = t->LoadSceneAsync(1);
    std::vector<float> progress;
    // Progress is read before each frame: with 4 load frames it climbs in steps of 0.9 / 4 = 0.225
    // up to 0.9, and a fifth frame completes the load and ends the loop.
    while (!op->isDone()) {
        progress.push_back(op->progress());
        t.Frames(1);
    }
    const std::vector<float> expected{0.0f, 0.225f, 0.45f, 0.675f, 0.9f};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6) << i;
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(t->activeScene().buildIndex(), 1);
    EXPECT_TRUE(survivor);
    EXPECT_FALSE(local);
    EXPECT_NE(t->Find("fresh"), nullptr);
}

TEST(Lifecycle, UnknownSceneLoadFailsWithoutReplacingAnything) {
    TestEngine t([](engine::Scene& s) { s.CreateObject("here"); });
    t.Boot();
    auto op = t->LoadSceneAsync(99);
    // A fixed count of frames, since a failed load stays not done and a loop on isDone() would not
    // end.
    t.Frames(10);
    EXPECT_TRUE(op->failed());
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(t->Find("here"), nullptr);
}

TEST(Lifecycle, TemplatesBuildFreshCopies) {
    TestEngine t;
    t->RegisterTemplate("Thing", [](engine::GameObject& root) {
        root.scene().CreateObject("part", &root.transform());
        root.AddComponent<Hooks>().name = "thing";
    });
    t.Boot();
    auto* a = t->Instantiate("Thing");
    auto* b = t->Instantiate("Thing");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().childCount(), 1);
    EXPECT_EQ(t->Instantiate("Nothing"), nullptr);
}

TEST(Transform, ParentingKeepsOrComposesTheWorldPose) {
    TestEngine t;
    t.Boot();
    auto& parent = t->activeScene().CreateObject("p");
    auto& child = t->activeScene().CreateObject("c");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    child.transform().SetPosition({10, 2, 0});
    child.transform().SetParent(&parent.transform(), true);
    EXPECT_TRUE(engine::ApproxEqual(child.transform().position(), {10, 2, 0}));
    // The world offset from the parent is (0, 2, 0); undoing the 90 degree turn about z gives (2,
    // 0, 0), and dividing by the scale of 2 gives (1, 0, 0).
    EXPECT_TRUE(engine::ApproxEqual(child.transform().localPosition(), {1, 0, 0}));  // rotated and halved
    // With false the local pose is kept instead, so local (1, 0, 0) becomes the world position.
    child.transform().SetParent(nullptr, false);
    EXPECT_TRUE(engine::ApproxEqual(child.transform().position(), {1, 0, 0}));
    // Euler convention round trip and look-at.
    auto q = engine::Quaternion::Euler(30, 45, 60);
    auto e = q.EulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);
    child.transform().LookAt({1, 0, 5});
    EXPECT_TRUE(engine::ApproxEqual(child.transform().forward(), {0, 0, 1}));
}

TEST(Random, SeededDrawsRepeatAndStayInRange) {
    engine::Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        float f = a.Range(0.8f, 1.0f);
        // Both generators must make the same draws in the same order, or their sequences drift
        // apart.
        EXPECT_EQ(f, b.Range(0.8f, 1.0f));
        EXPECT_GE(f, 0.8f);
        EXPECT_LE(f, 1.0f);
        int k = a.Range(0, 3);
        EXPECT_EQ(k, b.Range(0, 3));
        // The integer upper bound is excluded, while the float check above admits 1.0.
        EXPECT_TRUE(k >= 0 && k < 3);
    }
    // An empty integer range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(1.0f, 1.0f), 1.0f);
}

}  // namespace
