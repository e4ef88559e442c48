/*
 * Renders short tones, noise and mixed buffers, then judges them by peak, energy and counted zero
 * crossings instead of stored audio. Times become sample indices at 44100 per second unless a test
 * passes its own rate, so 0.1 s is sample 4410. The first tests check the pure pieces: envelope
 * levels, note names and wave shapes. The later ones fill a Synth with Add or Mix, run steps over
 * the whole buffer and read samples() again, relying on it to follow the synth's current contents.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using engine::Envelope;
using engine::Synth;
using engine::Tone;
using engine::Waveform;

namespace {

// Rising zero crossings per second over [from, to) seconds of a 44.1 kHz buffer.
float Frequency(const std::vector<float>& s, float from, float to) {
    // Keep the window inside the buffer: the end is clamped here, but the division below still
    // uses the length asked for.
    const auto a = static_cast<std::size_t>(from * 44100), b = std::min(s.size(), static_cast<std::size_t>(to * 44100));
    int crossings = 0;
    // Only a step from below zero to zero or above counts, so a run of exact zeros adds nothing.
    // The result moves in steps of 1 / (to - from): a 0.05 s window resolves just 20 Hz, so short
    // windows need wide tolerances.
    for (std::size_t i = a + 1; i < b; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
    return static_cast<float>(crossings) / (to - from);
}

// An empty range gives 0, so a silence check proves something only when `from` lies inside the
// buffer.
float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

double Energy(const std::vector<float>& s) {
    return std::accumulate(s.begin(), s.end(), 0.0, [](double e, float x) { return e + double(x) * x; });
}

TEST(Envelope, RisesDecaysHoldsAndReleases) {
    const Envelope env{0.1f, 0.2f, 0.5f, 0.1f};
    struct Case { float t, gate, level; };
    // The decay is not straight: at 0.3 s, when its 0.2 s are over, 1 % of the drop remains, 0.5 +
    // 0.01 x 0.5 = 0.505. Nor is the release: half way through it the level is a quarter of the
    // sustain, 0.125, where a straight line would give 0.25.
    for (const Case& c : {Case{-0.01f, 1, 0}, Case{0, 1, 0}, Case{0.05f, 1, 0.5f}, Case{0.1f, 1, 1}, Case{0.3f, 1, 0.505f},
                          Case{0.9f, 1, 0.5f}, Case{1.05f, 1, 0.125f}, Case{1.1f, 1, 0}, Case{2, 1, 0}}) {
        EXPECT_NEAR(env.Level(c.t, c.gate), c.level, 0.002f) << "t=" << c.t;
    }
    // A note let go during its attack releases from the level it had reached, without a jump.
    EXPECT_NEAR(env.Level(0.0499f, 0.05f), env.Level(0.0501f, 0.05f), 0.01f);
    EXPECT_NEAR(env.Level(0.05f, 0.05f), 0.5f, 0.002f);
    // No attack: full level at once; no release: silent from the gate on.
    EXPECT_FLOAT_EQ((Envelope{0, 0, 1, 0}).Level(0, 1), 1);
    // The gate's end already belongs to the release, so with no release the level at t = gate is
    // 0, not 1.
    EXPECT_FLOAT_EQ((Envelope{0, 0, 1, 0}).Level(1, 1), 0);
}

TEST(SynthNotes, NamesAndFrequencies) {
    struct Case { const char* name; int midi; };
    // An octave starts at C and the accidental is applied afterwards, so Cb4 falls back to B3, 59.
    // G9 is the top of the MIDI range; A#9 would be 130 and is refused with -1, as are lower case
    // and a missing octave.
    for (const Case& c : {Case{"A4", 69}, Case{"C4", 60}, Case{"C#4", 61}, Case{"Db4", 61}, Case{"B3", 59}, Case{"Cb4", 59},
                          Case{"C-1", 0}, Case{"G9", 127}, Case{"A#9", -1}, Case{"H4", -1}, Case{"c4", -1}, Case{"C", -1},
                          Case{"C10", -1}, Case{"", -1}, Case{"C#", -1}}) {
        EXPECT_EQ(engine::MidiNote(c.name), c.midi) << c.name;
    }
    EXPECT_FLOAT_EQ(engine::NoteHz("A4"), 440);
    EXPECT_NEAR(engine::NoteHz("C4"), 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(engine::NoteHz("nonsense"), 0);
    // Note 81 is twelve semitones above A4, 69, which doubles 440 Hz.
    EXPECT_FLOAT_EQ(engine::NoteFrequency(81), 880);
    EXPECT_NEAR(engine::Transpose(440, 7), 659.26f, 0.01f);
    EXPECT_NEAR(engine::Transpose(440, -12), 220, 1e-3f);
}

TEST(SynthOscillator, ShapesStartAtZeroAndPeakAtOne) {
    for (Waveform w : {Waveform::Sine, Waveform::Triangle, Waveform::Square}) {
        // The phase is counted in cycles, so 0.25 is the crest and 0.75 the trough.
        EXPECT_NEAR(engine::Oscillator(w, 0), 0, 1e-5f);
        EXPECT_NEAR(engine::Oscillator(w, 0.25f), 1, 1e-5f);
        EXPECT_NEAR(engine::Oscillator(w, 0.75f), -1, 1e-5f);
        // Half a cycle apart the values must be opposite, which keeps these shapes free of a DC
        // offset.
        EXPECT_NEAR(engine::Oscillator(w, 0.1f), -engine::Oscillator(w, 0.6f), 1e-5f);
        for (float p = 0; p < 1; p += 0.01f) EXPECT_LE(std::fabs(engine::Oscillator(w, p, 0)), 1.00001f);
    }
    EXPECT_NEAR(engine::Oscillator(Waveform::Triangle, 0.125f), 0.5f, 1e-5f);  // straight sides
    // Softness rounds the square from nearly hard toward a sine.
    EXPECT_GT(engine::Oscillator(Waveform::Square, 0.05f, 0), 0.95f);
    // A pure sine has sin(2 pi x 0.05) = 0.31 here, so a fully softened square must come down near
    // that.
    EXPECT_LT(engine::Oscillator(Waveform::Square, 0.05f, 1), 0.5f);
}

TEST(Synth, BufferIsExactlyAsLongAsAsked) {
    struct Case { float seconds; std::size_t samples; };
    // 0.12 x 44100 = 5292. A negative length must give an empty buffer, not wrap to a huge
    // unsigned size.
    for (const Case& c : {Case{0.12f, 5292}, Case{0.45f, 19845}, Case{32, 1411200}, Case{0, 0}, Case{-1, 0}})
        EXPECT_EQ(Synth(c.seconds).samples().size(), c.samples) << c.seconds;
    EXPECT_EQ(Synth(1, 22050).samples().size(), 22050u);
}

TEST(Synth, ToneSoundsAtItsPitchInItsPlace) {
    Synth s(0.5f);
    // The tone covers samples 4410 to 13230 while held, and its release ends at 0.35 s, sample
    // 15435.
    s.Add({.wave = Waveform::Sine, .start = 0.1f, .gate = 0.2f, .frequency = 1000, .gain = 0.5f, .envelope = {0.005f, 0, 1, 0.05f}});
    const auto& x = s.samples();
    EXPECT_EQ(Peak(x, 0, 4410), 0);                  // nothing before its start
    EXPECT_EQ(Peak(x, 15436), 0);                    // nor after its release (0.35 s)
    EXPECT_NEAR(Peak(x, 4410, 13230), 0.5f, 0.01f);  // the gain while held
    EXPECT_NEAR(Frequency(x, 0.11f, 0.29f), 1000, 12);
}

TEST(Synth, GlideVibratoAndTremolo) {
    Synth glide(0.5f);
    glide.Add({.gate = 0.5f, .frequency = 400, .glideTo = 800, .glideSeconds = 0.4f, .envelope = {0.001f, 0, 1, 0}});
    // The pitch rises by equal ratios: in the middle of this window, at 25 ms, it is 400 x
    // 2^0.0625 = 418 Hz.
    EXPECT_NEAR(Frequency(glide.samples(), 0.0f, 0.05f), 420, 30);  // 2^(t / 0.4) over the first 50 ms
    EXPECT_NEAR(Frequency(glide.samples(), 0.42f, 0.5f), 800, 20);

    Synth vibrato(1);
    // One semitone up from 1000 Hz is 1059 Hz, the most the pitch reaches.
    vibrato.Add({.gate = 1, .frequency = 1000, .envelope = {0.001f, 0, 1, 0}, .vibratoHz = 2, .vibratoSemitones = 1});
    // A quarter cycle of a 2 Hz vibrato sits above the note, the next below it.
    EXPECT_GT(Frequency(vibrato.samples(), 0.05f, 0.2f), 1030);
    EXPECT_LT(Frequency(vibrato.samples(), 0.3f, 0.45f), 970);

    Synth tremolo(0.5f);
    tremolo.Add({.gate = 0.5f, .frequency = 2000, .gain = 1, .envelope = {0.001f, 0, 1, 0}, .tremoloHz = 4, .tremoloDepth = 0.5f});
    EXPECT_NEAR(Peak(tremolo.samples(), 0, 441), 1, 0.02f);              // starts at full level
    // A 4 Hz cycle lasts 0.25 s, so its middle is near sample 5512, inside this window; there a
    // depth of 0.5 halves the level.
    EXPECT_NEAR(Peak(tremolo.samples(), 5292, 5733), 0.5f, 0.03f);      // half way through a cycle
}

TEST(Synth, FiltersTakeOffWhatIsAboveTheCutoff) {
    auto level = [](float hz, float lowPass, float highPass) {
        Synth s(0.3f);
        s.Add({.gate = 0.3f, .frequency = hz, .gain = 1, .envelope = {0.001f, 0, 1, 0}, .lowPassHz = lowPass, .highPassHz = highPass});
        // The first 0.1 s is skipped so that the attack and the filter's settling don't count. A
        // cutoff of 0 leaves that filter out.
        return Peak(s.samples(), 4410);
    };
    EXPECT_GT(level(100, 1000, 0), 0.95f);
    EXPECT_LT(level(8000, 1000, 0), 0.05f);
    EXPECT_LT(level(100, 0, 2000), 0.1f);
    EXPECT_GT(level(8000, 0, 2000), 0.75f);

    // A sweep opens the filter as the note goes on.
    Synth sweep(0.4f);
    sweep.Add({.gate = 0.4f, .frequency = 3000, .gain = 1, .envelope = {0.001f, 0, 1, 0}, .lowPassHz = 300, .lowPassToHz = 20000});
    // The windows sit about 45 to 91 ms and 340 to 385 ms into the note, both within its 0.4 s
    // gate.
    EXPECT_LT(Peak(sweep.samples(), 2000, 4000) * 3, Peak(sweep.samples(), 15000, 17000));

    Synth whole(0.3f);
    whole.Add({.gate = 0.3f, .frequency = 8000, .gain = 1, .envelope = {0.001f, 0, 1, 0}});
    whole.LowPass(1000);
    EXPECT_LT(Peak(whole.samples(), 4410), 0.05f);
}

TEST(Synth, NoiseIsRepeatableAndCentred) {
    auto noise = [](uint32_t seed) {
        Synth s(0.5f, 44100, seed);
        s.Add({.wave = Waveform::Noise, .gate = 0.5f, .gain = 1, .envelope = {0.001f, 0, 1, 0}});
        return s.Take();
    };
    const auto a = noise(7);
    // The comparison is exact, so the noise may depend on nothing but the seed.
    EXPECT_EQ(a, noise(7));
    EXPECT_NE(a, noise(8));
    EXPECT_LE(Peak(a), 1);
    EXPECT_GT(Peak(a), 0.9f);
    EXPECT_NEAR(std::accumulate(a.begin(), a.end(), 0.0) / static_cast<double>(a.size()), 0, 0.02);
}

TEST(Synth, WrapAroundCarriesTheExcessToTheStart) {
    // The note ends at 0.9 + 0.2 + 0.05 = 1.15 s, so 0.15 s of it falls past a one-second buffer.
    const Tone late{.start = 0.9f, .gate = 0.2f, .frequency = 500, .envelope = {0.01f, 0, 1, 0.05f}};
    Synth cut(1), wrapped(1);
    wrapped.SetWrapAround(true);
    cut.Add(late);
    wrapped.Add(late);
    EXPECT_EQ(Peak(cut.samples(), 0, 4410), 0);
    EXPECT_GT(Peak(wrapped.samples(), 0, 4410), 0.4f);
    Synth whole(2);
    whole.Add(late);
    // The wrapped tail ends long before the note starts at 0.9 s. Nothing overlaps, so the energy
    // must equal that of the uncut note.
    EXPECT_NEAR(Energy(wrapped.samples()), Energy(whole.samples()), 1e-3 * Energy(whole.samples()));

    // A buffer mixed in past the end wraps the same way, scaled by its gain.
    Synth mixed(1, 1000);
    mixed.SetWrapAround(true);
    // At 1000 samples a second, 0.99 s is sample 990: ten samples fill 990 to 999 and ten land on
    // 0 to 9.
    mixed.Mix(std::vector<float>(20, 1.0f), 0.5f, 0.99f);
    const auto& m = mixed.samples();
    EXPECT_EQ(m[989], 0);
    EXPECT_EQ(m[990], 0.5f);
    EXPECT_EQ(m[999], 0.5f);
    EXPECT_EQ(m[0], 0.5f);
    EXPECT_EQ(m[9], 0.5f);
    EXPECT_EQ(m[10], 0);
}

TEST(Synth, FinishingSteps) {
    Synth s(0.2f);
    s.Add({.gate = 0.2f, .frequency = 300, .gain = 0.5f, .envelope = {0, 0, 1, 0}});
    s.Mix(std::vector<float>(8820, 0.2f));  // a DC offset
    s.RemoveDcOffset();
    const auto& x = s.samples();
    EXPECT_NEAR(std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size()), 0, 1e-4);

    // Copied out before the fade, because x shows the buffer as it changes. Sample 4410 lies
    // between the fades, 441 samples in and 882 out, and must keep its exact value.
    const float middle = x[4410];
    s.FadeEdges(0.01f, 0.02f);
    EXPECT_EQ(x.front(), 0);
    EXPECT_EQ(x.back(), 0);
    EXPECT_EQ(x[4410], middle);
    EXPECT_LT(std::fabs(x[100]), 0.5f * Peak(x, 441, 4410));

    s.Normalise(0.8f);
    EXPECT_FLOAT_EQ(s.Peak(), 0.8f);
    Synth silent(0.1f);
    // Silence has no peak to scale by; it must stay 0 and not turn into NaN.
    silent.Normalise(0.8f);
    EXPECT_EQ(silent.Peak(), 0);
}

TEST(Synth, SoftLimitBendsOnlyTheLoudPartsAndNeverPassesTheCeiling) {
    Synth s(1);
    std::vector<float> ramp(44100);
    // Dividing by 44099, the last index, makes the ramp run from -3 to exactly 3.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = -3 + 6 * static_cast<float>(i) / 44099;
    s.Mix(ramp);
    s.SoftLimit(0.9f);
    const auto& x = s.samples();
    for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_LT(std::fabs(x[i]), 0.9f) << ramp[i];
        if (std::fabs(ramp[i]) <= 0.5f) {
            ASSERT_EQ(x[i], ramp[i]);
        }
        if (i > 0) {
            ASSERT_GE(x[i], x[i - 1]);  // keeps the order: no fold-over distortion
        }
    }
    EXPECT_GT(x.back(), 0.89f);
}

TEST(Synth, StartAtZeroCrossingOnlyRotates) {
    Synth s(0.5f);
    s.SetWrapAround(true);
    // The note runs to 0.75 s in a 0.5 s buffer, so its wrapped part covers the first 0.25 s and
    // the loop point cuts through it.
    s.Add({.start = 0.4f, .gate = 0.3f, .frequency = 213, .envelope = {0.05f, 0, 1, 0.05f}});
    // A copy, since the rotation below changes the buffer in place.
    const auto before = s.samples();
    ASSERT_GT(std::fabs(before.front()), 0.05f);  // the wrapped note is sounding at the loop point
    // The search reaches 0.01 s, 441 samples; k is how far the start moved.
    const std::size_t k = s.StartAtZeroCrossing(0.01f);
    const auto& after = s.samples();
    ASSERT_GT(k, 0u);
    ASSERT_LE(k, 441u);
    for (std::size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], before[(i + k) % before.size()]);
    EXPECT_GT(after.front(), 0);
    EXPECT_LE(after.back(), 0);
    // The loop now closes on a rising crossing. A 213 Hz sine of amplitude 1 moves at most 2 pi x
    // 213 / 44100 = 0.03 per sample, so a larger step would be a click.
    EXPECT_LT(after.front() - after.back(), 0.05f);

    // No crossing in reach: left as it is.
    Synth flat(0.1f);
    flat.Mix(std::vector<float>(4410, 0.3f));
    EXPECT_EQ(flat.StartAtZeroCrossing(0.01f), 0u);
    EXPECT_FLOAT_EQ(flat.samples().front(), 0.3f);
}

}  // namespace
