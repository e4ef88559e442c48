// The desktop sound output on SDL's own audio device: SDL opens the output and converts to what the
// hardware takes, and every audio source plays on a voice of our own mix bus (BusAudioDevice), which
// the device's callback renders on the audio thread.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/audio/BusAudioDevice.h"

namespace app {

class SdlAudioDevice final : public BusAudioDevice {
public:
    // Opens the SDL audio subsystem and an output at 44.1 kHz, 16-bit stereo, and starts it. On
    // failure returns nothing and says why in `error`, leaving SDL as it was.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    int outputChannels() const { return channels_; }

    // Fills an output buffer in the device's format with the next stretch of the bus: what the
    // audio thread calls for each buffer. Safe from any thread: pulls take turns.
    void Render(uint8_t* stream, int bytes);

private:
    SdlAudioDevice(int rate, int channels);
    static void Callback(void* device, Uint8* stream, int bytes);

    SDL_AudioDeviceID output_ = 0;
    int channels_;
    // The bus is mixed into mix_ in place (summed voice by voice, then limited), so a pull that
    // read it while another pull was mixing would hand out partial sums beyond the limiter.
    std::mutex renderLock_;
    std::vector<float> mix_;  // the mono buffer, guarded by renderLock_
};

}  // namespace app
