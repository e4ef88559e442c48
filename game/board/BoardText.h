// The board spells words in UTF-16 code units (one card per unit); labels take UTF-8. These turn
// the board's letters into label text.
#pragma once

#include <string>
#include <string_view>

namespace game {

// A lone surrogate cannot be shown on its own and becomes U+FFFD.
std::string ToUtf8(char16_t letter);
std::string ToUtf8(std::u16string_view text);

}  // namespace game
