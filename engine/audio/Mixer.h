// The sound bus: every playing recording (music and effects alike) summed into one signal, which a
// look-ahead peak limiter holds under a ceiling a little below full scale. The desktop device mixes
// through it on the audio thread; tests render through it offline, without any audio device.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// -1 dBFS: the loudest sample the bus ever lets out.
inline constexpr float kMixCeiling = 0.8912509f;

// A peak limiter that looks ahead: the gain starts to fall a few milliseconds before a loud
// sample arrives, reaches what that sample needs exactly when it leaves, and recovers slowly
// afterwards. Quiet signals pass unchanged, only later by latency() samples; no sample ever
// leaves louder than the ceiling, whatever comes in.
class PeakLimiter {
public:
    explicit PeakLimiter(int sampleRate, float ceiling = kMixCeiling, float lookAheadSeconds = 0.002f,
                         float releaseSeconds = 0.1f);

    // In place: every sample is replaced by the limited sample latency() samples earlier.
    void Process(std::span<float> samples);

    float ceiling() const { return ceiling_; }
    // Samples between a sample going in and the same sample coming out.
    std::size_t latency() const { return window_ - 1; }
    // The gain applied to the last sample out (1: no reduction).
    float gain() const { return lastGain_; }

private:
    // A gain the limiter needs, with the input position it was needed at.
    struct Need { std::size_t at; float gain; };

    float ceiling_;
    std::size_t window_;
    float release_;               // share of the way back to the needed gain per sample
    std::vector<float> delay_;    // the last window_ inputs
    std::vector<float> smooth_;   // the last window_ released gains, averaged into the gain
    std::vector<Need> needs_;     // rising needed gains over the window (a ring): its front is the minimum
    std::size_t needsFront_ = 0, needsCount_ = 0;
    std::size_t count_ = 0;       // samples taken so far
    double smoothSum_;
    float released_ = 1;
    float lastGain_ = 1;
};

// A mono recording at the bus's rate, shared by every voice that plays it.
using MixSamples = std::shared_ptr<const std::vector<float>>;

// Voices are slots that play one recording at a time with a gain, pause and loop; Render adds up
// every voice that sounds and limits the sum.
class MixBus {
public:
    struct Voice {
        MixSamples samples;
        std::size_t position = 0;
        float gain = 1;
        bool playing = false;  // from a start until stopped or (not looping) run out; also while paused
        bool paused = false;
        bool loop = false;
        // A pause lets the sound slide out from where it was paused, without moving `position`; a
        // resume slides it back in. Samples of either slide still to go.
        std::size_t fadeOutLeft = 0, fadeInLeft = 0;
        std::size_t fadePosition = 0;
    };

    // Pausing or resuming never cuts a sound mid-wave: it fades out or in over this long.
    static constexpr float kPauseFadeSeconds = 0.01f;

    explicit MixBus(int sampleRate, float ceiling = kMixCeiling);

    // A new silent voice; its index stays valid for the bus's life.
    int AddVoice();
    std::size_t voiceCount() const { return voices_.size(); }
    const Voice& voice(int index) const { return voices_[static_cast<std::size_t>(index)]; }

    // From the top, unpaused. A voice given no samples is stopped.
    void Start(int voice, MixSamples samples, bool loop);
    void Stop(int voice);
    void SetPaused(int voice, bool paused);
    // A muted voice keeps its place at gain 0, so it picks up where it is.
    void SetGain(int voice, float gain);

    // Overwrites `out` with the next out.size() samples of the limited sum and moves every
    // sounding voice on.
    void Render(std::span<float> out);
    const PeakLimiter& limiter() const { return limiter_; }

private:
    // Adds the rest of a paused voice's fade out to `out`.
    void RenderFadeOut(Voice& v, std::span<float> out) const;

    std::vector<Voice> voices_;
    PeakLimiter limiter_;
    std::size_t fadeSamples_;
};

// A recording read at `stride` source samples per output sample (a pitch and a rate change in
// one), with Catmull-Rom interpolation: about (size - 1) / stride + 1 samples.
std::vector<float> Resample(const std::vector<float>& samples, double stride);

}  // namespace engine
