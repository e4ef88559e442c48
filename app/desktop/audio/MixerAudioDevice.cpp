#include "app/desktop/audio/MixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSource.h"

namespace app {
namespace {

constexpr int kRate = 44100;
// About 23 ms at 44.1 kHz: short enough that a tap and its sound feel like one thing.
constexpr int kBufferFrames = 1024;

// Catmull-Rom between samples i and i+1; smoother than a straight line for the same cost of reads.
float Interpolate(const std::vector<float>& s, double position) {
    const auto last = static_cast<std::ptrdiff_t>(s.size()) - 1;
    const auto i = static_cast<std::ptrdiff_t>(position);
    const auto t = static_cast<float>(position - static_cast<double>(i));
    auto at = [&](std::ptrdiff_t k) { return s[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(k, 0, last))]; };
    const float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    return p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
}

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio output (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        error = std::string("the audio output could not be opened (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // The mixer converts to the hardware for us, so anything but the format we asked for is a fault.
    if ((format != AUDIO_S16SYS && format != AUDIO_F32SYS) || rate <= 0 || channels <= 0) {
        error = "the audio output opened in a format the game cannot write";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Channels are handed out as sources appear.
    Mix_AllocateChannels(0);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(rate, format, channels));
}

MixerAudioDevice::MixerAudioDevice(int rate, uint16_t format, int channels) : rate_(rate), format_(format), channels_(channels) {}

MixerAudioDevice::~MixerAudioDevice() {
    Mix_HaltChannel(-1);
    chunks_.clear();  // before the mixer closes: freeing a chunk takes the mixer's lock
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioDevice::TakeChannel() {
    if (!freeChannels_.empty()) {
        const int channel = freeChannels_.back();
        freeChannels_.pop_back();
        return channel;
    }
    Mix_AllocateChannels(++channelCount_);
    return channelCount_ - 1;
}

int MixerAudioDevice::ChannelOf(const engine::AudioSource& source) const {
    auto it = playbacks_.find(&source);
    return it == playbacks_.end() ? -1 : it->second.channel;
}

int MixerAudioDevice::ChannelVolume(const engine::AudioSource& source) {
    if (source.mute()) return 0;
    const float group = source.outputAudioMixerGroup ? std::clamp(source.outputAudioMixerGroup->volume, 0.0f, 1.0f) : 1.0f;
    return static_cast<int>(std::lround(std::clamp(source.volume() * group, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int MixerAudioDevice::PitchStep(float pitch) {
    // The engine moves playback on by the pitch's size, so a negative pitch plays forward like its opposite.
    const float p = std::max(std::fabs(pitch), kSilentPitch);
    return static_cast<int>(std::lround(12.0f * std::log2(p) / kPitchStepSemitones));
}

void MixerAudioDevice::SourceChanged(engine::AudioSource& source) {
    AudioDevice::SourceChanged(source);
    Playback& playback = playbacks_[&source];
    if (playback.channel < 0) playback.channel = TakeChannel();

    // A play is a change that raised the play count; volume, pitch and group are set before it.
    if (source.playCount() != playback.playCount) {
        playback.playCount = source.playCount();
        if (source.isPlaying() || source.paused()) Start(source, playback);
    }
    const int channel = playback.channel;
    if (!source.isPlaying() && !source.paused()) {
        Mix_HaltChannel(channel);
        playback.paused = false;
    } else if (source.paused() != playback.paused) {
        if (source.paused()) Mix_Pause(channel);
        else Mix_Resume(channel);
        playback.paused = source.paused();
    }
    ApplyVolume(source, playback);
}

void MixerAudioDevice::SourceDestroyed(engine::AudioSource& source) {
    AudioDevice::SourceDestroyed(source);
    auto it = playbacks_.find(&source);
    if (it == playbacks_.end()) return;
    Mix_HaltChannel(it->second.channel);
    freeChannels_.push_back(it->second.channel);
    playbacks_.erase(it);
}

void MixerAudioDevice::Tick(float realSeconds) {
    AudioDevice::Tick(realSeconds);
    for (auto& [source, playback] : playbacks_) ApplyVolume(*source, playback);
}

void MixerAudioDevice::ApplyVolume(const engine::AudioSource& source, Playback& playback) {
    const int volume = ChannelVolume(source);
    if (volume == playback.volume) return;
    Mix_Volume(playback.channel, volume);
    playback.volume = volume;
}

void MixerAudioDevice::Start(engine::AudioSource& source, Playback& playback) {
    Mix_Chunk* chunk = std::fabs(source.pitch()) >= kSilentPitch ? ChunkFor(source.clip, PitchStep(source.pitch())) : nullptr;
    playback.paused = false;
    if (!chunk) {
        Mix_HaltChannel(playback.channel);
        return;
    }
    // The volume goes first, so not even the first buffer plays at the previous sound's level.
    ApplyVolume(source, playback);
    Mix_PlayChannel(playback.channel, chunk, source.loop ? -1 : 0);
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const engine::AudioClipRef& clip, int step) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return nullptr;
    const ChunkKey key{clip.get(), step};
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk.get();

    // Source samples per output frame: the pitch speeds playback up, the rates may differ too.
    const double speed = std::exp2(static_cast<double>(step) * kPitchStepSemitones / 12.0);
    const double stride = speed * clip->sampleRate / rate_;
    const std::size_t frames = static_cast<std::size_t>(static_cast<double>(clip->samples.size() - 1) / stride) + 1;
    const std::size_t sampleBytes = format_ == AUDIO_F32SYS ? sizeof(float) : sizeof(int16_t);
    const auto outChannels = static_cast<std::size_t>(channels_);

    ++conversions_;
    Converted& converted = chunks_[key];
    converted.clip = clip;
    converted.bytes.resize(frames * outChannels * sampleBytes);
    uint8_t* out = converted.bytes.data();
    for (std::size_t f = 0; f < frames; ++f) {
        const float x = std::clamp(Interpolate(clip->samples, static_cast<double>(f) * stride), -1.0f, 1.0f);
        const auto s16 = static_cast<int16_t>(std::lround(x * 32767.0f));
        for (std::size_t c = 0; c < outChannels; ++c) {
            if (format_ == AUDIO_F32SYS) std::memcpy(out, &x, sizeof x);
            else std::memcpy(out, &s16, sizeof s16);
            out += sampleBytes;
        }
    }
    converted.chunk.reset(Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size())));
    if (!converted.chunk) {
        chunks_.erase(key);
        return nullptr;
    }
    return converted.chunk.get();
}

}  // namespace app
