/*
 * Converts UTF-16 letters to UTF-8, joining each surrogate pair into one code point and putting
 * U+FFFD wherever a surrogate has no partner.
 */
#include "game/board/BoardText.h"

#include "engine/base/Utf8.h"

namespace game {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void Append(std::string& out, char32_t c) { engine::AppendUtf8(out, c); }

}  // namespace

std::string ToUtf8(char16_t letter) {
    std::string out;
    Append(out, IsHighSurrogate(letter) || IsLowSurrogate(letter) ? kReplacement : letter);
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of `i` then skips the low half, which would otherwise come out as a
            // replacement character.
            Append(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            Append(out, kReplacement);
        } else {
            Append(out, u);
        }
    }
    return out;
}

}  // namespace game
