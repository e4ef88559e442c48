// The desktop sound output on SDL2_mixer: every audio source plays on a mixer channel of its own,
// with its volume scaled by its output group, and its pitch applied by resampling the recording.
#pragma once

#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace app {

class MixerAudioDevice final : public engine::AudioDevice {
public:
    // Pitches are rounded to steps this fine (a sixteenth of a tone, below what an ear tells apart
    // in a random pitch spread), so a handful of converted copies serves every play of a recording.
    static constexpr float kPitchStepSemitones = 0.125f;
    // Pitches closer to 0 than this stall the clip: the source counts as playing but sounds nothing.
    static constexpr float kSilentPitch = 0.01f;

    // Opens the SDL audio subsystem and the mixer at 44.1 kHz. On failure returns nothing and says
    // why in `error`, leaving SDL as it was.
    static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    void SourceChanged(engine::AudioSource& source) override;
    void SourceDestroyed(engine::AudioSource& source) override;
    // Moves playback tracking on and applies output-group volumes, which change without telling us.
    void Tick(float realSeconds) override;

    // The mixer channel of a source; -1 for a source the device has not seen.
    int ChannelOf(const engine::AudioSource& source) const;
    // Mixer volume (0..MIX_MAX_VOLUME) a source's channel should have now.
    static int ChannelVolume(const engine::AudioSource& source);
    static int PitchStep(float pitch);
    // Converted recordings kept, one per recording and pitch step, and conversions made so far.
    std::size_t cachedChunks() const { return chunks_.size(); }
    std::size_t conversions() const { return conversions_; }
    int outputRate() const { return rate_; }
    int outputChannels() const { return channels_; }

private:
    struct Playback {
        int channel = -1;
        int playCount = 0;  // the source's play count when we last started its channel
        bool paused = false;
        int volume = -1;    // last volume given to the mixer
    };
    struct Converted {
        // Held so the clip's address cannot be reused by another recording while it is cached.
        engine::AudioClipRef clip;
        std::vector<uint8_t> bytes;  // the chunk points into these
        std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk{nullptr, Mix_FreeChunk};
    };
    using ChunkKey = std::pair<const engine::AudioClip*, int>;

    MixerAudioDevice(int rate, uint16_t format, int channels);
    int TakeChannel();
    void Start(engine::AudioSource& source, Playback& playback);
    void ApplyVolume(const engine::AudioSource& source, Playback& playback);
    // The recording at a pitch step in the mixer's format; nullptr for a recording with no samples.
    Mix_Chunk* ChunkFor(const engine::AudioClipRef& clip, int step);

    int rate_;
    uint16_t format_;
    int channels_;
    std::map<const engine::AudioSource*, Playback> playbacks_;
    std::vector<int> freeChannels_;
    int channelCount_ = 0;
    std::map<ChunkKey, Converted> chunks_;
    std::size_t conversions_ = 0;
};

}  // namespace app
