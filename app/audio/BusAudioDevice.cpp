#include "app/audio/BusAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"

namespace app {

BusAudioDevice::BusAudioDevice(int rate) : rate_(rate), bus_(rate) {}

void BusAudioDevice::RenderMono(std::span<float> out) {
    std::lock_guard lock(busLock_);
    bus_.Render(out);
}

int BusAudioDevice::TakeChannel() {
    if (!freeChannels_.empty()) {
        const int channel = freeChannels_.back();
        freeChannels_.pop_back();
        return channel;
    }
    std::lock_guard lock(busLock_);
    return bus_.AddVoice();
}

int BusAudioDevice::ChannelOf(const engine::AudioSource& source) const {
    auto it = playbacks_.find(&source);
    return it == playbacks_.end() ? -1 : it->second.channel;
}

engine::MixBus::Voice BusAudioDevice::VoiceOf(int channel) const {
    std::lock_guard lock(busLock_);
    return bus_.voice(channel);
}

std::size_t BusAudioDevice::voiceCount() const {
    std::lock_guard lock(busLock_);
    return bus_.voiceCount();
}

float BusAudioDevice::ChannelVolume(const engine::AudioSource& source) {
    if (source.mute()) return 0;
    const float group = source.outputAudioMixerGroup ? std::clamp(source.outputAudioMixerGroup->volume, 0.0f, 1.0f) : 1.0f;
    return std::clamp(source.volume() * group, 0.0f, 1.0f);
}

int BusAudioDevice::PitchStep(float pitch) {
    // The engine moves playback on by the pitch's size, so a negative pitch plays forward like its opposite.
    const float p = std::max(std::fabs(pitch), kSilentPitch);
    return static_cast<int>(std::lround(12.0f * std::log2(p) / kPitchStepSemitones));
}

void BusAudioDevice::SourceChanged(engine::AudioSource& source) {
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

void BusAudioDevice::SourceDestroyed(engine::AudioSource& source) {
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

void BusAudioDevice::Tick(float realSeconds) {
    AudioDevice::Tick(realSeconds);
    for (auto& [source, playback] : playbacks_) ApplyVolume(*source, playback);
}

void BusAudioDevice::ApplyVolume(const engine::AudioSource& source, Playback& playback) {
    const float volume = ChannelVolume(source);
    if (volume == playback.volume) return;
    std::lock_guard lock(busLock_);
    bus_.SetGain(playback.channel, volume);
    playback.volume = volume;
}

void BusAudioDevice::Start(engine::AudioSource& source, Playback& playback) {
    engine::MixSamples samples = std::fabs(source.pitch()) >= kSilentPitch ? SamplesFor(source.clip, PitchStep(source.pitch())) : nullptr;
    playback.paused = false;
    // The volume goes first, so not even the first buffer plays at the previous sound's level.
    ApplyVolume(source, playback);
    std::lock_guard lock(busLock_);
    if (samples) bus_.Start(playback.channel, std::move(samples), source.loop);
    else bus_.Stop(playback.channel);
}

engine::MixSamples BusAudioDevice::SamplesFor(const engine::AudioClipRef& clip, int step) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return nullptr;
    const ChunkKey key{clip.get(), step};
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.samples;

    // Source samples per output frame: the pitch speeds playback up, the rates may differ too. The
    // power is a float's: exact to 1e-7 against steps of 0.7 %, and the double one's table alone
    // is 2 KB of the page's module.
    const double speed = std::exp2(static_cast<float>(step) * kPitchStepSemitones / 12.0f);
    ++conversions_;
    Converted& converted = chunks_[key];
    converted.clip = clip;
    const double stride = speed * clip->sampleRate / rate_;
    // At the output's own rate and pitch the clip's samples play as they are: no copy of them (the
    // music is minutes long), but a share in the clip that holds them.
    if (stride == 1.0) converted.samples = engine::MixSamples(clip, &clip->samples);
    else converted.samples = std::make_shared<const std::vector<float>>(engine::Resample(clip->samples, stride));
    return converted.samples;
}

}  // namespace app
