#include "game/scenes/SoundLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>

#include "engine/audio/Synth.h"
#include "engine/base/Log.h"

namespace game {
namespace {

using engine::Envelope;
using engine::NoteHz;
using engine::Synth;
using engine::Tone;
using engine::Transpose;
using engine::Waveform;

constexpr float kPi = std::numbers::pi_v<float>;

// Every effect ends the same way: centred, with short fades so it neither starts nor stops with a
// click, at a loudness chosen per effect (the loudest stays below 0.9 to leave the mixer headroom).
std::vector<float> Finish(Synth& s, float peak) {
    s.RemoveDcOffset();
    s.FadeEdges(0.002f, 0.006f);
    s.Normalise(peak);
    return s.Take();
}

// Cards riffling: a run of quick clicks of band-limited noise that bunch up as the deck falls,
// over a faint hiss of cards sliding past each other.
void Shuffle(Synth& s, int clicks, float brightness) {
    const float len = s.seconds();
    const float span = len * 0.8f;
    for (int i = 0; i < clicks; ++i) {
        const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(clicks);
        const float t = 0.004f + span * std::pow(u, 0.8f) + (s.Random() - 0.5f) * 0.008f;
        const float swell = 0.35f + 0.65f * std::sqrt(std::sin(kPi * u));
        s.Add({.wave = Waveform::Noise, .start = t, .gate = 0.002f, .gain = (0.6f + 0.4f * s.Random()) * swell,
               .envelope = {0.0004f, 0.014f, 0, 0.012f}, .lowPassHz = brightness * (0.8f + 0.4f * s.Random()),
               .highPassHz = 900});
        // A little body under each click, so it sounds like card and not like static.
        s.Add({.wave = Waveform::Sine, .start = t, .gate = 0.003f, .frequency = 170 + 50 * s.Random(), .gain = 0.12f * swell,
               .envelope = {0.001f, 0.015f, 0, 0.01f}});
    }
    s.Add({.wave = Waveform::Noise, .gate = len * 0.45f, .gain = 0.1f, .envelope = {len * 0.35f, len * 0.3f, 0.3f, len * 0.45f},
           .lowPassHz = 2200, .highPassHz = 500});
}

// A short bright pluck: a triangle that drops onto its note, an overtone and a tiny pick noise.
void Pick(Synth& s, const char* note) {
    const float len = s.seconds();
    const float f = NoteHz(note);
    s.Add({.wave = Waveform::Triangle, .gate = len * 0.35f, .frequency = f * 1.04f, .glideTo = f, .glideSeconds = 0.012f,
           .gain = 0.6f, .envelope = {0.0015f, len * 0.5f, 0, len * 0.6f}, .lowPassHz = 6000});
    s.Add({.wave = Waveform::Sine, .gate = len * 0.2f, .frequency = 2 * f, .gain = 0.22f, .envelope = {0.001f, len * 0.25f, 0, len * 0.3f}});
    s.Add({.wave = Waveform::Noise, .gate = 0.001f, .gain = 0.25f, .envelope = {0.0003f, 0.004f, 0, 0.004f}, .lowPassHz = 9000,
           .highPassHz = 2500});
}

// A light whoosh (noise under an opening filter) with a rising two-note blip on top.
void Swap(Synth& s, const char* low, const char* high) {
    const float len = s.seconds();
    s.Add({.wave = Waveform::Noise, .gate = len * 0.45f, .gain = 0.5f, .envelope = {len * 0.4f, len * 0.2f, 0.6f, len * 0.5f},
           .lowPassHz = 500, .lowPassToHz = 4000, .highPassHz = 250});
    struct Blip { const char* note; float at, gate, release; };
    for (const Blip& b : {Blip{low, 0.28f, 0.035f, 0.05f}, Blip{high, 0.5f, 0.05f, 0.08f}}) {
        const float f = NoteHz(b.note);
        const Envelope env{0.003f, 0.06f, 0.2f, b.release};
        s.Add({.wave = Waveform::Sine, .start = len * b.at, .gate = b.gate, .frequency = f, .gain = 0.35f, .envelope = env});
        s.Add({.wave = Waveform::Square, .start = len * b.at, .gate = b.gate, .frequency = f, .gain = 0.1f, .envelope = env,
               .softness = 0.7f, .lowPassHz = 5000});
    }
}

// A warm major arpeggio that settles into its chord.
void WordSolved(Synth& s) {
    const float len = s.seconds();
    const float step = len * 0.085f, release = len * 0.3f;
    const char* notes[] = {"C5", "E5", "G5", "C6"};
    for (int k = 0; k < 4; ++k) {
        const float start = step * static_cast<float>(k), f = NoteHz(notes[k]);
        const float gate = len * 0.95f - start - release;
        const Envelope env{0.004f, 0.35f, 0.25f, release};
        s.Add({.wave = Waveform::Triangle, .start = start, .gate = gate, .frequency = f, .gain = 0.3f, .envelope = env,
               .lowPassHz = 3200});
        s.Add({.wave = Waveform::Sine, .start = start, .gate = gate, .frequency = f, .gain = 0.3f, .envelope = env});
        s.Add({.wave = Waveform::Sine, .start = start, .gate = gate * 0.5f, .frequency = 2 * f, .gain = 0.05f,
               .envelope = {0.002f, 0.15f, 0, release * 0.5f}});
    }
    // The chord blooms softly under the last note, with a slow shimmer.
    for (const char* note : {"C4", "E4", "G4"}) {
        const float start = 3 * step;
        s.Add({.wave = Waveform::Sine, .start = start, .gate = len * 0.95f - start - release, .frequency = Transpose(NoteHz(note), 0.03f),
               .gain = 0.12f, .envelope = {0.06f, 0.4f, 0.5f, release}, .vibratoHz = 5, .vibratoSemitones = 0.05f});
    }
}

// A bright "ting" after a quick grace note, shimmering from a detuned twin and a fast tremolo.
void Coin(Synth& s, const char* note) {
    const float len = s.seconds();
    const float f = NoteHz(note);
    s.Add({.wave = Waveform::Sine, .gate = 0.02f, .frequency = Transpose(f, -5), .gain = 0.3f, .envelope = {0.001f, 0.02f, 0, 0.015f}});
    const float at = 0.028f;
    const Envelope ring{0.0015f, len * 0.45f, 0, len * 0.7f};
    s.Add({.wave = Waveform::Sine, .start = at, .gate = len * 0.1f, .frequency = f, .gain = 0.55f, .envelope = ring, .tremoloHz = 32,
           .tremoloDepth = 0.25f});
    s.Add({.wave = Waveform::Sine, .start = at, .gate = len * 0.1f, .frequency = f * 1.006f, .gain = 0.25f, .envelope = ring});
    s.Add({.wave = Waveform::Sine, .start = at, .gate = len * 0.05f, .frequency = 3 * f, .gain = 0.12f,
           .envelope = {0.001f, len * 0.2f, 0, len * 0.3f}});
    s.Add({.wave = Waveform::Noise, .start = at, .gate = 0.002f, .gain = 0.12f, .envelope = {0.0005f, 0.01f, 0, 0.01f},
           .lowPassHz = 12000, .highPassHz = 6000});
}

// A short fanfare: a rising run into a held chord with vibrato and a few sparkles.
void Win(Synth& s) {
    const float len = s.seconds();
    const float beat = len * 0.075f;
    auto brass = [&](const char* note, float start, float gate, float gain, float release, float vibrato) {
        const float f = NoteHz(note);
        const Envelope env{0.008f, 0.15f, 0.65f, release};
        s.Add({.wave = Waveform::Square, .start = start, .gate = gate, .frequency = f, .gain = gain * 0.5f, .envelope = env,
               .softness = 0.55f, .lowPassHz = 2800, .vibratoHz = 5.5f, .vibratoSemitones = vibrato});
        s.Add({.wave = Waveform::Triangle, .start = start, .gate = gate, .frequency = f, .gain = gain * 0.5f, .envelope = env,
               .vibratoHz = 5.5f, .vibratoSemitones = vibrato});
    };
    const char* run[] = {"G4", "C5", "E5", "G5"};
    for (int k = 0; k < 4; ++k) brass(run[k], beat * static_cast<float>(k), beat * 0.8f, 0.5f, 0.06f, 0);
    const float held = beat * 4.2f, release = len * 0.2f;
    const float gate = len * 0.97f - held - release;
    brass("C6", held, gate, 0.55f, release, 0.15f);
    brass("E5", held, gate, 0.28f, release, 0.1f);
    brass("G5", held, gate, 0.28f, release, 0.1f);
    s.Add({.wave = Waveform::Triangle, .start = held, .gate = gate, .frequency = NoteHz("C4"), .gain = 0.3f,
           .envelope = {0.01f, 0.3f, 0.5f, release}, .lowPassHz = 1200});
    const char* sparkles[] = {"C7", "E7", "G7"};
    for (int k = 0; k < 3; ++k)
        s.Add({.wave = Waveform::Sine, .start = held + 0.08f + 0.06f * static_cast<float>(k), .gate = 0.005f, .frequency = NoteHz(sparkles[k]),
               .gain = 0.1f, .envelope = {0.001f, 0.12f, 0, 0.1f}});
}

// A room finished: a drum roll swells under the last part's unlock sparkle, which it lets ring out
// first, then a brass call (three quick pickups and a leap up a fourth) lands on a held major
// chord whose top climbs to the octave, under a soft cymbal wash. The call sits in the middle
// register and comes as the sparkle fades, so the two never peak together.
void RoomComplete(Synth& s) {
    const float len = s.seconds();
    auto brass = [&](const char* note, float start, float gate, float gain, float release) {
        const float f = NoteHz(note);
        const Envelope env{0.012f, 0.12f, 0.7f, release};
        s.Add({.wave = Waveform::Square, .start = start, .gate = gate, .frequency = f, .gain = gain * 0.45f, .envelope = env,
               .softness = 0.6f, .lowPassHz = 2400, .vibratoHz = 5, .vibratoSemitones = 0.08f});
        s.Add({.wave = Waveform::Triangle, .start = start, .gate = gate, .frequency = f, .gain = gain * 0.55f, .envelope = env});
    };
    auto drum = [&](float start, float gain) {
        s.Add({.wave = Waveform::Sine, .start = start, .gate = 0.01f, .frequency = 130, .glideTo = 70, .glideSeconds = 0.18f,
               .gain = gain, .envelope = {0.002f, 0.2f, 0, 0.15f}});
        s.Add({.wave = Waveform::Noise, .start = start, .gate = 0.004f, .gain = gain * 0.25f, .envelope = {0.001f, 0.03f, 0, 0.03f},
               .lowPassHz = 1800});
    };
    const float roll = 0.42f;
    for (float t = 0; t < roll; t += 0.03f) {
        const float swell = 0.04f + 0.2f * t / roll;
        s.Add({.wave = Waveform::Noise, .start = t, .gate = 0.003f, .gain = swell, .envelope = {0.001f, 0.025f, 0, 0.02f},
               .lowPassHz = 3500, .highPassHz = 400});
        s.Add({.wave = Waveform::Sine, .start = t, .gate = 0.01f, .frequency = 95, .gain = swell * 0.8f, .envelope = {0.002f, 0.04f, 0, 0.03f}});
    }
    const float beat = 0.11f;
    for (int k = 0; k < 3; ++k) {
        const float at = roll + beat * static_cast<float>(k);
        brass("G4", at, beat * 0.6f, 0.45f, 0.04f);
        drum(at, 0.25f);
    }
    const float held = roll + beat * 3, release = len * 0.22f;
    const float gate = len * 0.96f - held - release;
    drum(held, 0.55f);
    brass("C5", held, gate, 0.5f, release);
    brass("E4", held, gate, 0.3f, release);
    brass("G4", held + 0.02f, gate, 0.3f, release);
    // The top line climbs E5, G5, C6 over the held chord.
    const char* climb[] = {"E5", "G5", "C6"};
    for (int k = 0; k < 3; ++k) {
        const float at = held + 0.18f + 0.16f * static_cast<float>(k);
        brass(climb[k], at, k == 2 ? len * 0.96f - at - release : 0.12f, k == 2 ? 0.42f : 0.32f, k == 2 ? release : 0.05f);
    }
    s.Add({.wave = Waveform::Triangle, .start = held, .gate = gate, .frequency = NoteHz("C3"), .gain = 0.35f,
           .envelope = {0.01f, 0.3f, 0.6f, release}, .lowPassHz = 900});
    s.Add({.wave = Waveform::Noise, .start = held, .gate = 0.05f, .gain = 0.12f, .envelope = {0.003f, 0.5f, 0.1f, 0.6f},
           .lowPassHz = 12000, .highPassHz = 5000});
}

// A gentle descending minor phrase whose last note sinks a little.
void Lose(Synth& s) {
    const float len = s.seconds();
    const float step = len * 0.16f;
    auto voice = [&](const char* note, float start, float gate, float release, float sink) {
        const float f = NoteHz(note);
        const Envelope env{0.02f, 0.25f, 0.55f, release};
        const float glideTo = sink != 0 ? Transpose(f, sink) : 0.0f;
        s.Add({.wave = Waveform::Triangle, .start = start, .gate = gate, .frequency = f, .glideTo = glideTo, .glideSeconds = gate + release,
               .gain = 0.45f, .envelope = env, .lowPassHz = 1600, .vibratoHz = 4.5f, .vibratoSemitones = sink != 0 ? 0.12f : 0.0f});
        s.Add({.wave = Waveform::Sine, .start = start, .gate = gate, .frequency = f, .glideTo = glideTo, .glideSeconds = gate + release,
               .gain = 0.35f, .envelope = env});
    };
    const char* phrase[] = {"G4", "Eb4", "D4"};
    for (int k = 0; k < 3; ++k) voice(phrase[k], step * static_cast<float>(k), step * 0.85f, 0.12f, 0);
    const float start = 3 * step, release = len * 0.25f;
    voice("C4", start, len * 0.96f - start - release, release, -0.7f);
}

// A sparkle rising: quick pings up a pentatonic scale over a gliding tone and a breath of air.
void Unlock(Synth& s) {
    const float len = s.seconds();
    const float spacing = len * 0.06f;
    const char* scale[] = {"C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7"};
    for (int k = 0; k < 8; ++k) {
        const float start = spacing * static_cast<float>(k), f = NoteHz(scale[k]);
        const float gain = 0.3f * (0.7f + 0.3f * static_cast<float>(k) / 7);
        const Envelope env{0.001f, len * 0.18f, 0, len * 0.2f};
        s.Add({.wave = Waveform::Sine, .start = start, .gate = 0.01f, .frequency = f, .gain = gain, .envelope = env});
        s.Add({.wave = Waveform::Sine, .start = start, .gate = 0.01f, .frequency = 2 * f, .gain = gain * 0.25f, .envelope = env});
    }
    s.Add({.wave = Waveform::Sine, .gate = len * 0.4f, .frequency = NoteHz("C5"), .glideTo = NoteHz("C6"), .glideSeconds = len * 0.5f,
           .gain = 0.18f, .envelope = {len * 0.15f, len * 0.3f, 0.3f, len * 0.3f}, .vibratoHz = 6, .vibratoSemitones = 0.1f});
    s.Add({.wave = Waveform::Noise, .gate = len * 0.35f, .gain = 0.1f, .envelope = {len * 0.3f, len * 0.2f, 0.2f, len * 0.35f},
           .lowPassHz = 11000, .highPassHz = 5000});
    s.Add({.wave = Waveform::Sine, .start = spacing * 8.5f, .gate = 0.01f, .frequency = NoteHz("E7"), .gain = 0.2f,
           .envelope = {0.001f, len * 0.3f, 0, len * 0.3f}});
}

// A button press: a soft wooden tock whose pitch drops as it dies, with a tiny tick on top.
void Click(Synth& s) {
    const float len = s.seconds();
    s.Add({.wave = Waveform::Sine, .gate = 0.004f, .frequency = 1400, .glideTo = 620, .glideSeconds = 0.02f, .gain = 0.6f,
           .envelope = {0.0008f, 0.02f, 0, std::min(0.03f, len * 0.5f)}});
    s.Add({.wave = Waveform::Triangle, .gate = 0.003f, .frequency = 2600, .gain = 0.15f, .envelope = {0.0005f, 0.008f, 0, 0.01f},
           .lowPassHz = 7000});
    s.Add({.wave = Waveform::Noise, .gate = 0.001f, .gain = 0.2f, .envelope = {0.0002f, 0.003f, 0, 0.003f}, .lowPassHz = 10000,
           .highPassHz = 3000});
}

// A switch flipped: the click of the toggle and two quick notes, up a fifth when it turns on,
// down a fifth and a little darker when it turns off, so the two are told apart without looking.
void Switch(Synth& s, const char* first, const char* second, float brightness) {
    const float len = s.seconds();
    s.Add({.wave = Waveform::Noise, .gate = 0.001f, .gain = 0.25f, .envelope = {0.0003f, 0.004f, 0, 0.004f}, .lowPassHz = 9000,
           .highPassHz = 2000});
    const float at[] = {0.004f, len * 0.3f};
    const char* notes[] = {first, second};
    for (int k = 0; k < 2; ++k) {
        const float f = NoteHz(notes[k]);
        const float rest = len - at[k];
        const Envelope env{0.002f, rest * 0.4f, 0.1f, rest * 0.45f};
        s.Add({.wave = Waveform::Triangle, .start = at[k], .gate = rest * 0.3f, .frequency = f, .gain = 0.45f, .envelope = env,
               .lowPassHz = brightness});
        s.Add({.wave = Waveform::Sine, .start = at[k], .gate = rest * 0.3f, .frequency = f, .gain = 0.3f, .envelope = env});
    }
}

// The calm background music: a loop of sections, eight chords each, under a soft melody. Each
// section plays its chords in its own way (a second tune and a rippling arpeggio, a bridge on other
// chords with long notes, the first tune over a walking bass and bells), so the music goes minutes
// before it repeats. Every note wraps round the loop point, so the end flows into the start exactly
// as one chord flows into the next.
struct MusicNote { float beat; const char* name; float beats; };
struct MusicBar {
    const char* bass;
    const char* pad[4];
    std::vector<MusicNote> melody;
};
struct MusicSection {
    std::vector<MusicBar> bars;  // eight
    std::vector<float> bassBeats;  // where the bass plucks in a bar of eight beats
    float padAttack;               // share of a bar the pad takes to swell
    bool arpeggio;                 // the pad's notes rippled in eighths on top
    bool bells;                    // high chimes on the chord's top note
    float padGain = 1;             // of the pad's usual level
    float melodyOctaves = 0;       // the tune moved up this many octaves, lighter
};

const std::vector<MusicSection>& MusicSections() {
    // The home chords: C, Am, F, G, Em, Am, Dm, G.
    const MusicBar home[] = {
        {"C3", {"G3", "B3", "C4", "E4"}, {}}, {"A2", {"G3", "A3", "C4", "E4"}, {}}, {"F2", {"F3", "A3", "C4", "E4"}, {}},
        {"G2", {"G3", "B3", "D4", "E4"}, {}}, {"E2", {"E3", "G3", "B3", "D4"}, {}}, {"A2", {"G3", "A3", "C4", "E4"}, {}},
        {"D3", {"F3", "A3", "C4", "D4"}, {}}, {"G2", {"F3", "G3", "B3", "D4"}, {}},
    };
    const std::vector<std::vector<MusicNote>> firstTune = {
        {{0, "E5", 3}, {3, "D5", 1}, {4, "C5", 2}, {6, "G4", 2}}, {{0, "A4", 2}, {2, "C5", 2}, {4, "E5", 3}, {7, "D5", 1}},
        {{0, "C5", 3}, {3, "A4", 1}, {4, "C5", 2}, {6, "D5", 2}}, {{0, "D5", 2}, {2, "B4", 2}, {4, "G4", 4}},
        {{0, "G5", 3}, {3, "E5", 1}, {4, "D5", 2}, {6, "B4", 2}}, {{0, "C5", 2}, {2, "E5", 2}, {4, "A5", 3}, {7, "G5", 1}},
        {{0, "F5", 2}, {2, "E5", 2}, {4, "D5", 2}, {6, "C5", 2}}, {{0, "D5", 3}, {3, "B4", 1}, {4, "D5", 4}},
    };
    const std::vector<std::vector<MusicNote>> secondTune = {
        {{0, "G5", 2}, {2, "E5", 2}, {4, "D5", 2}, {6, "E5", 2}}, {{0, "C5", 3}, {3, "B4", 1}, {4, "A4", 4}},
        {{0, "A4", 2}, {2, "C5", 2}, {4, "F5", 3}, {7, "E5", 1}}, {{0, "D5", 3}, {3, "E5", 1}, {4, "D5", 2}, {6, "B4", 2}},
        {{0, "B4", 2}, {2, "E5", 2}, {4, "G5", 2}, {6, "E5", 2}}, {{0, "A5", 3}, {3, "G5", 1}, {4, "E5", 4}},
        {{0, "D5", 2}, {2, "F5", 2}, {4, "A5", 2}, {6, "F5", 2}}, {{0, "G5", 3}, {3, "F5", 1}, {4, "D5", 4}},
    };
    auto withTune = [&](const std::vector<std::vector<MusicNote>>& tune) {
        std::vector<MusicBar> bars(std::begin(home), std::end(home));
        for (std::size_t b = 0; b < bars.size(); ++b) bars[b].melody = tune[b];
        return bars;
    };
    // The bridge leaves home for F, G, Em, Am, Dm, Em, F, G, in long notes.
    const std::vector<MusicBar> bridge = {
        {"F2", {"F3", "A3", "C4", "E4"}, {{0, "A4", 6}, {6, "C5", 2}}},
        {"G2", {"G3", "B3", "D4", "E4"}, {{0, "B4", 4}, {4, "D5", 4}}},
        {"E2", {"E3", "G3", "B3", "D4"}, {{0, "E5", 6}, {6, "D5", 2}}},
        {"A2", {"G3", "A3", "C4", "E4"}, {{0, "C5", 8}}},
        {"D3", {"F3", "A3", "C4", "D4"}, {{0, "F5", 4}, {4, "E5", 2}, {6, "D5", 2}}},
        {"E2", {"E3", "G3", "B3", "D4"}, {{0, "B4", 4}, {4, "G4", 4}}},
        {"F2", {"F3", "A3", "C4", "E4"}, {{0, "A4", 4}, {4, "C5", 4}}},
        {"G2", {"F3", "G3", "B3", "D4"}, {{0, "D5", 4}, {4, "B4", 2}, {6, "G4", 2}}},
    };
    static const std::vector<MusicSection> sections = {
        {withTune(firstTune), {0, 4}, 0.18f, false, false},
        // A second tune, the chords rippling under it more than they hold.
        {withTune(secondTune), {0, 4}, 0.18f, true, false, 0.6f},
        {bridge, {0}, 0.35f, false, true},
        // The first tune again, up high and light like a music box, over a thinner pad.
        {withTune(firstTune), {0, 2, 4, 6}, 0.18f, false, true, 0.55f, 1},
    };
    return sections;
}

std::vector<float> Music(float seconds, int sampleRate) {
    Synth s(seconds, sampleRate, 17);
    s.SetWrapAround(true);
    const auto& sections = MusicSections();
    // A short recording plays the first section only; the shipped length plays them all.
    const std::size_t count = std::clamp<std::size_t>(static_cast<std::size_t>(std::lround(seconds / 32)), 1, sections.size());
    const float sectionLength = s.seconds() / static_cast<float>(count), bar = sectionLength / 8, beat = bar / 8;
    for (std::size_t k = 0; k < count; ++k) {
        const MusicSection& section = sections[k];
        for (int b = 0; b < 8; ++b) {
            const float t0 = sectionLength * static_cast<float>(k) + bar * static_cast<float>(b);
            const MusicBar& chord = section.bars[static_cast<std::size_t>(b)];
            // Two slightly detuned sines per pad note: a slow chorus, warm and never buzzy.
            const Envelope pad{bar * section.padAttack, bar * 0.5f, 0.75f, bar * 0.3f};
            for (const char* note : chord.pad)
                for (float cents : {-4.0f, 4.0f})
                    s.Add({.wave = Waveform::Sine, .start = t0, .gate = bar * 0.95f, .frequency = Transpose(NoteHz(note), cents / 100),
                           .gain = 0.09f * section.padGain, .envelope = pad});
            // The bass rings on until its next pluck.
            const std::vector<float>& plucks = section.bassBeats;
            for (std::size_t i = 0; i < plucks.size(); ++i) {
                const float at = plucks[i], next = i + 1 < plucks.size() ? plucks[i + 1] : 8.0f;
                const float held = beat * (next - at) * 0.875f;
                // A walking bass goes up to the fifth on its off-beats.
                const float f = section.bassBeats.size() > 2 && i % 2 == 1 ? NoteHz(chord.bass) * 1.5f : NoteHz(chord.bass);
                const Envelope pluck{0.02f, beat * 2.4f, 0.35f, beat * 0.8f};
                s.Add({.wave = Waveform::Triangle, .start = t0 + beat * at, .gate = held, .frequency = f, .gain = 0.14f,
                       .envelope = pluck, .lowPassHz = 700});
                s.Add({.wave = Waveform::Sine, .start = t0 + beat * at, .gate = held, .frequency = f, .gain = 0.1f, .envelope = pluck});
            }
            if (section.arpeggio)
                for (int e = 0; e < 8; ++e) {
                    // Up the chord and back, an octave over the pad.
                    const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
                    const float f = 2 * NoteHz(chord.pad[order[e]]);
                    s.Add({.wave = Waveform::Triangle, .start = t0 + beat * static_cast<float>(e), .gate = beat * 0.5f, .frequency = f,
                           .gain = 0.035f, .envelope = {0.01f, beat * 0.6f, 0.2f, beat * 0.6f}, .lowPassHz = 3000});
                }
            if (section.bells)
                for (float at : {2.0f, 6.0f}) {
                    const float f = 4 * NoteHz(chord.pad[3]);
                    s.Add({.wave = Waveform::Sine, .start = t0 + beat * at, .gate = 0.02f, .frequency = f, .gain = 0.03f,
                           .envelope = {0.01f, beat * 1.5f, 0, beat * 1.5f}});
                }
            const float lift = std::exp2(section.melodyOctaves), light = 1 / (1 + section.melodyOctaves);
            for (const MusicNote& n : chord.melody) {
                const float f = NoteHz(n.name) * lift, start = t0 + beat * n.beat, held = beat * n.beats;
                const Envelope env{0.015f, held * 0.8f, 0.25f, 0.35f};
                s.Add({.wave = Waveform::Sine, .start = start, .gate = held * 0.9f, .frequency = f, .gain = 0.16f * light, .envelope = env,
                       .vibratoHz = 5, .vibratoSemitones = 0.06f});
                s.Add({.wave = Waveform::Sine, .start = start, .gate = held * 0.9f, .frequency = 2 * f, .gain = 0.03f * light, .envelope = env});
                s.Add({.wave = Waveform::Triangle, .start = start, .gate = held * 0.9f, .frequency = f, .gain = 0.05f * light, .envelope = env,
                       .lowPassHz = 2500});
            }
        }
    }
    s.LowPass(6000);
    s.RemoveDcOffset();
    s.Normalise(0.8f);
    // Rotating a loop keeps it seamless; starting at a zero crossing keeps its first play click-free.
    s.StartAtZeroCrossing(0.05f);
    return s.Take();
}

// What a recording with no recipe plays: audible, short and inoffensive.
void Blip(Synth& s) {
    const float len = s.seconds();
    s.Add({.wave = Waveform::Sine, .gate = std::min(0.04f, len * 0.3f), .frequency = NoteHz("E5"), .gain = 0.5f,
           .envelope = {0.004f, 0.06f, 0, std::min(0.06f, len * 0.5f)}});
}

using Recipe = std::function<void(Synth&)>;

const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes = {
        {"shuffle_a", [](Synth& s) { Shuffle(s, 11, 5000); }},
        {"shuffle_b", [](Synth& s) { Shuffle(s, 14, 4000); }},
        {"pick_a", [](Synth& s) { Pick(s, "E6"); }},
        {"pick_b", [](Synth& s) { Pick(s, "G6"); }},
        {"swap_a", [](Synth& s) { Swap(s, "C6", "G6"); }},
        {"swap_b", [](Synth& s) { Swap(s, "D6", "A6"); }},
        {"word_solved", WordSolved},
        {"coin_arrive_a", [](Synth& s) { Coin(s, "A6"); }},
        {"coin_arrive_b", [](Synth& s) { Coin(s, "C7"); }},
        {"win", Win},
        {"lose", Lose},
        {"unlock", Unlock},
        {"room_complete", RoomComplete},
        {"button_click", Click},
        {"switch_on", [](Synth& s) { Switch(s, "G5", "D6", 6000); }},
        {"switch_off", [](Synth& s) { Switch(s, "D6", "G5", 2500); }},
    };
    return recipes;
}

// Effects peak at different loudness: the small ones (pick, coin) sit under the big moments.
float PeakFor(const std::string& name) {
    if (name.starts_with("pick") || name.starts_with("swap")) return 0.7f;
    if (name.starts_with("shuffle") || name.starts_with("coin")) return 0.75f;
    if (name == "win") return 0.85f;
    if (name == "lose") return 0.7f;
    if (name == "button_click") return 0.55f;
    if (name.starts_with("switch")) return 0.6f;
    return 0.8f;
}

// Each recording has its own noise seed, the same on every start and with every standard library
// (FNV-1a of the name), so a sound never changes between runs or platforms.
uint32_t NoiseSeed(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h | 1u;
}

}  // namespace

std::vector<float> SynthesiseSound(const std::string& name, float seconds, int sampleRate) {
    if (name == "music_loop") return Music(seconds, sampleRate);
    Synth s(seconds, sampleRate, NoiseSeed(name));
    const auto& recipes = Recipes();
    if (auto it = recipes.find(name); it != recipes.end()) {
        it->second(s);
        return Finish(s, PeakFor(name));
    }
    engine::Log::Warning("no sound recipe for the recording '" + name + "'; it plays a neutral blip");
    Blip(s);
    return Finish(s, 0.5f);
}

void SynthesiseSounds(GameAssets& assets) {
    for (auto& [name, clip] : assets.clips()) {
        clip->sampleRate = kSoundSampleRate;
        clip->samples = SynthesiseSound(name, clip->length);
    }
}

}  // namespace game
