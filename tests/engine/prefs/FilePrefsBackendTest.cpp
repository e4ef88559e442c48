/*
 * Checks how FilePrefsBackend turns values into a checksummed text image, reads it back, and
 * treats files it cannot accept. Layout and parser tests call Encode and Decode on strings, while
 * the rest go through Load and Store inside a ScratchFolder. Where logging matters, a LogSinkScope
 * over a MemoryLogSink is set up before the backend is used, so a silent success can be told from
 * a reported fault. Sealed gives hand-made images a valid checksum, so that a bad entry is not
 * hidden behind a checksum mismatch. Many checks read through a second backend object, so the
 * answer has to come from disk.
 */
#include "engine/prefs/FilePrefsBackend.h"

#include "ScratchFolder.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <random>

namespace engine {
namespace {

using testing_prefs::FolderNames;
using testing_prefs::ReadBytes;
using testing_prefs::ScratchFolder;
using testing_prefs::WriteBytes;

// Appends a correct checksum line, so a test can craft a file whose only fault is the one it wants.
std::string Sealed(std::string body) {
    // The line needs 16 bytes: 6 for "crc32 ", 8 hex digits, the newline and the terminating zero.
    char line[32];
    std::snprintf(line, sizeof line, "crc32 %08x\n", FilePrefsBackend::Crc32(body));
    // The checksum covers the body only, not its own line. The body must already end in a newline,
    // or the checksum would be glued to the last entry.
    return body + line;
}

// Keys that would break a reader that splits on newlines or on the first '=', plus both int32
// limits. Built once and shared by the round-trip and fuzz tests.
const PrefsValues& AwkwardValues() {
    static const PrefsValues values = {
        {"", 1},
        {" ", 2},
        {"a=b", INT32_MIN},
        {"=", INT32_MAX},
        {"line\nbreak", 0},
        {"\n", -1},
        {"crc32 00000000", 3},   // looks like the checksum line
        {"3:abc=4", 4},          // looks like an entry
        {"letterloft-prefs 1", 5},
        {std::string("nul\0byte", 8), 6},
        {"\xff\xfe raw bytes", 7},
        {"ünïcødé 単語 🧩", 8},
        {std::string(5000, 'k'), 9},
    };
    // Safe to return by reference because the map is static and lives until the program ends.
    return values;
}

TEST(FilePrefsBackendTest, MissingFileIsAFreshInstall) {
    ScratchFolder folder;
    MemoryLogSink log;
    LogSinkScope scope(log);
    // The second path lacks even its parent folder, which must count as a fresh install too and
    // not as an error.
    for (const auto& file : {folder / "prefs.dat", folder / "not-yet" / "prefs.dat"}) {
        FilePrefsBackend backend(file);
        EXPECT_TRUE(backend.Load().empty());
    }
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(folder.Names().empty()) << "loading must not create anything";
}

TEST(FilePrefsBackendTest, AwkwardKeysAndLimitsRoundTrip) {
    ScratchFolder folder;
    MemoryLogSink log;
    LogSinkScope scope(log);
    // The folder does not exist yet: Store makes it.
    const auto file = folder / "deep" / "er" / "prefs.dat";
    // Each step builds a new backend, so Load cannot be answered from anything an earlier object
    // remembers.
    ASSERT_TRUE(FilePrefsBackend(file).Store(AwkwardValues()));
    EXPECT_EQ(FilePrefsBackend(file).Load(), AwkwardValues());
    // Replacing an existing file, with fewer keys.
    ASSERT_TRUE(FilePrefsBackend(file).Store({{"only", 1}}));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(FilePrefsBackend(file).Load(), (PrefsValues{{"only", 1}}));
    ASSERT_TRUE(FilePrefsBackend(file).Store({}));
    // An empty store is still written as a file. The folder check below finds prefs.dat, so this
    // is not the missing-file case again.
    EXPECT_TRUE(FilePrefsBackend(file).Load().empty());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(FolderNames(file.parent_path()), std::vector<std::string>{"prefs.dat"}) << "a temporary was left behind";
}

// The layout is what older and newer builds must agree on, so it is pinned byte for byte.
TEST(FilePrefsBackendTest, ImageLayout) {
    EXPECT_EQ(FilePrefsBackend::Crc32("123456789"), 0xCBF43926u);  // the standard check value
    EXPECT_EQ(FilePrefsBackend::Crc32(""), 0u);
    // The number before the colon is the key's length in bytes, which is what lets a key hold '='
    // or a newline. For "a\n=" it is 3, so the reader takes three bytes, then the separator '=',
    // then -12; hence the two '=' in a row.
    EXPECT_EQ(FilePrefsBackend::Encode({{"LEVEL", 3}, {"a\n=", -12}}),
              Sealed("letterloft-prefs 1\n5:LEVEL=3\n3:a\n==-12\n"));
    EXPECT_EQ(FilePrefsBackend::Encode({}), Sealed("letterloft-prefs 1\n"));
}

// One unreadable image. The fault is matched as a substring of the log message, so it may be just
// the telling part of it.
struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* fault;  // expected in the log line
};

std::vector<DamagedCase> DamagedCases() {
    const std::string good = FilePrefsBackend::Encode({{"COINS", 250}, {"LEVEL", 17}, {"MUSIC", 1}});
    // Cut points are searched for instead of counted, so they follow the image if its values
    // change.
    const std::size_t secondEntry = good.find("5:LEVEL");
    const std::size_t checksumLine = good.find("crc32 ");
    std::string flipped = good;
    // "5:LEVEL=" is 8 bytes long, so this lands on the '1'. 0x31 ^ 0x04 is 0x35, a '5', and the
    // entry then reads 57: still well formed, so only the checksum can expose it.
    flipped[secondEntry + 8] ^= 0x04;  // the 1 of "17"
    std::string wrongChecksum = good;
    // The final byte is the newline, so size - 2 is the last checksum digit. Swapping in another
    // hex digit keeps the line well formed but makes its value wrong.
    wrongChecksum[good.size() - 2] = wrongChecksum[good.size() - 2] == '0' ? '1' : '0';
    // Faults have a precedence that these cases pin. A bad header is reported even when the
    // checksum line is absent, and a prefix of the magic counts as truncated, not foreign. Text
    // after the checksum line means the file no longer ends in one, so it is reported as
    // truncated. Entry faults are sealed so that the checksum passes first; 2147483648 and
    // -2147483649 are each one step outside int32.
    return {
        {"empty", "", "is empty"},
        {"foreign text", "[settings]\nvolume=3\n", "is not a Letterloft save file"},
        {"foreign binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "is not a Letterloft save file"},
        {"future version", Sealed("letterloft-prefs 2\n5:LEVEL=3\n"), "newer version of the game (format 2)"},
        {"bad version", "letterloft-prefs one\n", "bad header"},
        {"truncated in the magic", good.substr(0, 5), "truncated"},
        {"truncated after the header", good.substr(0, good.find('\n') + 1), "truncated"},
        {"truncated in an entry", good.substr(0, secondEntry + 4), "truncated"},
        {"truncated before the checksum", good.substr(0, checksumLine), "truncated"},
        {"truncated in the checksum", good.substr(0, checksumLine + 9), "truncated"},
        {"last newline missing", good.substr(0, good.size() - 1), "truncated"},
        {"one flipped byte", flipped, "checksum mismatch"},
        {"wrong checksum", wrongChecksum, "checksum mismatch"},
        {"data after the checksum", good + "5:LEVEL=99\n", "truncated: no checksum line"},
        {"duplicate key", Sealed("letterloft-prefs 1\n5:LEVEL=3\n5:LEVEL=4\n"), "duplicate key \"LEVEL\""},
        {"bad number", Sealed("letterloft-prefs 1\n5:LEVEL=3x\n"), "entry 1 \"LEVEL\": bad number"},
        {"no number", Sealed("letterloft-prefs 1\n5:LEVEL=\n"), "bad number"},
        {"leading zero", Sealed("letterloft-prefs 1\n5:LEVEL=03\n"), "bad number"},
        {"above int32", Sealed("letterloft-prefs 1\n5:LEVEL=2147483648\n"), "value out of range"},
        {"below int32", Sealed("letterloft-prefs 1\n5:LEVEL=-2147483649\n"), "value out of range"},
        {"huge number", Sealed("letterloft-prefs 1\n5:LEVEL=99999999999999999999999\n"), "value out of range"},
        {"key longer than the file", Sealed("letterloft-prefs 1\n900:LEVEL=3\n"), "entry 1: bad key length"},
        {"key length missing", Sealed("letterloft-prefs 1\nLEVEL=3\n"), "bad key length"},
        {"keys out of order", Sealed("letterloft-prefs 1\n5:LEVEL=3\n5:COINS=4\n"), "entry 2 \"COINS\": keys out of order"},
    };
}

// For each damaged image: Load returns nothing, logs one error naming the fault and the new
// location, and renames the file. The same backend must then be able to save normally.
TEST(FilePrefsBackendTest, DamagedFilesAreSetAsideAndTheStoreStartsEmpty) {
    for (const auto& c : DamagedCases()) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const auto file = folder / "prefs.dat";
        WriteBytes(file, c.bytes);
        MemoryLogSink log;
        LogSinkScope scope(log);
        FilePrefsBackend backend(file);

        EXPECT_TRUE(backend.Load().empty());
        ASSERT_EQ(log.entries.size(), 1u);
        const LogEntry& entry = log.entries[0];
        EXPECT_EQ(entry.level, LogLevel::Error);
        // The space after the path makes sure the full file name was logged, not merely a longer
        // name that begins with it.
        EXPECT_NE(entry.message.find("save file " + file.string() + " "), std::string::npos) << entry.message;
        EXPECT_NE(entry.message.find(c.fault), std::string::npos) << entry.message;
        const auto names = folder.Names();
        // A single entry proves the file was moved and not copied: prefs.dat itself is gone and
        // only the set-aside name remains.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(names[0].starts_with("prefs.dat.damaged-")) << names[0];
        EXPECT_NE(entry.message.find("moved it aside to " + (folder / names[0]).string()), std::string::npos)
            << entry.message;
        EXPECT_EQ(ReadBytes(folder / names[0]), c.bytes) << "the set-aside copy must keep the original bytes";

        ASSERT_TRUE(backend.Store({{"LEVEL", 1}}));
        EXPECT_EQ(FilePrefsBackend(file).Load(), (PrefsValues{{"LEVEL", 1}}));
        // Checked again after Store, since neither the new save nor its cleanup may touch the
        // set-aside bytes. The log count below likewise shows that saving and reloading added no
        // message.
        EXPECT_EQ(ReadBytes(folder / names[0]), c.bytes);
        EXPECT_EQ(log.entries.size(), 1u);
    }
}

TEST(FilePrefsBackendTest, RepeatedDamageNeverOverwritesAnEarlierSetAsideFile) {
    ScratchFolder folder;
    const auto file = folder / "prefs.dat";
    MemoryLogSink log;
    LogSinkScope scope(log);
    // Within one second the time stamp repeats, so later copies need their own suffix.
    for (int i = 0; i < 3; ++i) {
        WriteBytes(file, "junk " + std::to_string(i));
        EXPECT_TRUE(FilePrefsBackend(file).Load().empty());
    }
    std::vector<std::string> kept;
    for (const auto& name : folder.Names()) kept.push_back(ReadBytes(folder / name));
    // The set-aside names depend on the clock, so the contents are compared in sorted order and
    // the names are ignored.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"junk 0", "junk 1", "junk 2"}));
    EXPECT_EQ(log.entries.size(), 3u);
}

TEST(FilePrefsBackendTest, SomethingOtherThanAFileAtThePathIsSetAsideWithoutHanging) {
    struct Case {
        const char* name;
        // Returns void because the pipe case uses ASSERT_EQ, which leaves the enclosing function
        // with a bare return.
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"folder", [](const auto& p) { std::filesystem::create_directory(p); }},
        // Opening a pipe with no writer would block a plain open() forever.
        {"named pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const auto file = folder / "prefs.dat";
        c.make(file);
        MemoryLogSink log;
        LogSinkScope scope(log);
        FilePrefsBackend backend(file);
        EXPECT_TRUE(backend.Load().empty());
        // The message is shown only when there is one; indexing an empty log would be undefined
        // behaviour.
        EXPECT_TRUE(log.Contains("is not a regular file")) << (log.entries.empty() ? "" : log.entries[0].message);
        ASSERT_TRUE(backend.Store({{"LEVEL", 2}}));
        EXPECT_EQ(backend.Load(), (PrefsValues{{"LEVEL", 2}}));
        // Two entries: the folder or pipe under its set-aside name, and the regular file that
        // Store has just made.
        EXPECT_EQ(folder.Names().size(), 2u);
    }
}

// Over every prefix and every single-byte change of a good image, none may pass for a good file.
TEST(FilePrefsBackendTest, EveryTruncationAndEveryFlippedByteIsCaught) {
    const std::string good = FilePrefsBackend::Encode({{"COINS", -250}, {"a=\nb", 17}, {"LEVEL", INT32_MAX}});
    // Guards the loops below: if the whole image were itself rejected, every damaged variant would
    // pass without proving anything.
    ASSERT_TRUE(FilePrefsBackend::Decode(good).fault.empty());
    // Stops one short of the full size, because the complete image is the one prefix that must be
    // accepted. Length 0 covers the empty file.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const auto decoded = FilePrefsBackend::Decode(std::string_view(good).substr(0, length));
        EXPECT_FALSE(decoded.fault.empty()) << "prefix of " << length << " bytes was accepted";
        // A fault must come with no values, so a caller never receives the entries parsed before
        // the damage.
        EXPECT_TRUE(decoded.values.empty());
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        // The masks change the lowest bit, the ASCII letter case, the top bit, and all eight bits.
        // The case change matters in the checksum line: an 'a' turned into 'A' is the same hex
        // number, yet must be refused.
        for (unsigned mask : {0x01u, 0x20u, 0x80u, 0xffu}) {
            std::string bad = good;
            // Going through unsigned char stops a negative char from being sign-extended before
            // the XOR.
            bad[at] = static_cast<char>(static_cast<unsigned char>(bad[at]) ^ mask);
            EXPECT_FALSE(FilePrefsBackend::Decode(bad).fault.empty()) << "byte " << at << " ^ " << mask << " was accepted";
        }
    }
}

