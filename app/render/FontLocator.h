// Finds the two fonts the game draws with: DejaVu Sans Bold for text and Noto Color Emoji for
// icons. Folders given first (the install's and the asset folder), Debian's font paths second.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct FontFiles {
    std::filesystem::path text;
    std::filesystem::path emoji;
};

class FontLocator {
public:
    static constexpr const char* kTextFile = "DejaVuSans-Bold.ttf";
    static constexpr const char* kEmojiFile = "NotoColorEmoji.ttf";

    // The folders to look in before the system's: `option` (a --font-dir), then the install's
    // share/letterloft/fonts next to the program, then the source tree's assets/fonts.
    static std::vector<std::filesystem::path> SearchFolders(const std::string& option);
    // Both fonts, or nothing with `error` saying which is missing and where it was looked for.
    static std::optional<FontFiles> Locate(const std::vector<std::filesystem::path>& folders, std::string& error);
};

}  // namespace app
