// The desktop save file. Every save replaces the whole file atomically, so a crash or a kill at any
// instant leaves either the old values or the new ones on disk, never a mix of both. A save file that
// is a symbolic link is written through: the link's target is replaced, in its own folder.
#pragma once

#include "engine/prefs/PrefsBackend.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The file is text with a binary-safe body:
//   letterloft-prefs 1\n
//   <key length>:<key bytes>=<value>\n     one per key, in ascending key order
//   crc32 <8 lowercase hex digits>\n      CRC-32 of every byte before this line
// Numbers are plain decimal with no leading zeros, so every set of values has exactly one image.
class FilePrefsBackend final : public PrefsBackend {
public:
    static constexpr int kFormatVersion = 1;
    // Far above any real save; stops a stray huge file from being read into memory.
    static constexpr std::size_t kMaxFileSize = 16u << 20;

    explicit FilePrefsBackend(std::filesystem::path file);

    PrefsValues Load() override;
    bool Store(const PrefsValues& values) override;

    const std::filesystem::path& File() const { return file_; }

    // The file image on its own, for tools and for tests that craft damaged files.
    struct Decoded {
        PrefsValues values;
        // Empty when the image is good; otherwise what is wrong, worded to follow the file's name
        // in a log line ("is damaged (checksum mismatch)").
        std::string fault;
    };
    static std::string Encode(const PrefsValues& values);
    static Decoded Decode(std::string_view bytes);
    // The CRC-32 of zip and PNG (reflected 0xEDB88320).
    static uint32_t Crc32(std::string_view bytes);

private:
    enum class Failure : unsigned { DamagedFileInTheWay, CreateFolder, OpenTemporary, Write, Sync, Rename, SyncFolder };

    bool Fail(Failure kind, std::string_view what, int error);
    // Renames the current file to "<file>.damaged-<unix time>[-n]" without replacing an earlier
    // one; returns the new path, or an empty path with `error` set.
    std::filesystem::path MoveAside(int& error) const;
    void SetAside(std::string_view fault);
    // Temporaries of `file` (the save's real file) left by writers that no longer run.
    void RemoveStaleTemporaries(const std::filesystem::path& file) const;

    std::filesystem::path file_;
    // One bit per Failure already reported, so a save retried on every pause does not flood the
    // log; cleared by the next save that works.
    unsigned loggedFailures_ = 0;
    // Load found a bad file it could not move away. Stores refuse to write over it until it moves.
    bool damagedFileInTheWay_ = false;
};

}  // namespace engine
