#include "game/scenes/SoundLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "engine/base/Log.h"
#include "support/GameHarness.h"

namespace {

double Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double e = 0;
    for (std::size_t i = from; i < to; ++i) e += double(s[i]) * s[i];
    return to > from ? std::sqrt(e / static_cast<double>(to - from)) : 0;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// Strength of one frequency in a stretch of samples (a single-bin Fourier transform).
double Strength(const std::vector<float>& s, double hz, std::size_t from, std::size_t to) {
    double re = 0, im = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) {
        const double w = 2 * std::numbers::pi * hz * static_cast<double>(i) / game::kSoundSampleRate;
        re += s[i] * std::cos(w);
        im += s[i] * std::sin(w);
    }
    return std::hypot(re, im);
}

// The strongest semitone between two notes over a stretch.
int StrongestNote(const std::vector<float>& s, int low, int high, std::size_t from, std::size_t to) {
    int best = low;
    double strongest = -1;
    for (int note = low; note <= high; ++note) {
        const double v = Strength(s, 440.0 * std::exp2((note - 69) / 12.0), from, to);
        if (v > strongest) {
            strongest = v;
            best = note;
        }
    }
    return best;
}

// Every recording of the shipped content, synthesised once for the whole suite.
class ShippedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        assets = std::make_unique<game::GameAssets>(testing_support::ShippedContent());
        engine::LogSinkScope scope(log);
        game::SynthesiseSounds(*assets);
    }
    static void TearDownTestSuite() { assets.reset(); }
    static const engine::AudioClip& Clip(const std::string& name) { return *assets->clips().at(name); }

    static inline std::unique_ptr<game::GameAssets> assets;
    static inline engine::MemoryLogSink log;
};

TEST_F(ShippedSounds, EveryRecordingIsAsLongAsItsLengthAudibleAndClickFree) {
    ASSERT_GE(assets->clips().size(), 13u);
    EXPECT_TRUE(log.entries.empty());  // every shipped name has a recipe
    for (const auto& [name, clip] : assets->clips()) {
        SCOPED_TRACE(name);
        const auto& s = clip->samples;
        EXPECT_EQ(clip->sampleRate, 44100);
        ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(clip->length * 44100)));
        const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
        EXPECT_LE(*hi, 0.9f);
        EXPECT_GE(*lo, -0.9f);
        EXPECT_GT(std::max(*hi, -*lo), 0.3f);
        EXPECT_GT(Rms(s), 0.02);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }));
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
        EXPECT_LT(std::fabs(std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size())), 0.005);  // no DC offset
        // An effect fades in and out rather than snapping on or off (the loop's edges are its join).
        if (name == assets->content().audio.musicClip) continue;
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_LT(std::fabs(s[i]), 0.05f) << i;
            EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.05f) << i;
        }
    }
}

// The page makes the recordings at its output's rate (48 kHz on most phones) so that they play
// without conversion: each must last as long, sound as loud and ring at the same pitch.
TEST_F(ShippedSounds, MadeAtAnotherRateARecordingKeepsItsLengthLoudnessAndPitch) {
    constexpr int kRate = 48000;
    for (const std::string name : {"pick_a", "coin_arrive_b", "word_solved", "win", "music_loop"}) {
        SCOPED_TRACE(name);
        const auto& ours = Clip(name).samples;
        const std::vector<float> theirs = game::SynthesiseSound(name, Clip(name).length, kRate);
        ASSERT_EQ(theirs.size(), static_cast<std::size_t>(std::lround(Clip(name).length * kRate)));
        EXPECT_NEAR(Peak(theirs), Peak(ours), 0.05f * Peak(ours));
        EXPECT_NEAR(Rms(theirs), Rms(ours), 0.05 * Rms(ours));
        // The strongest semitone of the first half second, read at each recording's own rate.
        const auto strongest = [](const std::vector<float>& s, int rate) {
            std::vector<float> at44(s.begin(), s.begin() + std::min<std::size_t>(s.size(), rate / 2));
            if (rate != game::kSoundSampleRate) {
                std::vector<float> resampled;
                for (double t = 0; t < static_cast<double>(at44.size() - 1); t += double(rate) / game::kSoundSampleRate) {
                    const auto i = static_cast<std::size_t>(t);
                    resampled.push_back(static_cast<float>(at44[i] + (at44[i + 1] - at44[i]) * (t - static_cast<double>(i))));
                }
                at44 = std::move(resampled);
            }
            return StrongestNote(at44, 48, 108, 0, at44.size());
        };
        EXPECT_EQ(strongest(theirs, kRate), strongest(ours, game::kSoundSampleRate));
    }
}

