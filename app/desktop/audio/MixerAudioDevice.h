// The desktop sound output on SDL2_mixer: SDL_mixer opens the output, and every audio source plays
// on a voice of our own mix bus (BusAudioDevice), which SDL_mixer's post-mix hook renders on the
// audio thread.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <mutex>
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
    // audio thread calls for each buffer. Safe from any thread: pulls take turns.
    void Render(uint8_t* stream, int bytes);

private:
    MixerAudioDevice(int rate, uint16_t format, int channels);
    static void PostMix(void* device, Uint8* stream, int bytes);

    uint16_t format_;
    int channels_;
    // The bus is mixed into mix_ in place (summed voice by voice, then limited), so a pull that
    // read it while another pull was mixing would hand out partial sums beyond the limiter.
    std::mutex renderLock_;
    std::vector<float> mix_;  // the mono buffer, guarded by renderLock_
};

}  // namespace app
