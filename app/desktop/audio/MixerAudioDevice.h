// The desktop sound output on SDL2_mixer: SDL_mixer opens the output, and every audio source plays
// on a voice of our own mix bus (engine/audio/Mixer), which sums music and effects into one signal
// and limits it, so the output never clips. A voice's gain is the source's volume scaled by its
// output group; pitch is applied by resampling the recording.
#pragma once

#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace app {

class MixerAudioDevice final : public engine::AudioDevice {
public:
    // Pitches are rounded to steps this fine (a sixteenth of a tone, below what an ear tells apart
    // in a random pitch spread), so a handful of converted copies serves every play of a recording.
    static constexpr float kPitchStepSemitones = 0.125f;
    // Pitches closer to 0 than this stall the clip: the source counts as playing but sounds nothing.
    static constexpr float kSilentPitch = 0.01f;

    // Opens the SDL audio subsystem and the mixer at 44.1 kHz and mixes into its output. On failure
    // returns nothing and says why in `error`, leaving SDL as it was.
    static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    void SourceChanged(engine::AudioSource& source) override;
    void SourceDestroyed(engine::AudioSource& source) override;
    // Moves playback tracking on and applies output-group volumes, which change without telling us.
    void Tick(float realSeconds) override;

    // The bus voice of a source; -1 for a source the device has not seen.
    int ChannelOf(const engine::AudioSource& source) const;
    // A copy of the voice's state, taken under the audio thread's lock.
    engine::MixBus::Voice VoiceOf(int channel) const;
    std::size_t voiceCount() const;
    // The gain (0..1) a source's voice should have now.
    static float ChannelVolume(const engine::AudioSource& source);
    static int PitchStep(float pitch);
    // Converted recordings kept, one per recording and pitch step, and conversions made so far.
    std::size_t cachedChunks() const { return chunks_.size(); }
    std::size_t conversions() const { return conversions_; }
    int outputRate() const { return rate_; }
    int outputChannels() const { return channels_; }

    // Fills an output buffer in the device's format with the next stretch of the bus: what the
    // audio thread calls for each buffer.
    void Render(uint8_t* stream, int bytes);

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

    MixerAudioDevice(int rate, uint16_t format, int channels);
    static void PostMix(void* device, Uint8* stream, int bytes);
    int TakeChannel();
    void Start(engine::AudioSource& source, Playback& playback);
    void ApplyVolume(const engine::AudioSource& source, Playback& playback);
    // The recording at a pitch step at the output rate; nullptr for a recording with no samples.
    engine::MixSamples SamplesFor(const engine::AudioClipRef& clip, int step);

    int rate_;
    uint16_t format_;
    int channels_;
    // Guards the bus and the mix buffer: the game changes voices, the audio thread renders them.
    mutable std::mutex busLock_;
    engine::MixBus bus_;
    std::vector<float> mix_;
    std::map<const engine::AudioSource*, Playback> playbacks_;
    std::vector<int> freeChannels_;
    std::map<ChunkKey, Converted> chunks_;
    std::size_t conversions_ = 0;
};

}  // namespace app