TEST_F(ShippedSounds, RecordingsDifferFromEachOther) {
    for (auto a = assets->clips().begin(); a != assets->clips().end(); ++a) {
        for (auto b = std::next(a); b != assets->clips().end(); ++b) {
            const auto &x = a->second->samples, &y = b->second->samples;
            const std::size_t n = std::min(x.size(), y.size());
            double diff = 0, energy = 0;
            for (std::size_t i = 0; i < n; ++i) {
                diff += (double(x[i]) - y[i]) * (double(x[i]) - y[i]);
                energy += double(x[i]) * x[i] + double(y[i]) * y[i];
            }
            // 0 for copies, 1 for unrelated sounds; a louder or quieter copy stays well below 0.5.
            EXPECT_GT(diff / energy, 0.5) << a->first << " vs " << b->first;
        }
    }
}

TEST_F(ShippedSounds, TheCoinVariantsRingAFewSemitonesApart) {
    const auto& a = Clip("coin_arrive_a").samples;
    const auto& b = Clip("coin_arrive_b").samples;
    // The ring after the grace note, from 30 to 130 ms.
    const int noteA = StrongestNote(a, 84, 108, 1323, 5733), noteB = StrongestNote(b, 84, 108, 1323, 5733);
    EXPECT_GE(std::abs(noteB - noteA), 2);
    EXPECT_LE(std::abs(noteB - noteA), 5);
}

TEST_F(ShippedSounds, TheMusicLoopJoinsItsEndToItsStartWithoutAClickOrADip) {
    const auto& s = Clip("music_loop").samples;
    const auto n = static_cast<std::ptrdiff_t>(s.size());
    ASSERT_GT(n, 44100);
    auto at = [&](std::ptrdiff_t i) { return s[static_cast<std::size_t>((i % n + n) % n)]; };
    // Played in a loop, the curve never bends sharply anywhere, across the loop point included: the
    // fourth difference passes a mellow tone almost unchanged in shape but tiny, while a cut-off
    // note or a jump at the join stands out from it many times over.
    float sharpest = 0;
    std::ptrdiff_t where = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const float bend = std::fabs(at(i) - 4 * at(i - 1) + 6 * at(i - 2) - 4 * at(i - 3) + at(i - 4));
        if (bend > sharpest) {
            sharpest = bend;
            where = i;
        }
    }
    EXPECT_LT(sharpest, 0.002f) << "at sample " << where << " of " << n;
    // And it plays on through the loop point: no fade out and back in around it.
    const std::size_t quarter = 11025;
    std::vector<float> seam(s.end() - static_cast<std::ptrdiff_t>(quarter), s.end());
    seam.insert(seam.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(quarter));
    EXPECT_GT(Rms(seam), 0.5 * Rms(s));
}

// The music goes minutes before it comes round again: cut into 8 s spans (the length of one of
// its figures), no span of the whole loop sounds like another.
TEST_F(ShippedSounds, TheMusicGoesMinutesWithoutRepeatingAFigure) {
    const auto& s = Clip("music_loop").samples;
    const std::size_t span = 8 * 44100;
    ASSERT_GE(s.size(), 2 * 60 * 44100u) << "the loop is under two minutes";
    const std::size_t spans = s.size() / span;
    for (std::size_t a = 0; a < spans; ++a)
        for (std::size_t b = a + 1; b < spans; ++b) {
            double diff = 0, energy = 0;
            for (std::size_t i = 0; i < span; ++i) {
                const double x = s[a * span + i], y = s[b * span + i];
                diff += (x - y) * (x - y);
                energy += x * x + y * y;
            }
            // 0 for a repeat, 1 for unrelated music; another tune over the same chords, whose pad
            // carries most of the sound, lands between.
            EXPECT_GT(diff / energy, 0.1) << "the spans at " << a * 8 << " s and " << b * 8 << " s";
        }
}

TEST(SoundLibrary, SoundsFollowTheLengthTheyAreAskedFor) {
    struct Case { const char* name; float seconds; };
    for (const Case& c : {Case{"coin_arrive_a", 0.5f}, Case{"win", 0.4f}, Case{"shuffle_a", 1}, Case{"music_loop", 8}, Case{"pick_a", 0.01f}}) {
        const auto s = game::SynthesiseSound(c.name, c.seconds);
        ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(c.seconds * 44100))) << c.name;
        EXPECT_LE(Peak(s), 0.9f) << c.name;
        EXPECT_GT(Rms(s), 0.01) << c.name;
    }
    EXPECT_TRUE(game::SynthesiseSound("win", 0).empty());
}

TEST(SoundLibrary, ASoundIsTheSameEveryTime) {
    EXPECT_EQ(game::SynthesiseSound("shuffle_a", 0.45f), game::SynthesiseSound("shuffle_a", 0.45f));
}

TEST(SoundLibrary, AnUnknownRecordingGetsASoftBlipAndOneWarning) {
    engine::MemoryLogSink log;
    engine::LogSinkScope scope(log);
    const auto s = game::SynthesiseSound("mystery_gong", 0.3f);
    ASSERT_EQ(s.size(), 13230u);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(log.Contains("mystery_gong"));
    const float peak = Peak(s);
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.6f);  // soft: quieter than the game's own sounds
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
}

}  // namespace
