// The letters on cards, language by language: which accented letters are cards of their own, which
// are dealt as their plain letter, and what becomes of the German ß. docs/letters.md says the same
// for players and designers; the generator spells every word of a pack with these rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

struct LetterRule {
    std::string code;                 // "en", "fr", "de", "es", "it", "pt"
    // Lower-case letters beyond a-z that are cards of their own ("ñ" in Spanish; "ä", "ö", "ü" in German).
    std::vector<char32_t> ownCards;
    // A letter -> the cards it is dealt as ("é" -> "e", "œ" -> "oe", "ß" -> "ss").
    std::vector<std::pair<char32_t, std::string>> folds;
    // German writes its nouns with a capital: a word list's capitalised words are words too. Other
    // languages' capitalised entries are names, and are left out.
    bool capitalisedWords = false;
};

// The rule of a language by its code; nullptr for a language the game has no pack in.
const LetterRule* LetterRuleOf(std::string_view code);
// Every language with a pack, English first.
const std::vector<LetterRule>& LetterRules();

// `word` (UTF-8, as a word list or CLDR writes it) spelled in cards, in lower case: folded letters
// replaced, own cards kept. Nothing when the word holds anything else (a space, an apostrophe, a
// digit, a letter the language does not deal), or a capital where the rule takes none.
std::optional<std::string> CardSpelling(const LetterRule& rule, std::string_view word);

// The number of cards a card spelling takes: one per code point.
int CardCount(std::string_view spelling);

// The lower-case card letters of a spelling, one code point each, in order; a-z and the rule's own
// cards only ever appear in spellings CardSpelling made.
std::vector<char32_t> CardLetters(std::string_view spelling);

// Upper and lower case of a card spelling (a-z, ä ö ü ñ and their capitals).
std::string UpperCards(std::string_view spelling);
std::string LowerCards(std::string_view spelling);

}  // namespace levelgen
