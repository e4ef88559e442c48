// The desktop sound output on SDL2_mixer: SDL_mixer opens the output, and every audio source plays
// on a voice of our own mix bus (BusAudioDevice), which SDL_mixer's post-mix hook renders on the
// audio thread.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/BusAudioDevice.h"

namespace app {

class MixerAudioDevice final : public BusAudioDevice {
public:
    // Opens the SDL audio subsystem and the mixer at 44.1 kHz and mixes into its output. On failure
    // returns nothing and says why in `error`, leaving SDL as it was.
    static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
    ~MixerAudioDevice() override;

    int outputChannels() const { return channels_; }

    // Fills an output buffer in the device's format with the next stretch of the bus: what the
    // audio thread calls for each buffer.
    void Render(uint8_t* stream, int bytes);

private:
    MixerAudioDevice(int rate, uint16_t format, int channels);
    static void PostMix(void* device, Uint8* stream, int bytes);

    uint16_t format_;
    int channels_;
    std::vector<float> mix_;  // the audio thread's mono buffer
};

}  // namespace app
