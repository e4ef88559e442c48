/*
 * Mixes voices into one limited signal, and resamples recordings to another rate or pitch. A voice
 * gets its samples from Start; each Render then clears the block, adds every playing voice or the
 * fade of a paused one, and runs the sum through the limiter. The limiter's state and the voices'
 * positions carry over between blocks, so successive calls form one continuous signal.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The window is at least one sample; 0.002 s at 44100 Hz gives 88. The smoothing ring starts full
// of ones and its sum at window_, so the first gain is 1 rather than a rise from 0.
PeakLimiter::PeakLimiter(int sampleRate, float ceiling, float lookAheadSeconds, float releaseSeconds)
    : ceiling_(ceiling),
      window_(static_cast<std::size_t>(std::max(1L, std::lround(std::max(lookAheadSeconds, 0.0f) * static_cast<float>(sampleRate))))),
      release_(releaseSeconds > 0 ? 1 - std::exp(-1 / (releaseSeconds * static_cast<float>(sampleRate))) : 1),
      delay_(window_, 0.0f),
      smooth_(window_, 1.0f),
      needs_(window_),
      smoothSum_(static_cast<double>(window_)) {}

// Why nothing gets through: the gain out is the average of the last window_ released gains, each at
// most the smallest need of its own window. Every one of those windows holds the sample leaving
// now, so each of the averaged gains, and so their average, is at most what that sample needs.
void PeakLimiter::Process(std::span<float> samples) {
    for (float& x : samples) {
        const float magnitude = std::fabs(x);
        // With a ceiling of 0.8, a sample of 1.6 needs a gain of 0.5.
        const float need = magnitude > ceiling_ ? ceiling_ / magnitude : 1.0f;

        // The smallest need within the window, kept as a ring of rising needs.
        auto back = [&] { return (needsFront_ + needsCount_ - 1) % window_; };
        while (needsCount_ > 0 && needs_[back()].gain >= need) --needsCount_;
        needs_[(needsFront_ + needsCount_) % window_] = {count_, need};
        ++needsCount_;
        while (needs_[needsFront_].at + window_ <= count_) {
            needsFront_ = (needsFront_ + 1) % window_;
            --needsCount_;
        }
        const float held = needs_[needsFront_].gain;

        // Down at once (the average below makes that a ramp), back up slowly.
        released_ = std::min(held, released_ + (held - released_) * release_);

        const std::size_t slot = count_ % window_;
        // The oldest gain leaves the sum before its slot is overwritten, so the average costs the
        // same for any window length.
        smoothSum_ += static_cast<double>(released_) - static_cast<double>(smooth_[slot]);
        smooth_[slot] = released_;
        delay_[slot] = x;
        // The slot after the current one is the oldest in the ring. With a window of 4 and count_
        // at 9, slot 1 was just written and slot 2 holds input 6, three samples back.
        const float leaving = delay_[(count_ + 1) % window_];
        lastGain_ = static_cast<float>(smoothSum_ / static_cast<double>(window_));
        // The clamp only catches the last bit of rounding in the running sum.
        x = std::clamp(leaving * lastGain_, -ceiling_, ceiling_);
        ++count_;
    }
}

MixBus::MixBus(int sampleRate, float ceiling)
    : limiter_(sampleRate, ceiling),
      fadeSamples_(static_cast<std::size_t>(std::max(1L, std::lround(kPauseFadeSeconds * static_cast<float>(sampleRate))))) {}

int MixBus::AddVoice() {
    voices_.emplace_back();
    return static_cast<int>(voices_.size()) - 1;
}

void MixBus::Start(int index, MixSamples samples, bool loop) {
    Voice& v = voices_[static_cast<std::size_t>(index)];
    // Tested before the move below empties the argument. An empty recording must not count as
    // playing: looped, it would keep Render's inner loop from ever advancing.
    v.playing = samples && !samples->empty();
    v.samples = std::move(samples);
    v.position = 0;
    v.paused = false;
    v.loop = loop;
    v.fadeOutLeft = v.fadeInLeft = 0;
}

void MixBus::Stop(int index) {
    Voice& v = voices_[static_cast<std::size_t>(index)];
    v.playing = v.paused = false;
    v.position = 0;
    v.fadeOutLeft = v.fadeInLeft = 0;
}

void MixBus::SetPaused(int index, bool paused) {
    Voice& v = voices_[static_cast<std::size_t>(index)];
    // A repeated pause or resume must not restart its fade.
    if (v.paused == paused) return;
    v.paused = paused;
    if (!v.playing) return;
    if (paused) {
        // The fade reads on from its own copy, so a resume continues at the exact sample where the
        // pause came.
        v.fadePosition = v.position;
        v.fadeOutLeft = fadeSamples_;
        v.fadeInLeft = 0;
    } else {
        v.fadeOutLeft = 0;
        v.fadeInLeft = fadeSamples_;
    }
}

void MixBus::RenderFadeOut(Voice& v, std::span<float> out) const {
    const std::vector<float>& s = *v.samples;
    const float total = static_cast<float>(fadeSamples_);
    for (std::size_t i = 0; i < out.size() && v.fadeOutLeft > 0; ++i) {
        // The fade may outlast the recording: a loop wraps to its start, anything else ends the
        // fade early.
        if (v.fadePosition >= s.size()) {
            if (!v.loop) {
                v.fadeOutLeft = 0;
                break;
            }
            v.fadePosition = 0;
        }
        // Counted down before scaling, so the last sample of the fade is exactly 0.
        --v.fadeOutLeft;
        out[i] += v.gain * s[v.fadePosition++] * static_cast<float>(v.fadeOutLeft) / total;
    }
}

void MixBus::SetGain(int index, float gain) { voices_[static_cast<std::size_t>(index)].gain = std::max(gain, 0.0f); }

void MixBus::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const float total = static_cast<float>(fadeSamples_);
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        if (v.paused) {
            if (v.fadeOutLeft > 0) RenderFadeOut(v, out);
            continue;
        }
        const std::vector<float>& s = *v.samples;
        std::size_t done = 0;
        while (done < out.size() && v.playing) {
            // One run reaches to the end of the block or of the recording, whichever is nearer. A
            // 100-sample loop fills a block of 256 in runs of 100, 100 and 56.
            const std::size_t run = std::min(out.size() - done, s.size() - v.position);
            std::size_t i = 0;
            // The first faded sample has factor 0. Where the fade ends within the run, i carries
            // on into the full-gain loop below.
            for (; i < run && v.fadeInLeft > 0; ++i, --v.fadeInLeft)
                out[done + i] += v.gain * s[v.position + i] * (1 - static_cast<float>(v.fadeInLeft) / total);
            if (v.gain > 0)
                for (; i < run; ++i) out[done + i] += v.gain * s[v.position + i];
            done += run;
            v.position += run;
            if (v.position < s.size()) continue;
            v.position = 0;
            // A voice that does not loop leaves the while here, and the rest of its block stays as
            // the other voices made it.
            v.playing = v.loop;
        }
    }
    // Runs even when no voice sounds, since the delay line may still hold the tail of earlier
    // blocks.
    limiter_.Process(out);
}

namespace {

// Catmull-Rom between samples i and i+1; smoother than a straight line for the same cost of reads.
float Interpolate(const std::vector<float>& s, double position) {
    const auto last = static_cast<std::ptrdiff_t>(s.size()) - 1;
    const auto i = static_cast<std::ptrdiff_t>(position);
    const auto t = static_cast<float>(position - static_cast<double>(i));
    // Neighbours beyond either end repeat the end sample, so the first and last positions need no
    // special case.
    auto at = [&](std::ptrdiff_t k) { return s[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(k, 0, last))]; };
    const float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Gives p1 at t = 0 and p2 at t = 1, so the curve passes through the samples themselves.
    return p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
}

}  // namespace

std::vector<float> Resample(const std::vector<float>& samples, double stride) {
    // Written as a negation so that a NaN stride is refused too; the empty check keeps size() - 1
    // below from wrapping.
    if (samples.empty() || !(stride > 0)) return {};
    // Ten samples at stride 2 give 9 / 2 = 4.5, cut to 4, plus 1: five frames, read at 0, 2, 4, 6
    // and 8.
    const std::size_t frames = static_cast<std::size_t>(static_cast<double>(samples.size() - 1) / stride) + 1;
    std::vector<float> out(frames);
    // Each position is multiplied out afresh, so rounding does not build up over a long recording.
    for (std::size_t f = 0; f < frames; ++f) out[f] = Interpolate(samples, static_cast<double>(f) * stride);
    return out;
}

}  // namespace engine
