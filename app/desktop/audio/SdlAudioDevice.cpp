#include "app/desktop/audio/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// About 23 ms at 44.1 kHz: short enough that a tap and its sound feel like one thing.
constexpr int kBufferFrames = 1024;

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio output (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(kRate, kChannels));
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    // No changes allowed: SDL converts our 16-bit stereo to whatever the hardware takes, so the
    // callback always writes the one format.
    SDL_AudioSpec have{};
    device->output_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->output_ == 0) {
        error = std::string("the audio output could not be opened (") + SDL_GetError() + ")";
        device.reset();  // its destructor leaves the subsystem open while nothing was opened
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->output_, 0);
    return device;
}

SdlAudioDevice::SdlAudioDevice(int rate, int channels)
    : BusAudioDevice(rate), channels_(channels), mix_(static_cast<std::size_t>(kBufferFrames) * 4) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (output_ == 0) return;
    SDL_CloseAudioDevice(output_);  // waits for a callback under way: no buffer is being rendered after it
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* device, Uint8* stream, int bytes) { static_cast<SdlAudioDevice*>(device)->Render(stream, bytes); }

void SdlAudioDevice::Render(uint8_t* stream, int bytes) {
    std::lock_guard lock(renderLock_);
    const auto outChannels = static_cast<std::size_t>(channels_);
    const std::size_t total = static_cast<std::size_t>(std::max(bytes, 0));
    const std::size_t frames = total / (sizeof(int16_t) * outChannels);
    // SDL hands over a buffer of whatever was in it before; a tail shorter than a frame stays silent.
    std::memset(stream, 0, total);
    // Only an output that asks for bigger buffers than it opened with makes this grow.
    if (mix_.size() < frames) mix_.resize(frames);
    const std::span<float> mono(mix_.data(), frames);
    RenderMono(mono);
    uint8_t* out = stream;
    for (float x : mono) {
        const auto s16 = static_cast<int16_t>(std::lround(x * 32767.0f));
        for (std::size_t c = 0; c < outChannels; ++c) {
            std::memcpy(out, &s16, sizeof s16);
            out += sizeof s16;
        }
    }
}

}  // namespace app
