/*
 * Holds the fixed table of languages, whose array order is the cycle order, and answers lookups by
 * scanning it. FindLanguage compares codes exactly; DeviceLanguage does the cutting and
 * lower-casing before it asks, so other callers must pass a bare lower-case code.
 */
#include "game/content/Languages.h"

#include <array>
#include <cctype>

namespace game {
namespace {

constexpr std::array<Language, 6> kLanguages{{
    {"en", "English"},
    {"fr", "Français"},
    {"de", "Deutsch"},
    {"es", "Español"},
    {"it", "Italiano"},
    {"pt", "Português"},
}};

}  // namespace

std::span<const Language> Languages() { return kLanguages; }

const Language* FindLanguage(std::string_view code) {
    for (const Language& l : kLanguages)
        if (l.code == code) return &l;
    return nullptr;
}

std::string_view NextLanguage(std::string_view code) {
    // The modulo wraps the last entry to the first: "pt" at index 5 gives (5 + 1) % 6 = 0, "en".
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].code == code) return kLanguages[(i + 1) % kLanguages.size()].code;
    return kEnglish;
}

std::string_view DeviceLanguage(const std::vector<std::string>& preferred) {
    for (const std::string& tag : preferred) {
        // "pt-BR", "de_AT.UTF-8@euro": the primary part is what comes before the region.
        std::string primary;
        // A tag that starts with no letter leaves primary empty, which matches no code, so the
        // next tag is tried.
        for (char c : tag) {
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (const Language* l = FindLanguage(primary)) return l->code;
    }
    return kEnglish;
}

std::vector<std::string> LocaleLanguages(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value) return {value};
    return {};
}

}  // namespace game
