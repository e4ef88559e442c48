// A small synthesiser that renders mono sample buffers from notes: oscillators, envelopes, pitch
// glides, filters, mixing and the finishing steps (fades, DC removal, limiting) that every sound needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Waveform { Sine, Triangle, Square, Noise };

// Attack, decay and release in seconds; sustain is the level held after the decay. A note is held
// for its gate time and then released from whatever level it has reached.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.05f;

    // Level at `t` seconds after the note starts, for a note held `gate` seconds; 0 before the
    // start and once the release is over.
    float Level(float t, float gate) const;
};

// One note of a waveform. Frequencies glide exponentially; the low-pass cutoff moves from
// lowPassHz to lowPassToHz over the whole note (gate and release), which is what sweeps sound like.
struct Tone {
    Waveform wave = Waveform::Sine;
    float start = 0;       // seconds into the buffer
    float gate = 0.1f;     // seconds held before the release
    float frequency = 440;
    float glideTo = 0;     // Hz reached after glideSeconds; 0 keeps the frequency
    float glideSeconds = 0;
    float gain = 0.5f;
    Envelope envelope;
    float softness = 0.3f;   // square only: 0 hard edges, 1 nearly a sine
    float lowPassHz = 0;     // 0: no low-pass
    float lowPassToHz = 0;   // 0: the cutoff stays put
    float highPassHz = 0;    // 0: no high-pass
    float vibratoHz = 0;
    float vibratoSemitones = 0;
    float tremoloHz = 0;
    float tremoloDepth = 0;  // 0..1 of the level

    // Seconds from the start until the note is silent.
    float Length() const { return gate + envelope.release; }
};

// One cycle of a periodic waveform at `phase` in [0, 1): starts at 0 and rises, peaks at ±1.
// Noise is not periodic and gives 0 here; the synth draws it from its own generator.
float Oscillator(Waveform wave, float phase, float softness = 0.3f);

// Equal temperament around A4 = 440 Hz (MIDI note 69).
float NoteFrequency(int midiNote);
// "C4", "F#5", "Bb3" (octave -1..9) to a MIDI note; -1 when the name is not a note.
int MidiNote(std::string_view name);
// The frequency of a note name; 0 when the name is not a note.
float NoteHz(std::string_view name);
float Transpose(float frequency, float semitones);

// A buffer being built: notes and other buffers are mixed in, then the whole is finished.
class Synth {
public:
    // A buffer of exactly round(seconds * sampleRate) samples (none for a length of 0 or less).
    // The noise generator is seeded so a sound renders the same every time.
    explicit Synth(float seconds, int sampleRate = 44100, uint32_t noiseSeed = 1);

    int sampleRate() const { return sampleRate_; }
    float seconds() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float> Take() { return std::move(samples_); }

    // On a looping buffer, whatever runs past the end carries on from the start, so the loop point
    // is as smooth as any other moment. Off by default: the excess is dropped.
    void SetWrapAround(bool wrap) { wrap_ = wrap; }
    // A uniform draw in [0, 1) from the synth's generator, for recipes that scatter notes.
    float Random();

    void Add(const Tone& tone);
    // Mixes another buffer in at `atSeconds`, scaled by `gain` (wrapping like notes do).
    void Mix(const std::vector<float>& other, float gain = 1, float atSeconds = 0);

    // Two-pole low-pass over the whole buffer (circular on a wrapping buffer).
    void LowPass(float cutoffHz);
    void RemoveDcOffset();
    // Raised-cosine fades so the first and last samples are exactly 0.
    void FadeEdges(float inSeconds, float outSeconds);
    // Scales so the largest magnitude is `peak` (a silent buffer stays silent).
    void Normalise(float peak);
    // Leaves quiet samples as they are and bends loud ones smoothly toward `ceiling`, never past it.
    void SoftLimit(float ceiling);
    // For loops: rotates the buffer to the rising zero crossing within the first `searchSeconds`
    // whose neighbours are closest to 0, so a first play starts without a click. The circular
    // sequence of samples is unchanged. Returns the samples rotated by (0 when none was found).
    std::size_t StartAtZeroCrossing(float searchSeconds);
    float Peak() const;

private:
    void Accumulate(std::ptrdiff_t index, float value);
    float NextNoise();

    int sampleRate_;
    bool wrap_ = false;
    uint32_t noise_;
    std::vector<float> samples_;
};

}  // namespace engine
