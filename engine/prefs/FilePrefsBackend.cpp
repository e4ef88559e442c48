#include "engine/prefs/FilePrefsBackend.h"

#include "engine/base/Log.h"
#include "engine/prefs/FileWrites.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kMagic = "letterloft-prefs ";
constexpr std::string_view kChecksumTag = "crc32 ";
constexpr std::string_view kTemporaryTag = ".tmp-";
constexpr std::string_view kAsideTag = ".damaged-";
constexpr std::size_t kChecksumDigits = 8;

// Made at the first checksum, not at compile time: kept in the binary, the table is 1 KB of the
// page's module gzipped (random bits do not compress), and making it costs a few microseconds.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    return table;
}

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Log lines quote keys; a key can hold any byte, so control and non-ASCII bytes are shown as \xNN
// and long keys are cut.
std::string Quoted(std::string_view key) {
    constexpr std::size_t kShown = 40;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < key.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (key.size() > kShown) out += "...";
    return out + "\"";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only the writer's own spelling is accepted: digits with no leading zero (a lone "0" is fine).
bool IsCanonicalDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return text.size() == 1 || text[0] != '0';
}

enum class NumberFault { None, Malformed, OutOfRange };

template <typename Int>
NumberFault ParseCanonical(std::string_view text, Int& out) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (!IsCanonicalDigits(digits) || (negative && digits == "0")) return NumberFault::Malformed;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc::result_out_of_range) return NumberFault::OutOfRange;
    if (ec != std::errc() || end != text.data() + text.size()) return NumberFault::Malformed;
    return NumberFault::None;
}

bool ParseHex32(std::string_view text, uint32_t& out) {
    if (text.size() != kChecksumDigits) return false;
    out = 0;
    for (char c : text) {
        uint32_t digit;
        if (IsDigit(c))
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else
            return false;
        out = (out << 4) | digit;
    }
    return true;
}

std::string Hex32(uint32_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(kChecksumDigits, '0');
    for (std::size_t i = kChecksumDigits; i-- > 0; value >>= 4) out[i] = kHex[value & 15];
    return out;
}

FilePrefsBackend::Decoded Faulty(std::string fault) { return {{}, std::move(fault)}; }

FilePrefsBackend::Decoded DecodeEntries(std::string_view body) {
    FilePrefsBackend::Decoded result;
    std::size_t pos = 0;
    for (int entry = 1; pos < body.size(); ++entry) {
        const std::string where = "is damaged (entry " + std::to_string(entry);
        const std::size_t colon = body.find(':', pos);
        std::size_t keyLength = 0;
        if (colon == std::string_view::npos ||
            ParseCanonical(body.substr(pos, colon - pos), keyLength) != NumberFault::None ||
            keyLength > body.size() - colon - 1)
            return Faulty(where + ": bad key length)");
        const std::string_view key = body.substr(colon + 1, keyLength);
        const std::size_t equals = colon + 1 + keyLength;
        if (equals >= body.size() || body[equals] != '=') return Faulty(where + ": no '=' after the key)");
        const std::size_t lineEnd = body.find('\n', equals + 1);
        if (lineEnd == std::string_view::npos) return Faulty(where + ": unterminated value)");
        int32_t value = 0;
        switch (ParseCanonical(body.substr(equals + 1, lineEnd - equals - 1), value)) {
            case NumberFault::None: break;
            case NumberFault::Malformed: return Faulty(where + " " + Quoted(key) + ": bad number)");
            case NumberFault::OutOfRange: return Faulty(where + " " + Quoted(key) + ": value out of range)");
        }
        if (!result.values.empty()) {
            const std::string& previous = result.values.rbegin()->first;
            if (key == previous) return Faulty("is damaged (duplicate key " + Quoted(key) + ")");
            if (key < previous) return Faulty(where + " " + Quoted(key) + ": keys out of order)");
        }
        result.values.emplace_hint(result.values.end(), std::string(key), value);
        pos = lineEnd + 1;
    }
    return result;
}