// Random bytes and random edits of a good image: the reader must survive all of them, and whatever
// it does accept must be exactly what the writer would have written for those values.
TEST(FilePrefsBackendTest, FuzzedImagesNeverCrashTheReader) {
    // A fixed seed makes a failing round come back on the next run with the same standard library.
    std::mt19937 rng(20240611);
    // Uniform in 0 to n - 1. Zero is answered directly, because n - 1 would wrap to the largest
    // size_t.
    auto below = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto randomBytes = [&](std::size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(below(256));
        return s;
    };
    const std::string good = FilePrefsBackend::Encode(AwkwardValues());
    // Mostly characters the layout itself uses, so an edit often gives something nearly valid
    // instead of obvious junk.
    const std::string alphabet = "0123456789:=-\nletrofpscabx ";
    int accepted = 0;
    // Rounds rotate through three sources: random bytes, an edited image full of awkward keys, and
    // an edited image with no entries.
    for (int round = 0; round < 6000; ++round) {
        std::string image;
        if (round % 3 == 0) {
            image = randomBytes(below(120));
        } else {
            image = round % 3 == 1 ? good : FilePrefsBackend::Encode({});
            // Makes one to four edits; the test-then-decrement form ends the loop at zero without
            // an extra pass.
            for (std::size_t edits = 1 + below(4); edits-- > 0;) {
                // The position may equal the size, meaning the end of the image. Inserting there
                // appends and erasing there does nothing, but overwriting needs the bounds check
                // in case 0.
                const std::size_t at = below(image.size() + 1);
                switch (below(4)) {
                    case 0: if (at < image.size()) image[at] = alphabet[below(alphabet.size())]; break;
                    case 1: image.insert(at, 1, alphabet[below(alphabet.size())]); break;
                    case 2: image.erase(at, below(8)); break;
                    // Copies up to 11 bytes from elsewhere in the image, which can duplicate parts
                    // of entries. If earlier edits emptied the image, below(0) gives 0 and
                    // substr(0) is still legal.
                    default: image.insert(at, image.substr(below(image.size()), below(12))); break;
                }
            }
            // Half of the edited images get a fresh checksum so the entry parser sees them too.
            if (round % 2 == 0) {
                // Searches from the end because one of the awkward keys also begins with "crc32 ".
                // When no such text is left, the whole image is taken as the body.
                const auto line = image.rfind("crc32 ");
                image = Sealed(image.substr(0, line == std::string::npos ? image.size() : line));
            }
        }
        const auto decoded = FilePrefsBackend::Decode(image);
        if (decoded.fault.empty()) {
            ++accepted;
            // Each set of values has exactly one accepted spelling. If "5:LEVEL=03" were read as
            // 3, it would be encoded again as "5:LEVEL=3" and differ from the input here.
            EXPECT_EQ(FilePrefsBackend::Encode(decoded.values), image);
        } else {
            EXPECT_TRUE(decoded.values.empty());
        }
    }
    // Acceptance does happen: an edit that only touches the old checksum digits is undone when the
    // image is resealed.
    EXPECT_GT(accepted, 0) << "the fuzzer never produced a valid image; it is not reaching the entry parser";

    // A few through the real file, where a bad one must also be set aside.
    ScratchFolder folder;
    const auto file = folder / "prefs.dat";
    MemoryLogSink log;
    LogSinkScope scope(log);
    for (int round = 0; round < 40; ++round) {
        std::string image = good;
        // Removes one to three bytes, starting inside the image, so at least one byte is always
        // lost.
        image.erase(below(image.size()), 1 + below(3));
        WriteBytes(file, image);
        EXPECT_TRUE(FilePrefsBackend(file).Load().empty());
        // The path must be free again after each load, since the next round writes a new file
        // there.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(log.entries.size(), 40u);
}

TEST(FilePrefsBackendTest, FailedStoresLogOncePerKindAndRecover) {
    ScratchFolder folder;
    // A plain file where the save folder should be: no folder can be made there, even by root.
    const auto blocker = folder / "blocker";
    WriteBytes(blocker, "x");
    // The parent of this path is a regular file, so creating the save folder has to fail.
    const auto file = blocker / "prefs.dat";
    MemoryLogSink log;
    LogSinkScope scope(log);
    FilePrefsBackend backend(file);

    EXPECT_FALSE(backend.Store({{"LEVEL", 1}}));
    // A second failure for the same reason: Store still returns false, but the log must not grow.
    EXPECT_FALSE(backend.Store({{"LEVEL", 2}}));
    ASSERT_EQ(log.entries.size(), 1u) << "a save retried on every pause must not flood the log";
    EXPECT_EQ(log.entries[0].level, LogLevel::Error);
    EXPECT_NE(log.entries[0].message.find(file.string()), std::string::npos) << log.entries[0].message;
    EXPECT_NE(log.entries[0].message.find("folder"), std::string::npos) << log.entries[0].message;

    // With the blocker gone, Store can create a folder of that name and put the save in it.
    std::filesystem::remove(blocker);
    EXPECT_TRUE(backend.Store({{"LEVEL", 3}}));
    EXPECT_EQ(FilePrefsBackend(file).Load(), (PrefsValues{{"LEVEL", 3}}));

    // Once a save has worked, the same trouble coming back is news again.
    std::filesystem::remove_all(blocker);
    WriteBytes(blocker, "x");
    EXPECT_FALSE(backend.Store({{"LEVEL", 4}}));
    // Two in total: one from the first run of failures and one from after the successful save.
    EXPECT_EQ(log.entries.size(), 2u);
}

// A player who keeps the save elsewhere (a synced folder) links prefs.dat to it: every save goes to
// the link's target, written atomically in the target's folder, and the link stays a link.
TEST(FilePrefsBackendTest, ASaveFileThatIsALinkIsWrittenThroughToItsTarget) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // Makes the link (or links) at `file`; returns the file that should hold the save.
        std::function<fs::path(const ScratchFolder&, const fs::path& file)> make;
    };
    const Case cases[] = {
        {"absolute link to another folder",
         [](const ScratchFolder& f, const fs::path& file) {
             fs::create_directory(f / "synced");
             WriteBytes(f / "synced" / "save", FilePrefsBackend::Encode({{"LEVEL", 1}}));
             fs::create_symlink(f / "synced" / "save", file);
             return f / "synced" / "save";
         }},
        {"relative link",
         [](const ScratchFolder& f, const fs::path& file) {
             fs::create_directory(f / "synced");
             WriteBytes(f / "synced" / "save", FilePrefsBackend::Encode({{"LEVEL", 1}}));
             // A relative link is resolved from the folder that holds the link, so this means
             // game/../synced/save, whatever the working folder is.
             fs::create_symlink("../synced/save", file);
             return f / "synced" / "save";
         }},
        {"link to a link",
         [](const ScratchFolder& f, const fs::path& file) {
             fs::create_directory(f / "synced");
             WriteBytes(f / "synced" / "save", FilePrefsBackend::Encode({{"LEVEL", 1}}));
             // Also relative, this time to the synced folder. Two hops are needed to get from
             // prefs.dat to the real save.
             fs::create_symlink("save", f / "synced" / "current");
             fs::create_symlink(f / "synced" / "current", file);
             return f / "synced" / "save";
         }},
        {"link to a save not made yet",
         [](const ScratchFolder& f, const fs::path& file) {
             fs::create_directory(f / "synced");
             // A dangling link: the synced folder exists but the save does not. Loading must be
             // silent and empty, and the first Store creates the target.
             fs::create_symlink(f / "synced" / "save", file);
             return f / "synced" / "save";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        fs::create_directory(folder / "game");
        const auto file = folder / "game" / "prefs.dat";
        const fs::path target = c.make(folder, file);
        // Taken before the backend runs, because Store creates a missing target and would hide the
        // difference.
        const bool existed = fs::exists(target);
        MemoryLogSink log;
        LogSinkScope scope(log);

        FilePrefsBackend backend(file);
        EXPECT_EQ(backend.Load(), existed ? (PrefsValues{{"LEVEL", 1}}) : PrefsValues());
        ASSERT_TRUE(backend.Store({{"LEVEL", 2}}));
        // The second save shows that the link still works after the first, and that a target
        // already in place can be replaced.
        ASSERT_TRUE(backend.Store({{"LEVEL", 3}}));

        EXPECT_TRUE(fs::is_symlink(file)) << "the link was replaced by a file of its own";
        // Reads the target directly, so the result does not rest on the backend's own handling of
        // links.
        EXPECT_EQ(FilePrefsBackend::Decode(ReadBytes(target)).values, (PrefsValues{{"LEVEL", 3}}));
        EXPECT_EQ(FilePrefsBackend(file).Load(), (PrefsValues{{"LEVEL", 3}}));
        EXPECT_EQ(FolderNames(folder / "game"), (std::vector<std::string>{"prefs.dat"})) << "nothing is left beside the link";
        // Looks for leftovers by name instead of comparing the full list, because the
        // link-to-a-link case also keeps "current" in this folder.
        for (const auto& name : FolderNames(target.parent_path()))
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
        EXPECT_TRUE(log.entries.empty());
    }
}

// A damaged save behind a link is set aside beside its target, and the next save makes a fresh
// target; the link itself is left alone.
TEST(FilePrefsBackendTest, ADamagedSaveBehindALinkIsSetAsideBesideItsTarget) {
    namespace fs = std::filesystem;
    ScratchFolder folder;
    fs::create_directory(folder / "synced");
    fs::create_directory(folder / "game");
    const auto target = folder / "synced" / "save";
    const auto file = folder / "game" / "prefs.dat";
    WriteBytes(target, "not a save at all");
    fs::create_symlink(target, file);
    MemoryLogSink log;
    LogSinkScope scope(log);

    FilePrefsBackend backend(file);
    EXPECT_TRUE(backend.Load().empty());
    ASSERT_TRUE(backend.Store({{"LEVEL", 2}}));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(FolderNames(folder / "game"), (std::vector<std::string>{"prefs.dat"}));
    const auto names = FolderNames(folder / "synced");
    // The fresh save and the damaged one. Names come back sorted, and "save" sorts before anything
    // longer that starts with it.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "save");
    EXPECT_TRUE(names[1].starts_with("save.damaged-")) << names[1];
    EXPECT_EQ(ReadBytes(folder / "synced" / names[1]), "not a save at all");
    EXPECT_EQ(FilePrefsBackend(file).Load(), (PrefsValues{{"LEVEL", 2}}));
}

TEST(FilePrefsBackendTest, LeftoverTemporariesAreIgnoredAndCleanedUp) {
    ScratchFolder folder;
    const auto file = folder / "prefs.dat";
    ASSERT_TRUE(FilePrefsBackend(file).Store({{"LEVEL", 5}}));

    // A pid that surely has no process behind it: a child that has exited and been reaped.
    const pid_t gone = ::fork();
    // _exit ends the child at once, without running the exit handlers or flushing the output
    // buffers it inherited from the test process.
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    // Until it is reaped, an exited child still occupies its pid and could pass for a running
    // process.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string abandoned = "prefs.dat.tmp-" + std::to_string(gone) + "-0";
    // The parent of the test process stands for another program that is saving right now, so its
    // temporary must be kept.
    const std::string live = "prefs.dat.tmp-" + std::to_string(::getppid()) + "-0";
    // Has the dead pid but another base name, so cleanup that looked only at the ".tmp-" part
    // would wrongly delete it.
    const std::string unrelated = "notes.tmp-" + std::to_string(gone) + "-0";
    const std::string good = ReadBytes(file);
    // Half an image would be reported as damaged if Load ever picked it up.
    WriteBytes(folder / abandoned, good.substr(0, good.size() / 2));
    WriteBytes(folder / live, "being written");
    WriteBytes(folder / unrelated, "not ours");

    MemoryLogSink log;
    LogSinkScope scope(log);
    FilePrefsBackend backend(file);
    EXPECT_EQ(backend.Load(), (PrefsValues{{"LEVEL", 5}}));
    ASSERT_TRUE(backend.Store({{"LEVEL", 6}}));
    // Only the abandoned temporary is gone. The expected list is in sorted order, as Names returns
    // it.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{unrelated, "prefs.dat", live}));
    EXPECT_TRUE(log.entries.empty());
}

}  // namespace
}  // namespace engine
