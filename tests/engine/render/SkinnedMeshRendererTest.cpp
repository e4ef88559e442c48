/*
 * Tests that a renderer draws with the shared material until material() is called, which gives it
 * a copy of its own. Setting another shared material drops that copy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/SkinnedMeshRenderer.h"
#include "support/TestEngine.h"

namespace {

TEST(SkinnedMeshRenderer, WritesGoToItsOwnCopyAndTheSharedMaterialKeepsItsLook) {
    testing_support::TestEngine t;
    t.Boot();
    auto shared = std::make_shared<engine::Material>("skin");
    shared->SetFloat("TextureBlend", 0.25f);
    auto& a = t->activeScene().CreateObject("a").AddComponent<engine::SkinnedMeshRenderer>();
    auto& b = t->activeScene().CreateObject("b").AddComponent<engine::SkinnedMeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    // Reading through renderedMaterial() makes no copy.
    EXPECT_EQ(a.renderedMaterial(), shared.get()) << "shared until written";

    a.material().SetFloat("TextureBlend", 1);
    EXPECT_EQ(a.material().name(), "skin");
    EXPECT_EQ(a.renderedMaterial()->GetFloat("TextureBlend"), 1.0f);
    EXPECT_EQ(&a.material(), a.renderedMaterial()) << "one copy, made once";
    EXPECT_EQ(shared->GetFloat("TextureBlend"), 0.25f);
    // The second renderer uses the same shared material, so it would show a write that leaked out
    // of the copy.
    EXPECT_EQ(b.renderedMaterial()->GetFloat("TextureBlend"), 0.25f);

    a.SetSharedMaterial(std::make_shared<engine::Material>("other"));
    EXPECT_FALSE(a.hasOwnMaterial()) << "a new shared material replaces the copy";
    EXPECT_EQ(a.renderedMaterial()->GetFloat("TextureBlend"), 0.0f) << "unset parameters read 0";
    // Tells unset apart from a stored 0, and shows that the read above did not create the
    // parameter.
    EXPECT_FALSE(a.renderedMaterial()->HasFloat("TextureBlend"));
}

}  // namespace
