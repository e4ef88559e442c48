// Lookups by type through the classes' own keys (what the web build has instead of RTTI) find a
// component as its class and as every keyed class above it, and as nothing else.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/TestEngine.h"

namespace {

// A keyed class with a keyed base in between, and an unkeyed one below it.
class Keyed : public engine::Component {
public:
    LETTERLOFT_COMPONENT_TYPE(Keyed, engine::Component)
};
class KeyedBelow : public Keyed {
public:
    LETTERLOFT_COMPONENT_TYPE(KeyedBelow, Keyed)
};
class Unkeyed : public KeyedBelow {};

TEST(ComponentType, AComponentIsFoundAsItsClassAndEveryKeyedClassAbove) {
    engine::GameObject* built = nullptr;
    testing_support::TestEngine t([&](engine::Scene& s) { built = &s.CreateObject("object"); });
    t.Boot();
    t.Frames(1);
    ASSERT_NE(built, nullptr);
    engine::GameObject& object = *built;
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    auto& below = object.AddComponent<Unkeyed>();

    EXPECT_EQ(object.GetComponent<engine::BoxCollider2D>(), &box);
    EXPECT_EQ(object.GetComponent<engine::Collider2D>(), &box);
    EXPECT_EQ(object.GetComponent<const engine::Collider2D>(), &box);
    EXPECT_EQ(object.GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(box.As<engine::Image>(), nullptr);

    EXPECT_EQ(object.GetComponent<KeyedBelow>(), &below);
    EXPECT_EQ(object.GetComponent<Keyed>(), &below);
    EXPECT_EQ(box.As<Keyed>(), nullptr);
    EXPECT_EQ(below.As<engine::Collider2D>(), nullptr);
    // Every component is a Component, whichever key its class answers to.
    EXPECT_EQ(below.As<engine::Component>(), &below);
    EXPECT_EQ(box.As<engine::Component>(), &box);
}

}  // namespace
