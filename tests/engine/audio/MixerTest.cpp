#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using engine::kMixCeiling;
using engine::MixBus;
using engine::PeakLimiter;

namespace {

constexpr int kRate = 44100;

std::vector<float> Sine(float seconds, float hz, float amplitude) {
    std::vector<float> s(static_cast<std::size_t>(std::lround(seconds * kRate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kRate);
    return s;
}

float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// The longest run of consecutive samples held at the ceiling: what a clipper leaves behind.
std::size_t LongestRunAtCeiling(const std::vector<float>& s, float ceiling) {
    std::size_t run = 0, longest = 0;
    for (float x : s) {
        run = std::fabs(x) >= ceiling * 0.9999f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

std::vector<float> Limited(std::vector<float> s, PeakLimiter& limiter, std::size_t block = 512) {
    for (std::size_t at = 0; at < s.size(); at += block)
        limiter.Process(std::span<float>(s).subspan(at, std::min(block, s.size() - at)));
    return s;
}

TEST(PeakLimiter, QuietSoundPassesUnchangedOnlyLater) {
    PeakLimiter limiter(kRate);
    EXPECT_EQ(limiter.latency(), 87u);  // 2 ms
    const auto in = Sine(0.2f, 440, 0.85f);  // just under the ceiling
    const auto out = Limited(in, limiter);
    for (std::size_t i = limiter.latency(); i < in.size(); ++i) ASSERT_FLOAT_EQ(out[i], in[i - limiter.latency()]) << i;
    for (std::size_t i = 0; i < limiter.latency(); ++i) ASSERT_EQ(out[i], 0.0f);
    EXPECT_FLOAT_EQ(limiter.gain(), 1);
}

TEST(PeakLimiter, LoudSoundStaysUnderTheCeilingWithoutClippedRuns) {
    struct Case { const char* what; std::vector<float> in; float lookAhead; };
    std::vector<float> spike(kRate / 10, 0.0f);
    spike[3000] = 12;  // a lone sample far over full scale, out of silence
    std::vector<float> burst = Sine(0.3f, 220, 0.3f);
    const auto loud = Sine(0.1f, 220, 3);  // ten dB over full scale, in the middle of a quiet tone
    std::copy(loud.begin(), loud.end(), burst.begin() + 4410);
    for (const Case& c : {Case{"sine at 3x full scale", Sine(0.3f, 330, 3), 0.002f}, Case{"a lone spike", spike, 0.002f},
                          Case{"a burst in a quiet tone", burst, 0.002f}, Case{"no look-ahead", Sine(0.3f, 330, 3), 0}}) {
        PeakLimiter limiter(kRate, kMixCeiling, c.lookAhead);
        const auto out = Limited(c.in, limiter, 333);
        EXPECT_LE(Peak(out), kMixCeiling) << c.what;
        EXPECT_GT(Peak(out), kMixCeiling * 0.9f) << c.what;  // held at the ceiling, not far below it
        if (c.lookAhead > 0) {
            EXPECT_LE(LongestRunAtCeiling(out, kMixCeiling), 2u) << c.what;
        }
    }
}

TEST(PeakLimiter, RecoversAfterALoudMoment) {
    PeakLimiter limiter(kRate);
    std::vector<float> in = Sine(1.0f, 440, 0.4f);
    const auto loud = Sine(0.05f, 440, 2);
    std::copy(loud.begin(), loud.end(), in.begin());
    const auto out = Limited(in, limiter);
    // Half a second on (five release times) the quiet tone is back at its own level.
    const std::size_t later = kRate / 2;
    EXPECT_NEAR(Peak(out, later, later + 4410), 0.4f, 0.01f);
    EXPECT_NEAR(limiter.gain(), 1, 0.001f);
    // Right after the loud part the gain is still down, so the tone comes back smoothly.
    EXPECT_LT(Peak(out, 2205 + limiter.latency() + 100, 2205 + limiter.latency() + 500), 0.4f * 0.8f);
}

std::vector<float> Render(MixBus& bus, std::size_t samples) {
    std::vector<float> out(samples);
    for (std::size_t at = 0; at < samples; at += 256) bus.Render(std::span<float>(out).subspan(at, std::min<std::size_t>(256, samples - at)));
    return out;
}

engine::MixSamples Shared(std::vector<float> s) { return std::make_shared<const std::vector<float>>(std::move(s)); }

TEST(MixBus, SumsItsVoicesWithTheirGainsAndMovesThemOn) {
    MixBus bus(kRate);
    const int a = bus.AddVoice(), b = bus.AddVoice(), idle = bus.AddVoice();
    bus.Start(a, Shared(std::vector<float>(100, 0.25f)), false);
    bus.Start(b, Shared(std::vector<float>(30, 0.5f)), true);
    bus.SetGain(b, 0.5f);
    const std::size_t lag = bus.limiter().latency();
    const auto out = Render(bus, 200 + lag);
    EXPECT_FLOAT_EQ(out[lag + 10], 0.5f);   // 0.25 + 0.5 x 0.5
    EXPECT_FLOAT_EQ(out[lag + 150], 0.25f);  // the single play has ended, the loop goes on
    EXPECT_FALSE(bus.voice(a).playing);
    EXPECT_EQ(bus.voice(a).position, 0u);
    EXPECT_TRUE(bus.voice(b).playing);
    EXPECT_EQ(bus.voice(b).position, (200 + lag) % 30);
    EXPECT_FALSE(bus.voice(idle).playing);

    // Paused holds its place; gain 0 keeps moving silently; stop starts over at the top.
    bus.SetPaused(b, true);
    Render(bus, 50);
    EXPECT_EQ(bus.voice(b).position, (200 + lag) % 30);
    bus.SetPaused(b, false);
    bus.SetGain(b, 0);
    const auto muted = Render(bus, 2 * lag + 10);
    EXPECT_EQ(Peak(muted, lag), 0.0f);
    EXPECT_EQ(bus.voice(b).position, (200 + lag + 2 * lag + 10) % 30);
    bus.Stop(b);
    EXPECT_FALSE(bus.voice(b).playing);
    EXPECT_EQ(bus.voice(b).position, 0u);
    bus.Start(a, Shared({}), false);
    EXPECT_FALSE(bus.voice(a).playing);  // nothing to play is a stop
}

// A pause or a resume never jumps: the sound slides out to silence, or back in, within a few
// milliseconds, in steps no larger than a quiet sample, and the paused place is where it resumes.
TEST(MixBus, PausingFadesOutAndResumingFadesInWithoutAJump) {
    MixBus bus(kRate);
    const int v = bus.AddVoice();
    bus.Start(v, Shared(std::vector<float>(kRate, 0.5f)), true);
    const std::size_t lag = bus.limiter().latency();
    Render(bus, 1000);
    const std::size_t place = bus.voice(v).position;
    bus.SetPaused(v, true);
    const auto out = Render(bus, kRate / 10);
    EXPECT_EQ(bus.voice(v).position, place);
    auto largestStep = [](const std::vector<float>& s, std::size_t from) {
        float step = 0;
        for (std::size_t i = from + 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
        return step;
    };
    EXPECT_LT(largestStep(out, 0), 0.01f) << "the fade out jumps";
    const auto silentFrom = static_cast<std::size_t>(MixBus::kPauseFadeSeconds * kRate) + lag + 1;
    EXPECT_LT(silentFrom, static_cast<std::size_t>(0.05 * kRate));
    EXPECT_EQ(Peak(out, silentFrom), 0.0f) << "still sounding after the fade";
    EXPECT_GT(Peak(out, lag, lag + 10), 0.45f) << "the fade starts from the sound";

    bus.SetPaused(v, false);
    const auto back = Render(bus, kRate / 10);
    EXPECT_LT(largestStep(back, 0), 0.01f) << "the fade in jumps";
    EXPECT_FLOAT_EQ(back.back(), 0.5f);
    EXPECT_EQ(bus.voice(v).position, place + kRate / 10);
}

TEST(MixBus, ResampleReadsAtTheStride) {
    const auto s = Sine(0.1f, 441, 0.5f);  // 44.1 cycles
    EXPECT_EQ(engine::Resample(s, 1), s);
    const auto up = engine::Resample(s, 2);
    EXPECT_EQ(up.size(), 2205u);
    for (std::size_t i = 0; i < up.size(); ++i) ASSERT_NEAR(up[i], s[2 * i], 1e-6f);
    EXPECT_NEAR(static_cast<double>(engine::Resample(s, 0.5).size()), 8819, 1);
    EXPECT_TRUE(engine::Resample({}, 1).empty());
    EXPECT_TRUE(engine::Resample(s, 0).empty());
}

}  // namespace
