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
    // SDL_mixer's own channels would clip as they add up; everything plays on our bus instead,
    // which fills the (otherwise silent) output after SDL_mixer's pass.
    Mix_AllocateChannels(0);
    std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice(rate, format, channels));
    Mix_SetPostMix(&MixerAudioDevice::PostMix, device.get());
    return device;
}

MixerAudioDevice::MixerAudioDevice(int rate, uint16_t format, int channels)
    : rate_(rate), format_(format), channels_(channels), bus_(rate), mix_(static_cast<std::size_t>(kBufferFrames) * 4) {}

MixerAudioDevice::~MixerAudioDevice() {
    Mix_SetPostMix(nullptr, nullptr);  // takes the mixer's lock: no buffer is being rendered after it
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::PostMix(void* device, Uint8* stream, int bytes) { static_cast<MixerAudioDevice*>(device)->Render(stream, bytes); }

void MixerAudioDevice::Render(uint8_t* stream, int bytes) {
    const std::size_t sampleBytes = format_ == AUDIO_F32SYS ? sizeof(float) : sizeof(int16_t);
    const auto outChannels = static_cast<std::size_t>(channels_);
    const std::size_t frames = static_cast<std::size_t>(std::max(bytes, 0)) / (sampleBytes * outChannels);
    std::lock_guard lock(busLock_);
    // Only an output that asks for bigger buffers than it opened with makes this grow.
    if (mix_.size() < frames) mix_.resize(frames);
    const std::span<float> mono(mix_.data(), frames);
    bus_.Render(mono);
    uint8_t* out = stream;
    for (float x : mono) {
        const auto s16 = static_cast<int16_t>(std::lround(x * 32767.0f));
        for (std::size_t c = 0; c < outChannels; ++c) {
            if (format_ == AUDIO_F32SYS) std::memcpy(out, &x, sizeof x);
            else std::memcpy(out, &s16, sizeof s16);
            out += sampleBytes;
        }
    }
}

int MixerAudioDevice::TakeChannel() {
    if (!freeChannels_.empty()) {
        const int channel = freeChannels_.back();
        freeChannels_.pop_back();
        return channel;
    }
    std::lock_guard lock(busLock_);
    return bus_.AddVoice();
}

int MixerAudioDevice::ChannelOf(const engine::AudioSource& source) const {
    auto it = playbacks_.find(&source);
    return it == playbacks_.end() ? -1 : it->second.channel;
}

engine::MixBus::Voice MixerAudioDevice::VoiceOf(int channel) const {
    std::lock_guard lock(busLock_);
    return bus_.voice(channel);
}

std::size_t MixerAudioDevice::voiceCount() const {
    std::lock_guard lock(busLock_);
    return bus_.voiceCount();
}

float MixerAudioDevice::ChannelVolume(const engine::AudioSource& source) {
    if (source.mute()) return 0;
    const float group = source.outputAudioMixerGroup ? std::clamp(source.outputAudioMixerGroup->volume, 0.0f, 1.0f) : 1.0f;
    return std::clamp(source.volume() * group, 0.0f, 1.0f);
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
        std::lock_guard lock(busLock_);
        bus_.Stop(channel);
        playback.paused = false;
    } else if (source.paused() != playback.paused) {
        std::lock_guard lock(busLock_);
        bus_.SetPaused(channel, source.paused());
        playback.paused = source.paused();
    }
    ApplyVolume(source, playback);
}

void MixerAudioDevice::SourceDestroyed(engine::AudioSource& source) {
    AudioDevice::SourceDestroyed(source);
    auto it = playbacks_.find(&source);
    if (it == playbacks_.end()) return;
    {
        std::lock_guard lock(busLock_);
        bus_.Stop(it->second.channel);
    }
    freeChannels_.push_back(it->second.channel);
    playbacks_.erase(it);
}

void MixerAudioDevice::Tick(float realSeconds) {
    AudioDevice::Tick(realSeconds);
    for (auto& [source, playback] : playbacks_) ApplyVolume(*source, playback);
}

void MixerAudioDevice::ApplyVolume(const engine::AudioSource& source, Playback& playback) {
    const float volume = ChannelVolume(source);
    if (volume == playback.volume) return;
    std::lock_guard lock(busLock_);
    bus_.SetGain(playback.channel, volume);
    playback.volume = volume;
}

void MixerAudioDevice::Start(engine::AudioSource& source, Playback& playback) {
    engine::MixSamples samples = std::fabs(source.pitch()) >= kSilentPitch ? SamplesFor(source.clip, PitchStep(source.pitch())) : nullptr;
    playback.paused = false;
    // The volume goes first, so not even the first buffer plays at the previous sound's level.
    ApplyVolume(source, playback);
    std::lock_guard lock(busLock_);
    if (samples) bus_.Start(playback.channel, std::move(samples), source.loop);
    else bus_.Stop(playback.channel);
}

engine::MixSamples MixerAudioDevice::SamplesFor(const engine::AudioClipRef& clip, int step) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return nullptr;
    const ChunkKey key{clip.get(), step};
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.samples;

    // Source samples per output frame: the pitch speeds playback up, the rates may differ too.
    const double speed = std::exp2(static_cast<double>(step) * kPitchStepSemitones / 12.0);
    ++conversions_;
    Converted& converted = chunks_[key];
    converted.clip = clip;
    converted.samples = std::make_shared<const std::vector<float>>(engine::Resample(clip->samples, speed * clip->sampleRate / rate_));
    return converted.samples;
}

}  // namespace app
