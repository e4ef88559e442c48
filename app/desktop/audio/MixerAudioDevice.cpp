#include "app/desktop/audio/MixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>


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
    : BusAudioDevice(rate), format_(format), channels_(channels), mix_(static_cast<std::size_t>(kBufferFrames) * 4) {}

MixerAudioDevice::~MixerAudioDevice() {
    Mix_SetPostMix(nullptr, nullptr);  // takes the mixer's lock: no buffer is being rendered after it
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::PostMix(void* device, Uint8* stream, int bytes) { static_cast<MixerAudioDevice*>(device)->Render(stream, bytes); }

void MixerAudioDevice::Render(uint8_t* stream, int bytes) {
    std::lock_guard lock(renderLock_);
    const std::size_t sampleBytes = format_ == AUDIO_F32SYS ? sizeof(float) : sizeof(int16_t);
    const auto outChannels = static_cast<std::size_t>(channels_);
    const std::size_t frames = static_cast<std::size_t>(std::max(bytes, 0)) / (sampleBytes * outChannels);
    // Only an output that asks for bigger buffers than it opened with makes this grow.
    if (mix_.size() < frames) mix_.resize(frames);
    const std::span<float> mono(mix_.data(), frames);
    RenderMono(mono);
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

}  // namespace app
