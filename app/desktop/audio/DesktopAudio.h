// The desktop front-end's sound: the game's synthesised sounds played on SDL's audio device, or silence
// when the machine has no audio output.
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "game/scenes/GameAssets.h"

namespace app {

// Opens the audio output and fills every recording of `assets` with its sound. With no audio output it logs
// one line and returns the silent device, and the game goes on without sound.
std::unique_ptr<engine::AudioDevice> MakeDesktopAudio(game::GameAssets& assets);

}  // namespace app
