#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Per-sample coefficient of a one-pole filter with this cutoff.
float OnePole(float cutoffHz, float sampleRate) {
    return 1 - std::exp(-kTwoPi * std::max(cutoffHz, 1.0f) / sampleRate);
}

}  // namespace

float Envelope::Level(float t, float gate) const {
    if (t < 0) return 0;
    auto held = [this](float x) {
        if (attack > 0 && x < attack) return x / attack;
        if (decay <= 0) return sustain;
        // Falls most of the way (to 1 %) toward the sustain level in `decay` seconds.
        return sustain + (1 - sustain) * std::exp(-4.6f * (x - std::max(attack, 0.0f)) / decay);
    };
    if (t < gate) return held(t);
    const float r = t - gate;
    if (release <= 0 || r >= release) return 0;
    // A squared ramp: gentle at the end, where a straight line would still be audible as a stop.
    const float x = 1 - r / release;
    return held(std::max(gate, 0.0f)) * x * x;
}

float Oscillator(Waveform wave, float phase, float softness) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Triangle: {
            float p = phase + 0.25f;
            p -= std::floor(p);
            return 1 - 4 * std::fabs(p - 0.5f);
        }
        case Waveform::Square: {
            // A saturated sine: rounded edges keep the harsh upper harmonics (and aliasing) down.
            const float s = 1 - std::clamp(softness, 0.0f, 1.0f);
            const float k = 1 + 40 * s * s;
            return std::tanh(k * std::sin(kTwoPi * phase)) / std::tanh(k);
        }
        case Waveform::Noise:
            return 0;
    }
    return 0;
}

float NoteFrequency(int midiNote) { return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f); }

int MidiNote(std::string_view name) {
    static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int pitchClass = kPitchClass[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++pitchClass;
        ++i;
    } else if (name[i] == 'b') {
        --pitchClass;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
    const int octave = negative ? -(name[i] - '0') : name[i] - '0';
    const int note = 12 * (octave + 1) + pitchClass;
    return note >= 0 && note <= 127 ? note : -1;
}

float NoteHz(std::string_view name) {
    const int note = MidiNote(name);
    return note < 0 ? 0.0f : NoteFrequency(note);
}

float Transpose(float frequency, float semitones) { return frequency * std::exp2(semitones / 12.0f); }

Synth::Synth(float seconds, int sampleRate, uint32_t noiseSeed)
    : sampleRate_(std::max(sampleRate, 1)), noise_(noiseSeed == 0 ? 0x9e3779b9u : noiseSeed) {
    const double count = std::round(static_cast<double>(seconds) * sampleRate_);
    samples_.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 0.0f);
}

float Synth::Random() {
    // xorshift32: tiny, and the same sequence on every standard library.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_ >> 8) / 16777216.0f;
}

float Synth::NextNoise() { return 2 * Random() - 1; }

