// The toolkit's sandbox drawn by the snapshot renderer, against its committed reference: the
// figure back on its feet after its first fall, the walkers on their path, balls and stones from
// the pool and the volume's count, at the wide camera.
#include <gtest/gtest.h>

#include <memory>

#include "AppTestSupport.h"
#include "app/render/SnapshotRenderer.h"
#include "engine/Engine.h"
#include "game/sandbox/SandboxScene.h"
#include "support/GameHarness.h"

namespace {

TEST(SandboxSnapshotTest, TheWideViewAfterTheFirstRound) {
    std::string reason;
    auto fonts = app_test::Fonts(reason);
    if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
    app::SnapshotRenderer renderer(540, 960, *fonts);
    ASSERT_TRUE(renderer.Open(reason)) << reason;
    engine::Engine engine;
    auto assets = game::InstallSandbox(engine, testing_support::ShippedContent());
    engine.Boot();
    while (engine.clock().time() < 11.6) engine.Step(1.0f / 60.0f);
    app_test::ExpectMatchesReference(renderer.Render(engine), "sandbox-wide");
}

}  // namespace
