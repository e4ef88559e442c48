#include "engine/render/ParticleEffect.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace engine {
namespace {

constexpr float kFrame = 1 / 60.f;

class ParticleEffectTest : public testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene(0, "test", [](Scene&) {});
        engine.Boot();
        effect = &engine.activeScene().CreateObject("effect").AddComponent<ParticleEffect>();
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    Engine engine;
    ParticleEffect* effect = nullptr;
};

TEST_F(ParticleEffectTest, PlaysForItsDuration) {
    effect->duration = 0.5f;
    EXPECT_FALSE(effect->isPlaying());
    effect->Play();
    EXPECT_TRUE(effect->isPlaying());
    Steps(29);
    EXPECT_TRUE(effect->isPlaying());
    Steps(1);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(effect->playCount(), 1);
}

TEST_F(ParticleEffectTest, PlayWhilePlayingStartsOver) {
    effect->duration = 0.5f;
    effect->Play();
    Steps(20);
    effect->Play();
    EXPECT_EQ(effect->playCount(), 2);
    Steps(29);
    EXPECT_TRUE(effect->isPlaying());
    Steps(1);
    EXPECT_FALSE(effect->isPlaying());
}

TEST_F(ParticleEffectTest, LoopsUntilStoppedAndHoldsStillWhenTimeIsFrozen) {
    effect->duration = 0.25f;
    effect->loop = true;
    effect->Play();
    Steps(40);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_NEAR(effect->playbackTime(), 40 * kFrame - 0.5f, 1e-4f);
    engine.clock().SetTimeScale(0);
    effect->loop = false;
    Steps(60);
    EXPECT_TRUE(effect->isPlaying());
    engine.clock().SetTimeScale(1);
    effect->Stop();
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(effect->playCount(), 1);
}

}  // namespace
}  // namespace engine