void Synth::Accumulate(std::ptrdiff_t index, float value) {
    const auto n = static_cast<std::ptrdiff_t>(samples_.size());
    if (n == 0) return;
    if (wrap_) {
        index %= n;
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[static_cast<std::size_t>(index)] += value;
}

void Synth::Add(const Tone& tone) {
    const auto rate = static_cast<float>(sampleRate_);
    const auto first = static_cast<std::ptrdiff_t>(std::lround(tone.start * rate));
    const auto count = static_cast<std::ptrdiff_t>(std::ceil(tone.Length() * rate));
    if (count <= 0 || samples_.empty()) return;

    const bool glide = tone.glideTo > 0 && tone.frequency > 0 && tone.glideSeconds > 0;
    const float glideLog = glide ? std::log(tone.glideTo / tone.frequency) : 0.0f;
    const bool vibrato = tone.vibratoSemitones != 0 && tone.vibratoHz > 0;
    const bool tremolo = tone.tremoloDepth > 0 && tone.tremoloHz > 0;
    const bool sweep = tone.lowPassHz > 0 && tone.lowPassToHz > 0;
    const float sweepLog = sweep ? std::log(tone.lowPassToHz / tone.lowPassHz) : 0.0f;
    float lowPass = tone.lowPassHz > 0 ? OnePole(tone.lowPassHz, rate) : 0.0f;
    const float highPass = tone.highPassHz > 0 ? OnePole(tone.highPassHz, rate) : 0.0f;

    // Level, pitch, tremolo and sweep move slowly: they are worked out once per short block (a third
    // of a millisecond) and the level is interpolated in between. That keeps a 30-second loop of
    // a hundred notes quick to render; per-sample work is only the waveform and the filters.
    constexpr std::ptrdiff_t kBlock = 16;
    const auto size = static_cast<std::ptrdiff_t>(samples_.size());
    auto levelAt = [&](std::ptrdiff_t i) {
        const float t = static_cast<float>(i) / rate;
        float level = tone.envelope.Level(t, tone.gate);
        if (tremolo) level *= 1 - tone.tremoloDepth * 0.5f * (1 - std::cos(kTwoPi * tone.tremoloHz * t));
        return level;
    };

    double phase = 0;
    // A sine is a rotating unit vector: two multiply-adds per sample instead of a sin() call.
    double re = 1, im = 0;
    float low1 = 0, low2 = 0, high = 0;
    float levelFrom = levelAt(0);
    for (std::ptrdiff_t block = 0; block < count; block += kBlock) {
        const std::ptrdiff_t n = std::min(kBlock, count - block);
        const float levelTo = levelAt(block + n);
        // The last samples of the rounded-up length come after the release has ended.
        if (levelFrom == 0 && levelTo == 0 && static_cast<float>(block) / rate >= tone.gate) break;
        const float middle = (static_cast<float>(block) + 0.5f * static_cast<float>(n)) / rate;
        float frequency = tone.frequency;
        if (glide) frequency *= std::exp(glideLog * std::min(middle / tone.glideSeconds, 1.0f));
        if (vibrato) frequency *= std::exp2(tone.vibratoSemitones * std::sin(kTwoPi * tone.vibratoHz * middle) / 12.0f);
        if (sweep) lowPass = OnePole(tone.lowPassHz * std::exp(sweepLog * middle / tone.Length()), rate);
        const double step = static_cast<double>(frequency) / rate;
        // The turn per sample from the float sine and cosine of its half (1 - 2 sin^2 keeps the
        // cosine's small distance from 1 to float precision): the page's module carries no double
        // sine, whose argument reduction alone is about 2 KB gzipped.
        const float half = std::numbers::pi_v<float> * static_cast<float>(step);
        const double halfSin = std::sin(half), halfCos = std::cos(half);
        const double stepRe = 1 - 2 * halfSin * halfSin, stepIm = 2 * halfSin * halfCos;
        const float levelStep = (levelTo - levelFrom) / static_cast<float>(n);

        std::ptrdiff_t index = first + block;
        if (wrap_) index = ((index % size) + size) % size;
        for (std::ptrdiff_t j = 0; j < n; ++j, ++index) {
            if (wrap_ && index == size) index = 0;
            float x;
            if (tone.wave == Waveform::Sine) {
                x = static_cast<float>(im);
                const double r = re * stepRe - im * stepIm;
                im = im * stepRe + re * stepIm;
                re = r;
            } else if (tone.wave == Waveform::Noise) {
                x = NextNoise();
            } else {
                x = Oscillator(tone.wave, static_cast<float>(phase), tone.softness);
                phase += step;
                phase -= std::floor(phase);
            }
            if (highPass > 0) {
                high += highPass * (x - high);
                x -= high;
            }
            if (lowPass > 0) {
                low1 += lowPass * (x - low1);
                low2 += lowPass * (low1 - low2);
                x = low2;
            }
            // The level multiplies after the filters, so the note still begins and ends at 0.
            if (index >= 0 && index < size)
                samples_[static_cast<std::size_t>(index)] += tone.gain * (levelFrom + levelStep * static_cast<float>(j)) * x;
        }
        // Keep the rotating vector on the unit circle; rounding would otherwise drift its length.
        const double length = std::sqrt(re * re + im * im);
        re /= length;
        im /= length;
        levelFrom = levelTo;
    }
}

void Synth::Mix(const std::vector<float>& other, float gain, float atSeconds) {
    const auto first = static_cast<std::ptrdiff_t>(std::lround(atSeconds * static_cast<float>(sampleRate_)));
    for (std::size_t i = 0; i < other.size(); ++i) Accumulate(first + static_cast<std::ptrdiff_t>(i), gain * other[i]);
}

void Synth::LowPass(float cutoffHz) {
    if (samples_.empty()) return;
    const float a = OnePole(cutoffHz, static_cast<float>(sampleRate_));
    float low1 = 0, low2 = 0;
    if (wrap_) {
        // Settle the filter on the end of the buffer first, so the start continues from it.
        for (float x : samples_) {
            low1 += a * (x - low1);
            low2 += a * (low1 - low2);
        }
    }
    for (float& x : samples_) {
        low1 += a * (x - low1);
        low2 += a * (low1 - low2);
        x = low2;
    }
}

void Synth::RemoveDcOffset() {
    if (samples_.empty()) return;
    double sum = 0;
    for (float x : samples_) sum += x;
    const auto mean = static_cast<float>(sum / static_cast<double>(samples_.size()));
    for (float& x : samples_) x -= mean;
}

void Synth::FadeEdges(float inSeconds, float outSeconds) {
    const std::size_t n = samples_.size();
    if (n == 0) return;
    auto length = [&](float seconds) {
        const long wanted = std::lround(std::max(seconds, 0.0f) * static_cast<float>(sampleRate_));
        return std::min(static_cast<std::size_t>(wanted), n / 2);
    };
    const float pi = std::numbers::pi_v<float>;
    const std::size_t in = length(inSeconds), out = length(outSeconds);
    for (std::size_t i = 0; i < in; ++i)
        samples_[i] *= 0.5f * (1 - std::cos(pi * static_cast<float>(i) / static_cast<float>(in)));
    for (std::size_t j = 0; j < out; ++j)
        samples_[n - 1 - j] *= 0.5f * (1 - std::cos(pi * static_cast<float>(j) / static_cast<float>(out)));
}

float Synth::Peak() const {
    float peak = 0;
    for (float x : samples_) peak = std::max(peak, std::fabs(x));
    return peak;
}

void Synth::Normalise(float peak) {
    const float current = Peak();
    if (current <= 0) return;
    const float scale = peak / current;
    for (float& x : samples_) x *= scale;
}

void Synth::SoftLimit(float ceiling) {
    if (ceiling <= 0) return;
    const float knee = 0.6f * ceiling;
    const float room = ceiling - knee;
    for (float& x : samples_) {
        const float m = std::fabs(x);
        if (m <= knee) continue;
        // Slope 1 at the knee, flattening toward the ceiling: no corner to hear.
        x = std::copysign(std::min(knee + room * std::tanh((m - knee) / room), std::nextafter(ceiling, 0.0f)), x);
    }
}

std::size_t Synth::StartAtZeroCrossing(float searchSeconds) {
    const std::size_t n = samples_.size();
    if (n < 2) return 0;
    const auto span = std::min(n, static_cast<std::size_t>(std::max(searchSeconds, 0.0f) * static_cast<float>(sampleRate_)) + 1);
    std::size_t best = n;
    float bestScore = 0;
    for (std::size_t i = 0; i < span; ++i) {
        const float before = samples_[(i + n - 1) % n], at = samples_[i];
        if (!(before <= 0 && at > 0)) continue;
        const float score = std::fabs(before) + std::fabs(at);
        if (best == n || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best == n || best == 0) return 0;
    std::rotate(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(best), samples_.end());
    return best;
}

}  // namespace engine
