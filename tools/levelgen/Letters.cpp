#include "tools/levelgen/Letters.h"

#include <algorithm>

#include "engine/base/Utf8.h"

namespace levelgen {
namespace {

// The capitals of the Latin-1 letters the rules name (Ä U+00C4 of ä U+00E4) lie 0x20 below them,
// as A-Z do below a-z; × and ÷ sit where a capital and a small letter would.
bool IsCapital(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
char32_t ToLower(char32_t c) { return IsCapital(c) ? c + 0x20 : c; }
char32_t ToUpper(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ? c - 0x20 : c; }

std::vector<std::pair<char32_t, std::string>> Folds(std::u32string_view from, const char* to) {
    std::vector<std::pair<char32_t, std::string>> out;
    for (char32_t c : from) out.emplace_back(c, to);
    return out;
}

template <class... Lists>
std::vector<std::pair<char32_t, std::string>> Join(Lists... lists) {
    std::vector<std::pair<char32_t, std::string>> out;
    (out.insert(out.end(), lists.begin(), lists.end()), ...);
    return out;
}

std::string Spell(std::string_view spelling, char32_t (*change)(char32_t)) {
    std::string out;
    for (std::size_t i = 0; i < spelling.size();) engine::AppendUtf8(out, change(engine::NextCodePoint(spelling, i)));
    return out;
}

}  // namespace

const std::vector<LetterRule>& LetterRules() {
    // Each as players of word games in the language deal their tiles: French, Italian and
    // Portuguese tiles carry no accents; Spanish has a tile for Ñ and none for its stress marks;
    // German has tiles for Ä, Ö and Ü and spells ß as SS, as its capitals do.
    static const std::vector<LetterRule> rules{
        {"en", {}, {}, false},
        {"fr", {}, Join(Folds(U"àâä", "a"), Folds(U"ç", "c"), Folds(U"éèêë", "e"), Folds(U"îï", "i"), Folds(U"ôö", "o"), Folds(U"ùûü", "u"),
                        Folds(U"ÿ", "y"), Folds(U"œ", "oe"), Folds(U"æ", "ae")),
         false},
        {"de", {U'ä', U'ö', U'ü'}, Folds(U"ß", "ss"), true},
        {"es", {U'ñ'}, Join(Folds(U"á", "a"), Folds(U"é", "e"), Folds(U"í", "i"), Folds(U"ó", "o"), Folds(U"úü", "u")), false},
        {"it", {}, Join(Folds(U"àá", "a"), Folds(U"èé", "e"), Folds(U"ìíî", "i"), Folds(U"òó", "o"), Folds(U"ùú", "u")), false},
        {"pt", {}, Join(Folds(U"áàâã", "a"), Folds(U"ç", "c"), Folds(U"éèê", "e"), Folds(U"í", "i"), Folds(U"óôõ", "o"), Folds(U"úü", "u")),
         false},
    };
    return rules;
}

const LetterRule* LetterRuleOf(std::string_view code) {
    const auto& rules = LetterRules();
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const LetterRule& r) { return r.code == code; });
    return found == rules.end() ? nullptr : &*found;
}

std::optional<std::string> CardSpelling(const LetterRule& rule, std::string_view word) {
    std::string out;
    bool first = true;
    for (std::size_t i = 0; i < word.size(); first = false) {
        char32_t c = engine::NextCodePoint(word, i);
        if (IsCapital(c)) {
            if (!first || !rule.capitalisedWords) return std::nullopt;
            c = ToLower(c);
        }
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c);
        } else if (std::find(rule.ownCards.begin(), rule.ownCards.end(), c) != rule.ownCards.end()) {
            engine::AppendUtf8(out, c);
        } else if (const auto fold = std::find_if(rule.folds.begin(), rule.folds.end(), [&](const auto& f) { return f.first == c; });
                   fold != rule.folds.end()) {
            out += fold->second;
        } else {
            return std::nullopt;
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

int CardCount(std::string_view spelling) {
    int count = 0;
    for (std::size_t i = 0; i < spelling.size(); ++count) engine::NextCodePoint(spelling, i);
    return count;
}

std::vector<char32_t> CardLetters(std::string_view spelling) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < spelling.size();) out.push_back(engine::NextCodePoint(spelling, i));
    return out;
}

std::string UpperCards(std::string_view spelling) { return Spell(spelling, ToUpper); }
std::string LowerCards(std::string_view spelling) { return Spell(spelling, ToLower); }

}  // namespace levelgen
