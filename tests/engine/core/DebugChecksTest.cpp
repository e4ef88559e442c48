// The rules the engine states in comments and checks in debug builds: a subtree walk neither
// reparents nor creates, and the composer draws a component only as the type its render kind
// names. Release builds compile the checks out, so these only run in debug builds.
#include <gtest/gtest.h>

#include "engine/Composer.h"
#include "engine/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderKind.h"

namespace {

// Claims to be a sprite renderer without being one.
class WrongKind : public engine::Component {
public:
    WrongKind() : Component(static_cast<uint8_t>(engine::RenderKind::SpriteRenderer)) {}
};

struct Booted {
    engine::Engine engine;
    engine::GameObject* root = nullptr;
    engine::GameObject* child = nullptr;
    engine::GameObject* other = nullptr;
    Booted() {
        engine.RegisterScene(0, "test", [](engine::Scene&) {});
        engine.Boot();
        engine::Scene& scene = engine.activeScene();
        root = &scene.CreateObject("root");
        child = &scene.CreateObject("child", &root->transform());
        other = &scene.CreateObject("other");
    }
};

#ifdef NDEBUG
#define SKIP_IN_RELEASE() GTEST_SKIP() << "the checks are compiled out of release builds"
#else
#define SKIP_IN_RELEASE() (void)0
#endif

TEST(DebugChecksDeathTest, ASubtreeWalkThatReparentsOrCreatesStops) {
    SKIP_IN_RELEASE();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Booted b;
            b.root->ForEachInSubtree([&](engine::GameObject& o) {
                if (&o == b.child) b.other->transform().SetParent(&b.child->transform());
            });
        },
        "subtree walk");
    EXPECT_DEATH(
        {
            Booted b;
            b.root->ForEachInSubtree([&](engine::GameObject&) { b.engine.activeScene().CreateObject("new"); });
        },
        "subtree walk");
    // The same changes after the walk are allowed.
    Booted b;
    int visited = 0;
    b.root->ForEachInSubtree([&](engine::GameObject&) { ++visited; });
    b.other->transform().SetParent(&b.child->transform());
    b.engine.activeScene().CreateObject("new");
    EXPECT_EQ(visited, 2);
}

TEST(DebugChecksDeathTest, AComponentWhoseRenderKindLiesIsNotDrawn) {
    SKIP_IN_RELEASE();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Booted b;
            b.root->AddComponent<WrongKind>();
            engine::Composer composer;
            engine::DrawList list;
            composer.Compose(b.engine, list);
        },
        "render kind");
}

}  // namespace
