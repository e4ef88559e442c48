// Finds the two fonts the game draws with: DejaVu Sans Bold for text and Noto Color Emoji for
// icons. Folders given first (a --font-dir, the install's and the asset folder), then the paths
// where Debian's fonts-dejavu-core and fonts-noto-color-emoji put them (and Arch's), then, without
// fontconfig, any folder under the font roots of the XDG base directories.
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
    // How deep under a font root a file is looked for: distributions keep theirs two or three
    // folders down (truetype/dejavu/), a user's own a few more at most.
    static constexpr int kRootDepth = 4;

    // The folders to look in before the system's: `option` (a --font-dir), then the install's
    // share/letterloft/fonts next to the program, then the source tree's assets/fonts.
    static std::vector<std::filesystem::path> SearchFolders(const std::string& option);
    // The font roots of the XDG base directories: $XDG_DATA_HOME/fonts (~/.local/share/fonts when
    // unset), ~/.fonts, and DIR/fonts for each DIR of $XDG_DATA_DIRS (/usr/local/share:/usr/share
    // when unset). Relative paths are left out, as the XDG base directory rules ask.
    static std::vector<std::filesystem::path> FontRoots();
    // `file` in one of the `roots` or their folders down to kRootDepth, the first root first.
    static std::optional<std::filesystem::path> FindUnder(const std::vector<std::filesystem::path>& roots, const char* file);
    // Both fonts, or nothing with `error` saying which is missing, what to install and where it was
    // looked for.
    static std::optional<FontFiles> Locate(const std::vector<std::filesystem::path>& folders, std::string& error);
};

}  // namespace app
