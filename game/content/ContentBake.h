// The content as one binary image, baked by the native build after the JSON readers have checked
// it, so the page reads it back without the readers, their checks or a JSON parser.
//
// Image: "LLCB", the format version, the body's length and its CRC-32 (four little-endian u32s),
// then every field of GameContent in the order ContentBake.cpp lists them.
#pragma once

#include <string>
#include <string_view>

#include "game/content/GameContent.h"

namespace game {

// Bump whenever a field is added, dropped, moved or changes type: an image of another version is
// refused, never read into the wrong fields.
inline constexpr uint32_t kContentBakeVersion = 6;

// The image a page in `language` reads: that language's pack (the English one where it has none of
// its own) and every language's texts, so the settings can show any of them.
std::string BakeContent(const GameContent& content, std::string_view language = kEnglish);

// Fills `out` from an image BakeContent wrote. A short, damaged or other-version image returns
// false with what is wrong with it in `fault` (no file name: the caller knows which file it read);
// `out` is then left as it was. Never throws and never reads past `bytes`.
bool UnbakeContent(std::string_view bytes, GameContent& out, std::string& fault);

}  // namespace game
