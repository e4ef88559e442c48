// The languages the game speaks: English, the design's own, and five more. Each has a code (the
// key of its strings table and of its level pack) and its name as its own speakers write it (the
// settings row shows that). The letters each pack's cards carry: docs/letters.md.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct Language {
    std::string_view code;
    std::string_view name;
};

inline constexpr std::string_view kEnglish = "en";

// In the order the settings row cycles through them, English first.
std::span<const Language> Languages();
// The language of that code; nothing for a code the game does not speak.
const Language* FindLanguage(std::string_view code);
// The language after `code` in the settings row's cycle (English after the last).
std::string_view NextLanguage(std::string_view code);

// The first of the device's languages, most preferred first ("fr-CA", "de_DE.UTF-8", "pt"), that
// the game speaks, by its primary part; English when none is ("C", "ja-JP", nothing).
std::string_view DeviceLanguage(const std::vector<std::string>& preferred);

// A desktop's preferred languages from its locale variables as a C library reads them for
// messages: LC_ALL, else LC_MESSAGES, else LANG; the first set and not empty wins.
std::vector<std::string> LocaleLanguages(const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace game
