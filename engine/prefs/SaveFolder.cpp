/*
 * Tries the environment first and the user database last, taking a candidate only when it is
 * absolute. An empty path means no home was found and leads to the relative fallback.
 */
#include "engine/prefs/SaveFolder.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

constexpr const char* kFolderName = "letterloft";

// Relative values are ignored, as the XDG base directory rules ask: they would move the save with
// the working folder.
bool IsAbsolute(const char* value) { return value != nullptr && value[0] == '/'; }

std::filesystem::path HomeFromUserDatabase() {
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to suggest, hence the fixed size.
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found null, so both are tested. pw_dir points into
    // buffer and is copied into the returned path before buffer is freed.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        IsAbsolute(found->pw_dir))
        return found->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DefaultSaveFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); IsAbsolute(xdg))
        return std::filesystem::path(xdg) / kFolderName;
    std::filesystem::path home;
    if (const char* env = std::getenv("HOME"); IsAbsolute(env))
        home = env;
    else
        home = HomeFromUserDatabase();
    if (home.empty()) {
        Log::Warning("no home folder found; keeping the save in ./letterloft");
        return kFolderName;
    }
    return home / ".local" / "share" / kFolderName;
}

}  // namespace engine
