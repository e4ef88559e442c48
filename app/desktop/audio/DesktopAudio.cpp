#include "app/desktop/audio/DesktopAudio.h"

#include <string>

#include "app/desktop/audio/SdlAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/base/Log.h"
#include "game/scenes/SoundLibrary.h"

namespace app {

std::unique_ptr<engine::AudioDevice> MakeDesktopAudio(game::GameAssets& assets) {
    std::string error;
    auto output = SdlAudioDevice::Open(error);
    if (!output) {
        engine::Log::Warning(error + "; the game goes on without sound");
        return std::make_unique<engine::SilentAudioDevice>();
    }
    // Only a device that makes sound needs the samples; a silent start skips the synth's work.
    game::SynthesiseSounds(assets);
    return output;
}

}  // namespace app
