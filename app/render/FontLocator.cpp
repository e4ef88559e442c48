/*
 * Finds the two font files, text and emoji. Locate runs Find once for each, and Find takes the
 * first hit in a fixed order: the folders passed in, the known system paths, then a walk through
 * the font roots. Places that had no match are collected on the way and reach the caller only when
 * a font is missing. One font alone is no result.
 */
#include "app/render/FontLocator.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

namespace app {
namespace fs = std::filesystem;

namespace {

const char* const kSystemText[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                   "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"};
const char* const kSystemEmoji[] = {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
                                    "/usr/share/fonts/noto/NotoColorEmoji.ttf"};

// N is deduced from the array, so the two system lists may differ in length. Each entry added to
// looked starts with a space, which is why Locate's message has none after "looked in".
template <std::size_t N>
std::optional<fs::path> Find(const std::vector<fs::path>& folders, const char* file, const char* const (&system)[N],
                             std::string& looked) {
    std::error_code ec;
    for (const fs::path& folder : folders) {
        fs::path candidate = folder / file;
        // The error_code overload makes a missing or unreadable path a plain "no" instead of an
        // exception.
        if (fs::is_regular_file(candidate, ec)) return candidate;
        looked += " " + candidate.string();
    }
    for (const char* path : system) {
        if (fs::is_regular_file(path, ec)) return fs::path(path);
        looked += std::string(" ") + path;
    }
    const std::vector<fs::path> roots = FontLocator::FontRoots();
    if (auto found = FontLocator::FindUnder(roots, file)) return found;
    for (const fs::path& root : roots) looked += " " + root.string() + "/**";
    return std::nullopt;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // Unset becomes empty, because a std::string can't be built from a null pointer.
    return value ? value : "";
}

}  // namespace

std::vector<fs::path> FontLocator::SearchFolders(const std::string& option) {
    std::vector<fs::path> folders;
    if (!option.empty()) folders.emplace_back(option);
    std::error_code ec;
    // Linux's link to the running program. /opt/game/bin/letterloft leads to
    // /opt/game/share/letterloft/fonts; if the link can't be resolved, that folder is left out.
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (!ec) folders.push_back(exe.parent_path().parent_path() / "share" / "letterloft" / "fonts");
#ifdef LETTERLOFT_SOURCE_DIR
    folders.push_back(fs::path(LETTERLOFT_SOURCE_DIR) / "assets" / "fonts");
#endif
    return folders;
}

std::vector<fs::path> FontLocator::FontRoots() {
    std::vector<fs::path> roots;
    const std::string home = Env("HOME");
    const std::string dataHome = Env("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is treated as unset, and the folder under HOME takes its place.
    if (!dataHome.empty() && fs::path(dataHome).is_absolute()) roots.push_back(fs::path(dataHome) / "fonts");
    else if (!home.empty()) roots.push_back(fs::path(home) / ".local" / "share" / "fonts");
    if (!home.empty()) roots.push_back(fs::path(home) / ".fonts");
    std::string dataDirs = Env("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    std::istringstream dirs(dataDirs);
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && fs::path(dir).is_absolute()) roots.push_back(fs::path(dir) / "fonts");
    return roots;
}

std::optional<fs::path> FontLocator::FindUnder(const std::vector<fs::path>& roots, const char* file) {
    std::error_code ec;
    for (const fs::path& root : roots) {
        if (!fs::is_directory(root, ec)) continue;
        // Unreadable folders are passed over, not a reason to give up on the rest of the root.
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            // Depth 0 is an entry directly in the root. An entry at the limit is still compared by
            // name, only not descended into, which bounds the walk.
            if (it.depth() >= kRootDepth) it.disable_recursion_pending();
            if (it->path().filename() == file && it->is_regular_file(ec)) return it->path();
        }
    }
    return std::nullopt;
}

std::optional<FontFiles> FontLocator::Locate(const std::vector<fs::path>& folders, std::string& error) {
    // Both searches run before either is judged, so one message can name both missing fonts.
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
