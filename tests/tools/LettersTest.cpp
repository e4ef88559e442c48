// The letters on cards, language by language (docs/letters.md), and what the generator makes of
// words written with accents: their names, their anagrams and their other sets count in cards.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tools/levelgen/CommonSpellings.h"
#include "tools/levelgen/LevelGen.h"
#include "tools/levelgen/Letters.h"

namespace {

TEST(LetterRules, SpellWordsAsTheirPlayersDealTiles) {
    struct Case {
        const char* code;
        const char* written;
        std::optional<std::string> cards;  // upper case; nothing when the word is left out
        int count;
    };
    const Case cases[] = {
        {"en", "apple", "APPLE", 5},
        {"en", "café", std::nullopt, 0},          // English keeps a-z only
        {"en", "Paris", std::nullopt, 0},         // a name
        {"en", "bird's", std::nullopt, 0},
        {"fr", "pêche", "PECHE", 5},              // French accents fold
        {"fr", "garçon", "GARCON", 6},
        {"fr", "œuf", "OEUF", 4},                 // Œ is two cards
        {"fr", "maïs", "MAIS", 4},
        {"fr", "arc-en-ciel", std::nullopt, 0},
        {"fr", "aujourd’hui", std::nullopt, 0},
        {"fr", "Noël", std::nullopt, 0},          // capitalised: a name
        {"de", "Bär", "BÄR", 3},                  // Ä Ö Ü are cards of their own; nouns are capitalised
        {"de", "Öl", "ÖL", 2},
        {"de", "Tür", "TÜR", 3},
        {"de", "Fuß", "FUSS", 4},                 // ß is SS, one card longer
        {"de", "Straße", "STRASSE", 7},
        {"de", "Café", std::nullopt, 0},          // no other accent
        {"de", "ABC", std::nullopt, 0},           // capitals past the first: an abbreviation
        {"es", "niño", "NIÑO", 4},                // Ñ is a card of its own
        {"es", "árbol", "ARBOL", 5},              // the stress marks fold
        {"es", "pingüino", "PINGUINO", 8},
        {"es", "ça", std::nullopt, 0},
        {"it", "caffè", "CAFFE", 5},
        {"it", "perché", "PERCHE", 6},
        {"it", "l’ape", std::nullopt, 0},
        {"pt", "maçã", "MACA", 4},
        {"pt", "avião", "AVIAO", 5},
        {"pt", "pé", "PE", 2},
        {"pt", "ñu", std::nullopt, 0},            // Ñ is Spanish only
        {"pt", "guarda-chuva", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.written);
        const levelgen::LetterRule* rule = levelgen::LetterRuleOf(c.code);
        ASSERT_NE(rule, nullptr);
        const auto spelled = levelgen::CardSpelling(*rule, c.written);
        ASSERT_EQ(spelled.has_value(), c.cards.has_value()) << (spelled ? *spelled : "left out");
        if (!spelled) continue;
        EXPECT_EQ(levelgen::UpperCards(*spelled), *c.cards);
        EXPECT_EQ(levelgen::LowerCards(levelgen::UpperCards(*spelled)), *spelled);
        EXPECT_EQ(levelgen::CardCount(*spelled), c.count);
    }
    EXPECT_EQ(levelgen::LetterRuleOf("nl"), nullptr);
    EXPECT_EQ(levelgen::LetterRules().size(), 6u);
}

TEST(LetterRules, AWordListKeepsItsWordsInCards) {
    const std::string list = "Hund\nBär\nFuß\nABC\nCafé\nrennen\n";
    EXPECT_EQ(levelgen::ReadWordList(list, *levelgen::LetterRuleOf("de")), (std::set<std::string>{"bär", "fuss", "hund", "rennen"}));
    EXPECT_EQ(levelgen::ReadWordList(list), (std::set<std::string>{"rennen"})) << "English: lower-case a-z only";
}

TEST(LetterRules, NamesOfOtherLanguagesHeadTheirWordsAndMeetOnceFolded) {
    // French names put the thing first ("pomme verte"); "pêche" the peach and "péché" the sin
    // meet as PECHE with two pictures, so neither ships.
    levelgen::Sources s;
    s.letters = levelgen::LetterRuleOf("fr");
    s.headFirst = true;
    s.dictionary = {"pomme", "verte", "peche", "chat"};
    s.emojiNames = {{"pomme verte", {"🍏", "food-fruit", "", {"pomme", "fruit", "verte"}}},
                    {"pêche", {"🍑", "food-fruit", "", {"pêche"}}},
                    {"péché", {"😈", "food-fruit", "", {"péché"}}},
                    {"chat", {"🐈", "animal-mammal", "", {"chat"}}}};
    s.themes = {{"food-fruit", "Au marché"}, {"animal-mammal", "Amis à poils"}};
    s.excludedPictures = {"🐈"};
    std::vector<std::string> words;
    for (const auto& w : levelgen::ShippableWords(s)) words.push_back(w.word);
    EXPECT_EQ(words, (std::vector<std::string>{"POMME"}));
}

TEST(LetterRules, OtherSetsCountCardsOfTheirOwn) {
    // BÄR and RAB are not one set of letters; BÄR and RÄB are.
    const levelgen::CommonSpellings common({"bär", "räb", "rab", "ohr", "roh"});
    EXPECT_EQ(common.OtherSets({"bär", "ohr"}), 3);  // räb ohr, bär roh, räb roh
    EXPECT_EQ(common.OtherSets({"rab", "ohr"}), 1);  // rab roh
    EXPECT_EQ(levelgen::AnagramsOf("BÄR", {"bär", "räb", "rab", "bar"}), (std::vector<std::string>{"räb"}));
}

TEST(LetterRules, ACommonWordOfAnotherLanguageIsOneItsEmojiNamesUse) {
    const std::map<std::string, levelgen::Emoji> names{{"chien guide", {"🦮", "", "", {"chien", "guide", "animal"}}},
                                                       {"goutte d’eau", {"💧", "", "", {"eau"}}}};
    EXPECT_EQ(levelgen::NamesVocabulary(names, *levelgen::LetterRuleOf("fr"), {"guide", "chien", "eau", "goutte", "niche"}),
              (std::set<std::string>{"chien", "eau", "goutte", "guide"}))
        << "animal is no word of the list; niche is one no name uses";
}

}  // namespace
