/*
 * Repeats write and fsync until the work is done or an error other than EINTR stops it.
 */
#include "engine/prefs/FileWrites.h"

#include <cerrno>
#include <cstddef>

#include <unistd.h>

namespace engine {

bool WriteAll(int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A zero return sets no errno, so EIO stands in; counting it as progress could loop
            // forever.
            error = put < 0 ? errno : EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool SyncFile(int fd, int& error) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        error = errno;
        return false;
    }
    return true;
}

}  // namespace engine
