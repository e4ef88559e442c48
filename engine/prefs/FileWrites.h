// The two steps of a durable write that every file writer of ours takes: all bytes out (a short
// write or EINTR goes on), then the data on the disk. Each returns false with errno in `error`.
#pragma once

#include <string_view>

namespace engine {

bool WriteAll(int fd, std::string_view bytes, int& error);
bool SyncFile(int fd, int& error);

}  // namespace engine
