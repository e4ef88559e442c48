/*
 * Checks a pool of ready-made objects that hands out inactive copies by tag and, where an item
 * allows it, makes more when none is free. Build sets the pool's items while the scene is being
 * made, boots the engine and runs the first frame, in which the pool fills itself. The tests then
 * request copies, give them back by deactivating them, and compare the pool's list, parents and
 * wake counts. A plain component on each copy counts the wakes and carries a number that tells
 * which template built it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "game/toolkit/PoolManager.h"
#include "support/TestEngine.h"

using engine::GameObject;
using testing_support::TestEngine;

namespace {

// Counts the wakes of the copies a template builds.
struct Woken : engine::Component {
    // Shared by all tests in the process, so Build sets it back to zero before each scene.
    static inline int awakes = 0;
    int marker = 0;
    void Awake() override { ++awakes; }
};

// The returned builder carries its own tag and marker, so two templates can share a tag and still
// be told apart by marker.
engine::ObjectTemplate Tagged(const char* tag, int marker = 0) {
    return [tag, marker](GameObject& root) {
        root.SetTag(tag);
        root.AddComponent<Woken>().marker = marker;
    };
}

class PoolManagerTest : public ::testing::Test {
protected:
    // The pool's items are set as a designer would, before the scene's first frame.
    void Build(std::vector<game::ObjectPoolItem> items) {
        Woken::awakes = 0;
        // The items are captured by value, and the pool gets them before its first frame; set any
        // later, they would miss the filling.
        t = std::make_unique<TestEngine>([this, items](engine::Scene& s) {
            pool = &s.CreateObject("pool").AddComponent<game::PoolManager>();
            pool->itemsToPool = items;
        });
        t->Boot();
        EXPECT_TRUE(pool->pooledObjects.empty()) << "filled when first active, not when built";
        t->Frames(1);
    }
    std::size_t sceneObjects() { return (*t)->activeScene().objects().size(); }

    std::unique_ptr<TestEngine> t;
    engine::Ref<game::PoolManager> pool;
};

TEST_F(PoolManagerTest, FillsBelowItselfWithInactiveCopiesAndPublishesItself) {
    Build({{Tagged("Coin"), 2, false}, {Tagged("Gem"), 1, false}});
    EXPECT_EQ(game::PoolManager::instance, pool.get());
    ASSERT_EQ(pool->pooledObjects.size(), 3u);
    const char* tags[] = {"Coin", "Coin", "Gem"};
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject& copy = *pool->pooledObjects[i];
        EXPECT_EQ(copy.tag(), tags[i]);
        EXPECT_FALSE(copy.activeSelf());
        EXPECT_EQ(copy.transform().parent(), &pool->transform());
    }
    EXPECT_EQ(Woken::awakes, 3) << "each copy woke when it was made";
}

TEST_F(PoolManagerTest, WithoutExpansionTheThirdRequestGetsNoneUntilACopyIsGivenBack) {
    Build({{Tagged("Coin"), 2, false}});
    // The overload with a pose sets position and rotation on the copy it activates; both overloads
    // return null when nothing is free.
    GameObject* a = pool->Instantiate("Coin", {1, 2, 3}, engine::Quaternion::Euler(0, 0, 90));
    GameObject* b = pool->Instantiate("Coin");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_NEAR(a->transform().eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(pool->Instantiate("Coin"), nullptr);
    EXPECT_EQ(pool->Instantiate("Coin", {}, {}), nullptr);
    // There is no separate call for giving a copy back: deactivating it makes it free again.
    b->SetActive(false);
    EXPECT_EQ(pool->Instantiate("Coin"), b);
    EXPECT_EQ(pool->pooledObjects.size(), 2u);
}

TEST_F(PoolManagerTest, WithExpansionTheThirdCopyIsMadeAtTheSceneRootAndAllThreeAreReused) {
    Build({{Tagged("Coin"), 2, true}});
    GameObject* copies[3];
    for (auto*& c : copies) c = pool->Instantiate("Coin");
    ASSERT_EQ(pool->pooledObjects.size(), 3u);
    EXPECT_EQ(copies[2], pool->pooledObjects[2].get());
    // Only the copies from the first filling hang below the pool; one made on request has no
    // parent.
    EXPECT_EQ(copies[2]->transform().parent(), nullptr);
    EXPECT_TRUE(copies[2]->activeInHierarchy());
    for (auto* c : copies) c->SetActive(false);
    // The search runs from the front of the list, and each hit becomes active, so the next request
    // moves on to the following copy.
    for (auto* c : copies) EXPECT_EQ(pool->Instantiate("Coin"), c) << "in list order";
    EXPECT_EQ(pool->pooledObjects.size(), 3u);
    pool->Instantiate("Coin");
    EXPECT_EQ(pool->pooledObjects.size(), 4u) << "grows by one per request that finds none free";
}

TEST_F(PoolManagerTest, ACopyUnderAnInactiveParentCountsAsFree) {
    Build({{Tagged("Coin"), 1, false}});
    GameObject* copy = pool->Instantiate("Coin");
    auto& box = (*t)->activeScene().CreateObject("box");
    copy->transform().SetParent(&box.transform());
    EXPECT_EQ(pool->Instantiate("Coin"), nullptr);
    // Free means not active in the hierarchy. The copy's own flag is still set here, yet it can be
    // handed out again because its parent is off.
    box.SetActive(false);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(pool->Instantiate("Coin"), copy);
}

TEST_F(PoolManagerTest, AnUnknownTagOrADifferentCaseGetsNoneAndMakesNothing) {
    // The item may grow, so a null result here comes from the tag alone; tags are compared with
    // their case.
    Build({{Tagged("Coin"), 1, true}});
    const std::size_t before = sceneObjects();
    EXPECT_EQ(pool->Instantiate("Gem"), nullptr);
    EXPECT_EQ(pool->Instantiate("coin"), nullptr);
    EXPECT_EQ(sceneObjects(), before);
    EXPECT_EQ(pool->pooledObjects.size(), 1u);
}

TEST_F(PoolManagerTest, AnItemThatMayNotGrowIsPassedOverForALaterOneOfTheSameTag) {
    Build({{Tagged("Coin", 1), 1, false}, {Tagged("Coin", 2), 0, true}});
    ASSERT_EQ(pool->pooledObjects.size(), 1u);
    EXPECT_EQ(Woken::awakes, 1) << "learning the second template's tag wakes nothing";
    // Takes the only copy, which has marker 1. The next request finds none free, skips the first
    // item because it may not grow, and builds from the second, hence marker 2.
    pool->Instantiate("Coin");
    GameObject* grown = pool->Instantiate("Coin");
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->GetComponent<Woken>()->marker, 2);
    t->Frames(1);
    EXPECT_EQ((*t)->activeScene().Find("pool probe"), nullptr) << "the probe is gone";
}

}  // namespace
