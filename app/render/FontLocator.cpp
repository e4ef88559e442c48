#include "app/render/FontLocator.h"

#include <system_error>

namespace app {
namespace fs = std::filesystem;

namespace {

const char* const kSystemText[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                   "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"};
const char* const kSystemEmoji[] = {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
                                    "/usr/share/fonts/noto/NotoColorEmoji.ttf"};

template <std::size_t N>
std::optional<fs::path> Find(const std::vector<fs::path>& folders, const char* file, const char* const (&system)[N],
                             std::string& looked) {
    std::error_code ec;
    for (const fs::path& folder : folders) {
        fs::path candidate = folder / file;
        if (fs::is_regular_file(candidate, ec)) return candidate;
        looked += " " + candidate.string();
    }
    for (const char* path : system) {
        if (fs::is_regular_file(path, ec)) return fs::path(path);
        looked += std::string(" ") + path;
    }
    return std::nullopt;
}

}  // namespace

std::vector<fs::path> FontLocator::SearchFolders(const std::string& option) {
    std::vector<fs::path> folders;
    if (!option.empty()) folders.emplace_back(option);
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (!ec) folders.push_back(exe.parent_path().parent_path() / "share" / "letterloft" / "fonts");
#ifdef LETTERLOFT_SOURCE_DIR
    folders.push_back(fs::path(LETTERLOFT_SOURCE_DIR) / "assets" / "fonts");
#endif
    return folders;
}

std::optional<FontFiles> FontLocator::Locate(const std::vector<fs::path>& folders, std::string& error) {
    std::string lookedText, lookedEmoji;
    auto text = Find(folders, kTextFile, kSystemText, lookedText);
    auto emoji = Find(folders, kEmojiFile, kSystemEmoji, lookedEmoji);
    if (text && emoji) return FontFiles{*text, *emoji};
    error.clear();
    if (!text) error += std::string("no ") + kTextFile + " (install fonts-dejavu-core; looked in" + lookedText + ")";
    if (!emoji) {
        if (!error.empty()) error += "; ";
        error += std::string("no ") + kEmojiFile + " (install fonts-noto-color-emoji; looked in" + lookedEmoji + ")";
    }
    return std::nullopt;
}

}  // namespace app
