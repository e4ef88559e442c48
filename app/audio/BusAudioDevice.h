// Plays every audio source on a voice of our own mix bus (engine/audio/Mixer), which sums music and
// effects into one signal and limits it, so the output never clips. A voice's gain is the source's
// volume scaled by its output group; pitch is applied by resampling the recording. Platform free:
// the desktop device (SDL's audio device) and the web page (Web Audio) only pull mono buffers out of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace app {

class BusAudioDevice : public engine::AudioDevice {
public:
    // Pitches are rounded to steps this fine (a sixteenth of a tone, below what an ear tells apart
    // in a random pitch spread), so a handful of converted copies serves every play of a recording.
    static constexpr float kPitchStepSemitones = 0.125f;
    // Pitches closer to 0 than this stall the clip: the source counts as playing but sounds nothing.
    static constexpr float kSilentPitch = 0.01f;

    explicit BusAudioDevice(int rate);
    BusAudioDevice(const BusAudioDevice&) = delete;
    BusAudioDevice& operator=(const BusAudioDevice&) = delete;

    void SourceChanged(engine::AudioSource& source) override;
    void SourceDestroyed(engine::AudioSource& source) override;
    // Moves playback tracking on and applies output-group volumes, which change without telling us.
    void Tick(float realSeconds) override;

    // The bus voice of a source; -1 for a source the device has not seen.
    int ChannelOf(const engine::AudioSource& source) const;
    // A copy of the voice's state, taken under the output's lock.
    engine::MixBus::Voice VoiceOf(int channel) const;
    std::size_t voiceCount() const;
    // The gain (0..1) a source's voice should have now.
    static float ChannelVolume(const engine::AudioSource& source);
    static int PitchStep(float pitch);
    // Converted recordings kept, one per recording and pitch step, and conversions made so far.
    std::size_t cachedChunks() const { return chunks_.size(); }
    std::size_t conversions() const { return conversions_; }
    int outputRate() const { return rate_; }

    // The next stretch of the bus, one mono sample per output frame (the output's thread may call it).
    void RenderMono(std::span<float> out);

private:
    struct Playback {
        int channel = -1;
        int playCount = 0;  // the source's play count when we last started its voice
        bool paused = false;
        float volume = -1;  // last gain given to the voice
    };
    struct Converted {
        // Held so the clip's address cannot be reused by another recording while it is cached.
        engine::AudioClipRef clip;
        engine::MixSamples samples;
    };
    using ChunkKey = std::pair<const engine::AudioClip*, int>;

    int TakeChannel();
    void Start(engine::AudioSource& source, Playback& playback);
    void ApplyVolume(const engine::AudioSource& source, Playback& playback);
    // The recording at a pitch step at the output rate; nullptr for a recording with no samples.
    engine::MixSamples SamplesFor(const engine::AudioClipRef& clip, int step);

    int rate_;
    // Guards the bus: the game changes voices, the output renders them.
    mutable std::mutex busLock_;
    engine::MixBus bus_;
    std::map<const engine::AudioSource*, Playback> playbacks_;
    std::vector<int> freeChannels_;
    std::map<ChunkKey, Converted> chunks_;
    std::size_t conversions_ = 0;
};

}  // namespace app
