// The toolkit's sandbox stepped frame by frame on a manual 60 Hz clock, as its show runs: the
// camera's opening and cutscene, the ragdoll's fall, rest, death look and reset, the pool's
// drops and the trigger volume's layer mask.
#include "game/sandbox/SandboxScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/WorldText.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/sandbox/SandboxProps.h"
#include "game/sandbox/SandboxShow.h"
#include "game/toolkit/CameraRig.h"
#include "game/toolkit/CustomTrigger.h"
#include "game/toolkit/PoolManager.h"
#include "game/toolkit/Ragdoll.h"
#include "support/GameHarness.h"

namespace {

constexpr float kFloorTop = -6;

class SandboxTest : public testing::Test {
protected:
    void SetUp() override {
        assets = game::InstallSandbox(engine, testing_support::ShippedContent());
        engine.Boot();
        Frames(1);
        show = engine.FindObjectOfType<game::SandboxShow>();
        ASSERT_NE(show, nullptr);
        ragdoll = show->ragdoll.get();
        ASSERT_NE(ragdoll, nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
    }
    // Steps until the scene's clock reads `seconds`.
    void Until(double seconds) {
        while (engine.clock().time() < seconds - 1e-6) Frames(1);
    }
    std::string LiveCamera() {
        auto* brain = engine.FindObjectOfType<engine::CameraBrain>();
        auto* live = brain ? brain->ActiveVirtualCamera() : nullptr;
        return live ? live->gameObject().name() : "none";
    }
    float DeathLook() { return ragdoll->ragdollMeshRenderer->renderedMaterial()->GetFloat("TextureBlend"); }

    engine::Engine engine;
    std::shared_ptr<game::GameAssets> assets;
    game::SandboxShow* show = nullptr;
    game::Ragdoll* ragdoll = nullptr;
};

TEST_F(SandboxTest, TheCameraOpensWideBlendsIntoTheCutsceneAndBack) {
    EXPECT_EQ(LiveCamera(), "Overview");
    Until(1.2 + 0.05);
    EXPECT_EQ(LiveCamera(), "Wide");
    Until(game::SandboxShow::kFallAt + 0.05);
    EXPECT_EQ(LiveCamera(), "Close on the figure");
    // The cutscene holds for its start delay and duration, then hands back to the wide camera.
    Until(game::SandboxShow::kFallAt + 0.4 + 3.6 - 0.05);
    EXPECT_EQ(LiveCamera(), "Close on the figure");
    Until(game::SandboxShow::kFallAt + 0.4 + 3.6 + 0.1);
    EXPECT_EQ(LiveCamera(), "Wide");
}

TEST_F(SandboxTest, TheFigureFallsComesToRestOnTheFloorFadesAndIsBackAfterTheBlink) {
    Until(game::SandboxShow::kFallAt - 0.05);
    EXPECT_FALSE(ragdoll->ragdoll->activeSelf());
    Until(game::SandboxShow::kFallAt + 0.05);
    ASSERT_TRUE(ragdoll->ragdoll->activeSelf());
    EXPECT_FALSE(show->armature->activeSelf());

    // Down and still before the explosion, and never through the floor on the way.
    float lowest = 1e9f;
    while (engine.clock().time() < game::SandboxShow::kExplosionAt - 0.05) {
        Frames(1);
        for (auto& body : ragdoll->rbList) lowest = std::min(lowest, body->transform().position().y);
    }
    EXPECT_GT(lowest, kFloorTop);
    for (auto& body : ragdoll->rbList) {
        EXPECT_LT(body->velocity().Magnitude(), 0.3f) << body->gameObject().name();
        EXPECT_LT(body->transform().position().y, kFloorTop + 0.6f) << body->gameObject().name();
    }
    // The death look: 2 s after the fall it starts, 1.5 s later it is complete.
    EXPECT_FLOAT_EQ(DeathLook(), 1);

    // The milestones wait for the blink, the last of their three events.
    Until(game::SandboxShow::kBlinkAt - 0.05);
    EXPECT_EQ(show->milestoneLabel->text, "");
    Until(game::SandboxShow::kBlinkAt + 1.0);
    EXPECT_EQ(show->milestoneLabel->text, "Every exhibit has run");
    EXPECT_FALSE(ragdoll->ragdoll->activeSelf());
    EXPECT_TRUE(show->armature->activeSelf());
    EXPECT_FLOAT_EQ(DeathLook(), 0);
    // The next round falls again.
    Until(game::SandboxShow::kRound + game::SandboxShow::kFallAt + 0.05);
    EXPECT_TRUE(ragdoll->ragdoll->activeSelf());
    EXPECT_EQ(show->round(), 1);
}

TEST_F(SandboxTest, TheVolumeReportsTheBallsAndNotTheStonesAndThePoolGrowsOnlyWhenItMust) {
    auto* volume = engine.FindObjectOfType<game::CustomTrigger>();
    ASSERT_NE(volume, nullptr);
    std::vector<std::string> entered;
    auto listening = volume->OnEnter.Connect([&](engine::Collider& other) { entered.push_back(other.gameObject().tag()); });
    Until(20);
    ASSERT_GE(show->drops(), 20);
    // Stones fall through the volume as often as balls do; only the balls' layer is reported.
    EXPECT_GE(entered.size(), 8u);
    for (const auto& tag : entered) EXPECT_EQ(tag, "Ball");
    EXPECT_EQ(engine.FindObjectOfType<game::TriggerCounter>()->entered, static_cast<int>(entered.size()));
    // A copy lives 3.5 s and one of each kind drops every 1.6 s: the four balls and three stones
    // made at the start serve the whole time.
    EXPECT_EQ(show->pool->pooledObjects.size(), 7u);
}

}  // namespace

namespace {

// The world labels through two rounds, every frame: each stands as tall on the screen as in the
// wide view, and any that the screen does not hold whole is faded out, close-up or not; the
// walkers' names never cover each other, however the walkers bunch.
TEST_F(SandboxTest, WorldLabelsKeepTheirScreenSizeStayWholeAndApart) {
    const engine::Camera& camera = *engine::Camera::main(engine);
    std::vector<engine::WorldText*> labels, walkers;
    for (const auto& object : engine.activeScene().objects())
        if (auto* label = object->GetComponent<engine::WorldText>()) {
            labels.push_back(label);
            if (object->transform().parent() && object->transform().parent()->gameObject().name().ends_with(" name"))
                walkers.push_back(label);
        }
    ASSERT_EQ(walkers.size(), 3u);
    Until(1.5);  // the wide view
    std::vector<float> screenSize;
    for (auto* label : labels) screenSize.push_back(label->fontSize * camera.pixelsPerUnit());
    const engine::ScreenInfo& screen = engine.screen();
    int closeFrames = 0;
    while (engine.clock().time() < 2 * game::SandboxShow::kRound) {
        Frames(1);
        closeFrames += camera.orthographicSize < 5;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const engine::WorldText& label = *labels[i];
            ASSERT_NEAR(label.fontSize * camera.pixelsPerUnit(), screenSize[i], 0.5f) << label.text;
            const engine::Vector2 half = game::SteadyLabels::BoxOf(label) / 2;
            const engine::Vector3 at = label.transform().position();
            const engine::Vector3 low = camera.WorldToScreenPoint({at.x - half.x, at.y - half.y, at.z});
            const engine::Vector3 high = camera.WorldToScreenPoint({at.x + half.x, at.y + half.y, at.z});
            const bool whole = low.x >= 0 && low.y >= 0 && high.x <= screen.width && high.y <= screen.height;
            // A label that leaves the screen fades within a few frames.
            if (!whole && !label.text.empty() && label.color.a > 0.5f) {
                Frames(6);
                const engine::Vector3 nowLow = camera.WorldToScreenPoint(label.transform().position() - engine::Vector3{half.x, half.y, 0});
                const engine::Vector3 nowHigh = camera.WorldToScreenPoint(label.transform().position() + engine::Vector3{half.x, half.y, 0});
                if (nowLow.x < 0 || nowLow.y < 0 || nowHigh.x > screen.width || nowHigh.y > screen.height) {
                    ASSERT_LT(label.color.a, 0.5f) << label.text << " is cut at the screen's edge";
                }
            }
        }
        for (std::size_t a = 0; a < walkers.size(); ++a)
            for (std::size_t b = a + 1; b < walkers.size(); ++b) {
                const engine::Vector2 ha = game::SteadyLabels::BoxOf(*walkers[a]) / 2, hb = game::SteadyLabels::BoxOf(*walkers[b]) / 2;
                const engine::Vector3 pa = walkers[a]->transform().position(), pb = walkers[b]->transform().position();
                const bool overlap = std::fabs(pa.x - pb.x) < ha.x + hb.x && std::fabs(pa.y - pb.y) < (ha.y + hb.y) * 0.8f;
                ASSERT_FALSE(overlap) << walkers[a]->text << " covers " << walkers[b]->text << " at " << engine.clock().time();
            }
    }
    EXPECT_GT(closeFrames, 60) << "the run never came close";
}

}  // namespace
