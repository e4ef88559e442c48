/*
 * Tests the playback timing of a particle effect and the look and motion of its pieces. Each test
 * sets the effect's fields, calls Play and advances the engine in steps of a sixtieth of a second.
 * Time reaches the effect through the engine's clock, so freezing the clock freezes the effect.
 */
#include "engine/render/ParticleEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
    // 0.5 s is 30 frames, so the effect still plays after 29 and ends on the 30th.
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
    // The first run had 10 frames left, so still playing 29 frames later shows that Play went back
    // to the start.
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
    // 40 frames are 0.667 s: two full loops of 0.25 s and 0.167 s into the third.
    EXPECT_NEAR(effect->playbackTime(), 40 * kFrame - 0.5f, 1e-4f);
    engine.clock().SetTimeScale(0);
    // With looping off, 60 frames of running time would end the effect, so the check below can
    // tell frozen from looping.
    effect->loop = false;
    Steps(60);
    EXPECT_TRUE(effect->isPlaying());
    engine.clock().SetTimeScale(1);
    effect->Stop();
    EXPECT_FALSE(effect->isPlaying());
    // Passing the end of a loop does not count as another play.
    EXPECT_EQ(effect->playCount(), 1);
}

// Confetti must read on pale paper and on dark shades: saturated pieces of several colours, each with
// a rim darker than itself, big enough to see, bursting out and then falling.
TEST_F(ParticleEffectTest, ConfettiIsSaturatedRimmedAndSpreadsThenFalls) {
    effect->duration = 1;
    effect->Play();
    Steps(6);
    ParticleEffect::Sparkle early[ParticleEffect::kSparkleCount];
    // Stops the test if fewer pieces were written, since the rest of the array would then hold no
    // real data.
    ASSERT_EQ(effect->Sparkles(early), ParticleEffect::kSparkleCount);
    // From 0.1 s to 0.9 s, still inside the 1 s run, so the pieces exist at both moments.
    Steps(48);
    ParticleEffect::Sparkle late[ParticleEffect::kSparkleCount];
    ASSERT_EQ(effect->Sparkles(late), ParticleEffect::kSparkleCount);
    auto brightness = [](Color c) { return c.r + c.g + c.b; };
    std::vector<Color> colours;
    float sumX = 0, earlyY = 0, lateY = 0;
    for (int p = 0; p < ParticleEffect::kSparkleCount; ++p) {
        const Color c = late[p].color;
        // The gap between the strongest and weakest channel; grey and white have a gap of 0.
        EXPECT_GE(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 0.5f) << "piece " << p << " is pale";
        EXPECT_LT(brightness(late[p].outline), brightness(c) * 0.6f) << "piece " << p;
        EXPECT_GE(std::min(late[p].size.x, late[p].size.y), 0.05f);
        // The slack of a tenth allows for a piece whose fall brings it back towards the centre.
        EXPECT_GT(std::hypot(late[p].offset.x, late[p].offset.y), std::hypot(early[p].offset.x, early[p].offset.y) * 0.9f);
        bool known = false;
        for (const Color& k : colours) known = known || (k.r == c.r && k.g == c.g && k.b == c.b);
        if (!known) colours.push_back(c);
        sumX += late[p].offset.x;
        earlyY += early[p].offset.y;
        lateY += late[p].offset.y;
    }
    EXPECT_GE(colours.size(), 5u);
    EXPECT_NEAR(sumX / ParticleEffect::kSparkleCount, 0, 0.15f);  // a burst all round, not to one side
    // Both sums cover the same number of pieces, so comparing them compares the average heights.
    EXPECT_LT(lateY, earlyY);  // and falling as it goes
}

}  // namespace
}  // namespace engine
