/*
 * Gives the content checks their contact with the system: a test of clues against the emoji font,
 * whole files read through POSIX calls, and faults printed on stderr. The font test is a callable
 * that owns SDL_ttf and the opened fonts, so its holder needs no closing step. Failures to open or
 * read come back as an empty optional with the reason in the caller's string, while PrintFaults
 * only prints and leaves the exit status to its caller.
 */
#include "app/ContentCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <SDL_ttf.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/render/FontLocator.h"
#include "app/render/GlyphCache.h"

namespace app {
namespace {

// SDL_ttf and the font, for as long as the test is held.
struct EmojiFont {
    // Set only by a TTF_Init that succeeded, so the destructor never calls TTF_Quit without a
    // matching start.
    bool ttf = false;
    std::unique_ptr<GlyphCache> glyphs;
    ~EmojiFont() {
        glyphs.reset();  // closes the fonts, which must go before SDL_ttf
        if (ttf) TTF_Quit();
    }
};

}  // namespace

std::optional<game::ClueTest> OpenClueTest(const std::string& fontDir, std::string& error) {
    const auto fonts = FontLocator::Locate(FontLocator::SearchFolders(fontDir), error);
    if (!fonts) return std::nullopt;
    auto font = std::make_shared<EmojiFont>();
    font->ttf = TTF_Init() == 0;
    if (!font->ttf) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return std::nullopt;
    }
    font->glyphs = std::make_unique<GlyphCache>(nullptr, *fonts);
    if (!font->glyphs->Open(error)) return std::nullopt;
    // The lambda keeps a share of the font, so SDL_ttf and the fonts stay open until the last copy
    // of the test is gone.
    return game::ClueTest([font](std::string_view clue) { return font->glyphs->HasEmoji(clue); });
}

std::optional<std::string> ReadContentFile(const std::filesystem::path& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        // A read may give less than the buffer holds, so only 0 ends the file: 150000 bytes can
        // arrive as 65536, 65536 and 18928, then 0. A read broken off by a signal (EINTR) matches
        // no branch and is tried again.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // Taken before the close, which may change errno.
            why = std::strerror(errno);  // a folder opens but does not read: "Is a directory"
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

void PrintFaults(const game::ContentError& error) {
    // Works only while the error is passed by reference: a copy made as the base type would lose
    // the list.
    const auto* many = dynamic_cast<const game::ContentErrors*>(&error);
    if (!many) {
        std::fprintf(stderr, "letterloft: bad content: %s\n", error.what());
        return;
    }
    const auto& all = many->all();
    for (std::size_t i = 0; i < all.size() && i < kShownFaults; ++i) std::fprintf(stderr, "letterloft: bad content: %s\n", all[i].what());
    // With 53 faults this says 3 more after the 50 shown, and the next line gives the total of 53;
    // a single fault prints its own line alone.
    if (all.size() > kShownFaults) std::fprintf(stderr, "letterloft: %zu more faults not shown\n", all.size() - kShownFaults);
    if (all.size() > 1) std::fprintf(stderr, "letterloft: %zu faults in the content\n", all.size());
}

}  // namespace app
