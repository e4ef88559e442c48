// Feeds arbitrary bytes to the save file reader. A file it accepts must be exactly the image the
// writer makes of the values read (each set of values has one image); a file it refuses must say why.
//
// Random bytes almost never carry a matching checksum, so each input is also decoded with a correct
// checksum line appended, which lets the search reach the entry parser behind it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/prefs/FilePrefsBackend.h"

namespace {

using engine::FilePrefsBackend;

void Expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "save fuzz: %s\n", what);
    std::abort();
}

void Check(std::string_view bytes) {
    const FilePrefsBackend::Decoded decoded = FilePrefsBackend::Decode(bytes);
    if (!decoded.fault.empty()) {
        Expect(decoded.values.empty(), "a refused file still gave values");
        return;
    }
    Expect(FilePrefsBackend::Encode(decoded.values) == bytes, "an accepted file is not the writer's image of its values");
}

std::string WithChecksum(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    uint32_t crc = FilePrefsBackend::Crc32(bytes);
    std::string line = "crc32 00000000\n";
    for (std::size_t i = 13; i >= 6; --i, crc >>= 4) line[i] = kHex[crc & 15];
    return std::string(bytes) + line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    Check(WithChecksum(bytes));
    return 0;
}