// Reads at most kMaxFileSize + 1 bytes. Returns 0, or the errno that stopped it; ENOENT and ENOTDIR
// mean there is no file.
int ReadFile(const std::filesystem::path& path, std::string& bytes, bool& regular) {
    // O_NONBLOCK keeps a FIFO planted at the path from blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat info {};
    int error = 0;
    regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular) {
        std::array<char, 1 << 16> chunk;
        while (bytes.size() <= FilePrefsBackend::kMaxFileSize) {
            const ssize_t got = ::read(fd, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = errno;
                break;
            }
            if (got == 0) break;
            bytes.append(chunk.data(), static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return error;
}

// A rename or a new folder is only durable once the folder holding it is synced. File systems that
// cannot sync a folder say EINVAL; there is nothing more to do on those.
bool SyncFolder(const std::filesystem::path& folder, int& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    int syncError = 0;
    const bool ok = SyncFile(fd, syncError) || syncError == EINVAL;
    ::close(fd);
    if (!ok) error = syncError;
    return ok;
}

// Creates the missing folders top down, syncing each parent so the new entry survives a crash.
bool EnsureFolder(const std::filesystem::path& folder, int& error) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        error = ENOTDIR;
        return false;
    }
    std::vector<std::filesystem::path> missing;
    for (auto p = folder; !p.empty() && ::stat(p.c_str(), &info) != 0; p = p.parent_path()) {
        if (errno != ENOENT) {
            error = errno;
            return false;
        }
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
        auto parent = it->parent_path();
        if (!SyncFolder(parent.empty() ? "." : parent, error)) return false;
    }
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = ENOTDIR;
        return false;
    }
    return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    auto folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The file a save at `file` really lives in: a player may link prefs.dat to a file elsewhere (a
// synced folder), and a rename onto the link would replace the link, leaving its target behind for
// good. Follows links at the last step of the path only (a linked folder needs nothing: the rename
// goes through it); a link whose target does not exist yet names the file to create.
std::filesystem::path ThroughLinks(const std::filesystem::path& file) {
    constexpr int kMaxLinks = 40;  // as the kernel's own limit, so a loop of links ends
    std::filesystem::path at = file;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec || next.empty()) return at;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at;
}

// Unique within the process even with several backends on one file; O_EXCL guards against the rest.
std::atomic<uint64_t> temporarySerial{0};

}  // namespace

FilePrefsBackend::FilePrefsBackend(std::filesystem::path file) : file_(std::move(file)) {}

uint32_t FilePrefsBackend::Crc32(std::string_view bytes) {
    const std::array<uint32_t, 256>& table = CrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string FilePrefsBackend::Encode(const PrefsValues& values) {
    std::string out(kMagic);
    out += std::to_string(kFormatVersion);
    out += '\n';
    for (const auto& [key, value] : values) {
        out += std::to_string(key.size());
        out += ':';
        out += key;
        out += '=';
        out += std::to_string(value);
        out += '\n';
    }
    const uint32_t crc = Crc32(out);
    out += kChecksumTag;
    out += Hex32(crc);
    out += '\n';
    return out;
}

FilePrefsBackend::Decoded FilePrefsBackend::Decode(std::string_view bytes) {
    if (bytes.empty()) return Faulty("is empty");
    const std::size_t headerEnd = bytes.find('\n');
    const std::string_view header = bytes.substr(0, headerEnd);
    if (!header.starts_with(kMagic)) {
        if (headerEnd == std::string_view::npos && kMagic.starts_with(bytes)) return Faulty("is damaged (truncated)");
        return Faulty("is not a Letterloft save file");
    }
    if (headerEnd == std::string_view::npos) return Faulty("is damaged (truncated)");
    uint32_t version = 0;
    if (ParseCanonical(header.substr(kMagic.size()), version) != NumberFault::None || version == 0)
        return Faulty("is damaged (bad header)");
    if (version != kFormatVersion)
        return Faulty("was written by a newer version of the game (format " + std::to_string(version) + ")");

    // The checksum goes first: past it, any fault is a writer's bug rather than damage on disk.
    if (bytes.back() != '\n' || bytes.size() == headerEnd + 1) return Faulty("is damaged (truncated)");
    const std::size_t lastLine = bytes.rfind('\n', bytes.size() - 2) + 1;
    const std::string_view checksumLine = bytes.substr(lastLine, bytes.size() - 1 - lastLine);
    uint32_t stored = 0;
    if (!checksumLine.starts_with(kChecksumTag) ||
        !ParseHex32(checksumLine.substr(kChecksumTag.size()), stored))
        return Faulty("is damaged (truncated: no checksum line)");
    if (Crc32(bytes.substr(0, lastLine)) != stored) return Faulty("is damaged (checksum mismatch)");
    return DecodeEntries(bytes.substr(headerEnd + 1, lastLine - headerEnd - 1));
}

PrefsValues FilePrefsBackend::Load() {
    try {
        std::string bytes;
        bool regular = false;
        const int error = ReadFile(file_, bytes, regular);
        if (error == ENOENT || error == ENOTDIR) return {};
        std::string fault;
        if (error != 0) {
            fault = "could not be read (" + ErrorText(error) + ")";
        } else if (!regular) {
            fault = "is not a regular file";
        } else if (bytes.size() > kMaxFileSize) {
            fault = "is too large to be a save file";
        } else {
            Decoded decoded = Decode(bytes);
            if (decoded.fault.empty()) return std::move(decoded.values);
            fault = std::move(decoded.fault);
        }
        SetAside(fault);
    } catch (const std::exception& e) {
        Log::Error("save file " + file_.string() + " could not be loaded (" + e.what() + "); started from defaults");
    }
    return {};
}

void FilePrefsBackend::SetAside(std::string_view fault) {
    int error = 0;
    const auto aside = MoveAside(error);
    const std::string subject = "save file " + file_.string() + " " + std::string(fault);
    if (!aside.empty()) {
        Log::Error(subject + "; moved it aside to " + aside.string() + " and started from defaults");
        return;
    }
    if (error == ENOENT) {
        Log::Error(subject + "; it has disappeared since, so started from defaults");
        return;
    }
    damagedFileInTheWay_ = true;
    Log::Error(subject + "; could not move it aside (" + ErrorText(error) +
               "), so it is left in place and nothing will be saved over it; started from defaults");
}

std::filesystem::path FilePrefsBackend::MoveAside(int& error) const {
    // Beside the link's target, which is what is damaged; the link stays for the next save.
    const std::filesystem::path file = ThroughLinks(file_);
    const std::string base = file.native() + std::string(kAsideTag) + std::to_string(std::time(nullptr));
    constexpr int kAttempts = 1000;
    for (int n = 0; n < kAttempts; ++n) {
        const std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
        // link() refuses to replace an existing name, so an earlier damaged file is never lost.
        if (::link(file.c_str(), candidate.c_str()) == 0) {
            ::unlink(file.c_str());
            int ignored = 0;
            SyncFolder(FolderOf(file), ignored);
            return candidate;
        }
        if (errno == EEXIST) continue;
        // No hard links here (some file systems, or a folder at the path): check the name is free
        // and rename instead.
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) == 0) continue;
        if (::rename(file.c_str(), candidate.c_str()) == 0) {
            int ignored = 0;
            SyncFolder(FolderOf(file), ignored);
            return candidate;
        }
        error = errno;
        return {};
    }
    error = EEXIST;
    return {};
}

