// What every front-end does before its first frame: read the content, open the save file, and
// install the game into a fresh engine.
#pragma once

#include <filesystem>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "game/scenes/GameAssets.h"

namespace app {

struct LaunchOptions {
    std::filesystem::path contentDir;
    std::filesystem::path saveDir;  // empty: the per-user data folder
    int systemMemoryMB = 4096;
    // The shuffle's random source; from the clock when not given.
    std::optional<uint64_t> seed;
};

struct LaunchedGame {
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<game::GameAssets> assets;
    std::filesystem::path saveFile;
};

// The folder with game.json: the option, else next to the program, else the source tree's.
std::filesystem::path FindContentDir(const std::string& option, const char* argv0);

// On bad content prints one message naming the file and the field and returns nothing.
std::optional<LaunchedGame> LaunchGame(const LaunchOptions& options);

}  // namespace app
