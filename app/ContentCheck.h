// What the content checks need of a native front-end: the emoji font's word on each clue, files
// read with the system's reason when they cannot be, and every fault printed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/content/ContentError.h"
#include "game/content/LevelList.h"

namespace app {

// Whether the emoji font the game draws with has a clue, looked up as a window would find the
// fonts (`fontDir` first). Nothing, with `error` saying why, where no font is found or opens.
std::optional<game::ClueTest> OpenClueTest(const std::string& fontDir, std::string& error);

// The whole file, or nothing with `why` giving the system's reason ("No such file or directory",
// "Is a directory", "Permission denied").
std::optional<std::string> ReadContentFile(const std::filesystem::path& path, std::string& why);

// The faults of a reading, each on a line of its own, up to kShownFaults of them.
inline constexpr std::size_t kShownFaults = 50;
void PrintFaults(const game::ContentError& error);

}  // namespace app