bool FilePrefsBackend::Fail(Failure kind, std::string_view what, int error) {
    const unsigned bit = 1u << static_cast<unsigned>(kind);
    if ((loggedFailures_ & bit) == 0) {
        loggedFailures_ |= bit;
        Log::Error("could not save progress to " + file_.string() + ": " + std::string(what) + " (" +
                   ErrorText(error) + ")");
    }
    return false;
}

bool FilePrefsBackend::Store(const PrefsValues& values) {
    try {
        int error = 0;
        if (damagedFileInTheWay_) {
            const auto aside = MoveAside(error);
            // ENOENT: someone removed it meanwhile, which is just as good.
            if (aside.empty() && error != ENOENT)
                return Fail(Failure::DamagedFileInTheWay, "the damaged file there cannot be moved aside", error);
            damagedFileInTheWay_ = false;
            if (!aside.empty())
                Log::Warning("moved the damaged save file " + file_.string() + " aside to " + aside.string());
        }
        const std::string image = Encode(values);
        const std::filesystem::path file = ThroughLinks(file_);
        const std::filesystem::path folder = FolderOf(file);
        if (!EnsureFolder(folder, error)) return Fail(Failure::CreateFolder, "cannot create its folder", error);

        // The temporary sits next to the file so the rename stays within one file system, and
        // carries the writer's pid so a later save can tell an abandoned one from a live one.
        std::string temporary;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporary = file.native() + std::string(kTemporaryTag) + std::to_string(::getpid()) + "-" +
                        std::to_string(temporarySerial.fetch_add(1));
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) return Fail(Failure::OpenTemporary, "cannot create a temporary file", errno);

        const bool written = WriteAll(fd, image, error);
        const bool synced = written && SyncFile(fd, error);
        const int closeError = ::close(fd) == 0 ? 0 : errno;
        if (!written || !synced || closeError != 0) {
            ::unlink(temporary.c_str());
            if (!written) return Fail(Failure::Write, "cannot write the temporary file", error);
            if (!synced) return Fail(Failure::Sync, "cannot flush the temporary file", error);
            return Fail(Failure::Write, "cannot write the temporary file", closeError);
        }
        if (::rename(temporary.c_str(), file.c_str()) != 0) {
            error = errno;
            ::unlink(temporary.c_str());
            return Fail(Failure::Rename, "cannot replace the old file", error);
        }
        if (!SyncFolder(folder, error)) return Fail(Failure::SyncFolder, "cannot flush its folder", error);
        RemoveStaleTemporaries(file);
        loggedFailures_ = 0;
        return true;
    } catch (const std::exception& e) {
        return Fail(Failure::Write, e.what(), EIO);
    }
}

void FilePrefsBackend::RemoveStaleTemporaries(const std::filesystem::path& file) const {
    const std::filesystem::path folder = FolderOf(file);
    const std::string prefix = file.filename().native() + std::string(kTemporaryTag);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().native();
        if (!name.starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        const std::size_t dash = rest.find('-');
        pid_t pid = 0;
        if (dash == std::string_view::npos || ParseCanonical(rest.substr(0, dash), pid) != NumberFault::None || pid <= 0)
            continue;
        // Only a writer that no longer exists has surely given its file up.
        if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

}  // namespace engine
