// A designer's way straight into one level or one room: `--start-at level 40` or
// `--start-at room Kitchen`. The game opens there on a save made for it, in a folder of its own,
// so the player's own save is never read or written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PrefsBackend.h"
#include "game/content/GameContent.h"

namespace app {

struct StartAt {
    enum class Kind { Level, Room };
    Kind kind = Kind::Level;
    int32_t level = 0;  // the number the player sees on the level's screen
    std::string room;   // as given: a room's title (or its id), in any case

    // The option's two words, "level" and a number or "room" and a name; nothing, with `error`
    // set, when they are neither.
    static std::optional<StartAt> Parse(const std::vector<std::string>& words, std::string& error);
};

// What a player who got there would have in their save. Nothing, with `error` saying which levels
// or rooms there are, when the content has no such level or room.
std::optional<engine::PrefsValues> StartAtSave(const game::GameContent& content, const StartAt& at, std::string& error);

// The folder "start-at" under `base`, made fresh, holding `values` as its save file, written by the
// engine's own save writer. Returns the folder, or nothing with `error` set.
std::optional<std::filesystem::path> MakeStartAtFolder(const std::filesystem::path& base, const engine::PrefsValues& values,
                                                       std::string& error);

}  // namespace app
