// The level generator's rules, checked on the shipped content/levels.json, and the generator itself
// where Debian's word lists and CLDR's emoji names are installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/content/GameContent.h"
#include "game/content/LevelList.h"
#include "support/GameHarness.h"
#include "tools/levelgen/CommonSpellings.h"
#include "tools/levelgen/DealSwaps.h"
#include "tools/levelgen/LevelGen.h"
#include "tools/levelgen/LevelGenTool.h"
#include "tools/levelgen/PacksDoc.h"

namespace {

namespace fs = std::filesystem;
// The word lists and the CLDR folder are system files that may be absent, so a test that reads
// them asks DebianDataPresent or fs::exists first. kTables is compiled in and read without such a
// check.
const fs::path kDictionary = "/usr/share/dict/american-english";
const fs::path kCommon = "/usr/share/dict/american-english-small";
const fs::path kCldr = "/usr/share/unicode/cldr/common";
const fs::path kTables = LEVELGEN_TABLE_DIR;

// Reads in binary, so line ends and UTF-8 bytes arrive unchanged and whole documents can be
// compared with EXPECT_EQ. A file that cannot be opened gives an empty string, not an error; the
// caller sees it as a failed parse or comparison.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Changes only the bytes A to Z, whatever the locale, so the bytes of a letter such as Ä pass
// through as they are. That is enough here because it is only given words of the English pack.
std::string Lower(std::string word) {
    for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return word;
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the text is on disk before the next line, which may run the tool on it.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// True only when both English word lists, the English names and the labels are all there. The word
// list of another language is not covered, so the test that needs one checks for it separately.
bool DebianDataPresent() {
    return fs::exists(kDictionary) && fs::exists(kCommon) && fs::exists(kCldr / "annotations/en.xml") && fs::exists(kCldr / "properties/labels.txt");
}

// The generator's English input, put together from the system files and the reviewed tables. The
// names have to be read first, because the labels and then the subgroups are attached to the
// entries already in s.emojiNames. The letter rule and the headFirst flag keep their defaults,
// unlike in the tests of French names.
levelgen::Sources DebianSources() {
    levelgen::Sources s;
    s.dictionary = levelgen::ReadWordList(ReadText(kDictionary));
    s.emojiNames = levelgen::ReadEmojiNames(ReadText(kCldr / "annotations/en.xml"));
    levelgen::AttachLabels(s.emojiNames, levelgen::ReadEmojiLabels(ReadText(kCldr / "properties/labels.txt")));
    levelgen::AttachSubgroups(s.emojiNames, levelgen::ReadTable(ReadText(kTables / "subgroups.txt")));
    s.mapped = levelgen::ReadTable(ReadText(kTables / "mapped.txt"));
    s.excluded = levelgen::ReadWordSet(ReadText(kTables / "excluded.txt"));
    s.themes = levelgen::ReadTable(ReadText(kTables / "themes.txt"));
    s.lookalikes = levelgen::ReadLookalikes(ReadText(kTables / "lookalikes.txt"));
    return s;
}

// A shipped pack: its language, where its words and reviewed tables come from, and how far a played
// word's rest may give way where the language pictures too few words (docs/packs.md gives the
// levels where it does).
struct Pack {
    // Picks the letter rule, the pack's path, the folder of reviewed tables and the CLDR names
    // file, so it has to be spelled as all of these spell it.
    const char* code;
    const char* dictionary;  // Debian's word list of the language
    // With 0, as for English, not a single level may bring a word back early; with 50, up to 50 of
    // the 1000 levels may.
    int mostSoonerLevels;    // levels that may play a word rested fewer than kWordRest levels
};
// English has to stay first: ShippedPack() without an argument takes kPacks[0] as the pack whose
// difficulty the others are measured against.
constexpr Pack kPacks[] = {
    {"en", "american-english", 0}, {"fr", "french", 50}, {"de", "ngerman", 50},
    {"es", "spanish", 50},         {"it", "italian", 50}, {"pt", "portuguese", 50},
};

// LetterRuleOf gives null for a language without a rule, and this dereferences it unchecked, so a
// code in kPacks needs a letter rule before it is added.
const levelgen::LetterRule& LettersOf(const Pack& pack) { return *levelgen::LetterRuleOf(pack.code); }

// The shipped levels as the generator's own levels, for its rules. Read once per test program.
const std::vector<levelgen::Level>& ShippedPack(const Pack& pack) {
    // A std::map keeps its elements in place when others are added, so a reference returned for
    // one language stays valid while further packs are read. The difficulty test relies on this:
    // it holds the English pack while it loads the rest.
    static std::map<std::string, std::vector<levelgen::Level>> packs;
    // try_emplace adds an empty vector for a new code and leaves a known one alone; `fresh` tells
    // the two apart, so the file is parsed on the first request only.
    auto [at, fresh] = packs.try_emplace(pack.code);
    if (fresh) at->second = levelgen::ReadPack(ReadText(fs::path(LETTERLOFT_SOURCE_DIR) / levelgen::PackPath(pack.code)));
    return at->second;
}
const std::vector<levelgen::Level>& ShippedPack() { return ShippedPack(kPacks[0]); }

// The lookalike kinds a pack was drawn with: English its own table, the other languages the shared
// pictures and their own words.
std::map<std::string, std::string> LookalikesOf(const Pack& pack) {
    if (std::string_view(pack.code) == "en") return levelgen::ReadLookalikes(ReadText(kTables / "lookalikes.txt"));
    auto kinds = levelgen::ReadLookalikes(ReadText(kTables / "tables/pictures.txt"), LettersOf(pack));
    // The language's own table is laid over the shared pictures, so where both have the same key
    // the language's kind replaces the shared one. Merging the other way round would lose those
    // exceptions.
    for (auto& [key, kind] : levelgen::ReadLookalikes(ReadText(kTables / "tables" / pack.code / "lookalikes.txt"), LettersOf(pack)))
        kinds[key] = kind;
    return kinds;
}

TEST(LevelGen, ShippedWordsCarryCluesAndReadOneWay) {
    for (const Pack& p : kPacks) {
        SCOPED_TRACE(p.code);
        const auto& pack = ShippedPack(p);
        // A failed ASSERT leaves the whole test, so the languages after this one are then not
        // checked; the EXPECTs below let the loop go on.
        ASSERT_EQ(pack.size(), 1000u);
        std::map<std::string, std::string> byKey;  // anagram key -> the word that has it
        for (const auto& level : pack) {
            EXPECT_FALSE(level.theme.empty());
            EXPECT_LE(level.theme.size(), 60u) << level.theme;
            for (const auto& w : level.words) {
                EXPECT_FALSE(w.clue.empty()) << w.word << " has no clue";
                // Shipped words are in upper case while CardSpelling reads a written word, hence
                // the step through LowerCards. An empty result means the language's rule would
                // leave the word out.
                EXPECT_TRUE(levelgen::CardSpelling(LettersOf(p), levelgen::LowerCards(w.word))) << w.word << " holds a letter the language deals no card for";
                // emplace keeps the first word seen for a key. The same word in a later level
                // finds itself and passes; a different word with the same letters finds the first
                // one and fails. After BÄR, for example, another BÄR is fine but RÄB is not.
                const auto [at, fresh] = byKey.emplace(levelgen::AnagramKey(w.word), w.word);
                EXPECT_EQ(at->second, w.word) << w.word << " and " << at->second << " are spelled with the same letters";
            }
        }
        EXPECT_GE(byKey.size(), 250u) << "distinct words of the pack";
        const fs::path dictionary = fs::path("/usr/share/dict") / p.dictionary;
        // Skips only the rest of this round: the checks above have already run for the language,
        // and the next language still gets its turn.
        if (!DebianDataPresent() || !fs::exists(dictionary)) continue;  // the dictionary half needs the word list
        // English words may read as no word of its dictionary; the other languages' as no common
        // word, those their emoji's names use.
        auto words = levelgen::ReadWordList(ReadText(dictionary), LettersOf(p));
        // Narrows the full word list to words that the language's emoji names use. A rare word
        // that happens to share a shipped word's letters then does not count as a second reading,
        // as "niche" is dropped in the letters test when no name uses it.
        if (std::string_view(p.code) != "en")
            words = levelgen::NamesVocabulary(levelgen::ReadEmojiNames(ReadText(kCldr / "annotations" / (std::string(p.code) + ".xml"))),
                                              LettersOf(p), words);
        for (const auto& [key, word] : byKey) {
            const auto others = levelgen::AnagramsOf(word, words);
            // The message calls front() on the list, which is allowed only because gtest evaluates
            // the streamed part when the check fails, and then the list has at least one entry.
            EXPECT_TRUE(others.empty()) << word << " also reads as " << others.front();
        }
    }
}

TEST(LevelGen, ShippedPacksPlayEverySetOnceAndRestEachWord) {
    for (const Pack& p : kPacks) {
        SCOPED_TRACE(p.code);
        const auto& pack = ShippedPack(p);
        std::map<std::string, std::size_t> setAt;
        for (std::size_t l = 0; l < pack.size(); ++l) {
            // The map remembers the first level that played each set, so a repeat can name both
            // levels. Indexes start at 0 and the messages add 1, to match the level numbers
            // players see.
            const auto [at, fresh] = setAt.emplace(levelgen::WordSet(pack[l]), l);
            EXPECT_TRUE(fresh) << "level " << l + 1 << " plays the words of level " << at->second + 1;
            std::set<std::string> words;
            for (const auto& w : pack[l].words) EXPECT_TRUE(words.insert(w.word).second) << "level " << l + 1 << " plays " << w.word << " twice";
        }
        // ShortRests gives two figures: how many levels bring a word back too soon, and the
        // shortest rest found. Only the first is held to a limit; the second helps to read a
        // failure.
        const auto [sooner, shortest] = levelgen::ShortRests(pack);
        EXPECT_LE(sooner, p.mostSoonerLevels) << "levels whose words come back within " << levelgen::kWordRest << " levels (shortest rest "
                                              << shortest << ")";
    }
    // The rest counts levels between two plays of a word.
    const levelgen::Level fox{"", {{"FOX", "🦊", false, 0, 0}}}, pig{"", {{"PIG", "🐖", false, 0, 0}}};
    // PIG is played in two levels running, a rest of 0, which is under 2. FOX has two levels
    // between its plays, which is not under 2. So one level is too soon and the shortest rest is
    // 0.
    EXPECT_EQ(levelgen::ShortRests({fox, pig, pig, fox}, 2), std::make_pair(1, 0));
    // With a required rest of 3, FOX's two levels in between are too few as well, so the count
    // goes up to 2.
    EXPECT_EQ(levelgen::ShortRests({fox, pig, pig, fox}, 3), std::make_pair(2, 0));
    // One level lies between the two plays of FOX and one is asked for: a rest equal to the limit
    // is long enough.
    EXPECT_EQ(levelgen::ShortRests({fox, pig, fox}, 1), std::make_pair(0, 1));
}

TEST(LevelGen, ShippedCluesSayWhichWordTheyAre) {
    for (const Pack& p : kPacks) {
        SCOPED_TRACE(p.code);
        const auto lookalikes = LookalikesOf(p);
        ASSERT_FALSE(lookalikes.empty());
        const auto& pack = ShippedPack(p);
        for (std::size_t l = 0; l < pack.size(); ++l) {
            // The pair holds the first two words found to look alike, or two empty strings when
            // the level has none, so testing one of them is enough.
            const auto [a, b] = levelgen::LookalikePair(pack[l], lookalikes);
            EXPECT_TRUE(a.empty()) << "level " << l + 1 << ": the clues of " << a << " and " << b << " look alike";
            for (const auto& w : pack[l].words) {
                EXPECT_FALSE(levelgen::LooksLikeHint(w.clue)) << w.word << "'s clue is the hint button's icon";
                // Null means that neither the word nor its clue is in the table. The check below
                // therefore tests the pointer before it compares the kind. The line above looks at
                // the clue's picture itself; this one also catches words the table files under the
                // hint's kind.
                const std::string* kind = levelgen::LookalikeKind(lookalikes, w.word, w.clue);
                EXPECT_TRUE(!kind || *kind != levelgen::kHintLookalike) << w.word << " looks like the hint button";
            }
        }
    }
}

TEST(LevelGen, LookalikesAreOneKindOrOnePicture) {
    // A row is a kind, a tab and its members with blanks between them; a line that starts with #
    // is skipped. Here "bird" is both the name of a kind and one of its members.
    const auto table = levelgen::ReadLookalikes("# birds\nbird\tbird dove\nhint\tbulb\n");
    EXPECT_EQ(table.at("dove"), "bird");
    // FISH has no row in the table and comes first, so the pair has to be found between the second
    // and third words.
    const levelgen::Level kinds{"", {{"FISH", "🐟", false, 0, 0}, {"BIRD", "🐦", false, 0, 2}, {"DOVE", "🕊", false, 0, 4}}};
    EXPECT_EQ(levelgen::LookalikePair(kinds, table), std::make_pair(std::string("BIRD"), std::string("DOVE")));
    // One picture for two words, with and without its picture selector.
    const levelgen::Level picture{"", {{"BOAT", "⛵\uFE0F", false, 0, 0}, {"YACHT", "⛵", false, 0, 2}}};
    // U+FE0F only asks for the coloured form of a picture. The two clues differ in bytes but look
    // the same to a player, so they count as one picture, though the table has no row for either.
    EXPECT_EQ(levelgen::LookalikePair(picture, table).second, "YACHT");
    const levelgen::Level apart{"", {{"FISH", "🐟", false, 0, 0}, {"BIRD", "🐦", false, 0, 2}}};
    EXPECT_TRUE(levelgen::LookalikePair(apart, table).first.empty());
    EXPECT_TRUE(levelgen::LooksLikeHint("💡"));
    EXPECT_FALSE(levelgen::LooksLikeHint("🐦"));
    // A table of pictures gives their kind to the words of any language; a word's own kind comes first.
    const auto pictures = levelgen::ReadLookalikes("bird\t🐦 🕊\nduck\tente\n", *levelgen::LetterRuleOf("de"));
    const levelgen::Level german{"", {{"VOGEL", "🐦", false, 0, 0}, {"TAUBE", "🕊\uFE0F", false, 0, 2}}};
    EXPECT_EQ(levelgen::LookalikePair(german, pictures), std::make_pair(std::string("VOGEL"), std::string("TAUBE")));
    // ENTE is given a bird's picture on purpose: by its clue it would be "bird", by its word it is
    // "duck", and the word wins. The pointer is asserted first because the next line dereferences
    // it.
    ASSERT_TRUE(levelgen::LookalikeKind(pictures, "ENTE", "🐦"));
    EXPECT_EQ(*levelgen::LookalikeKind(pictures, "ENTE", "🐦"), "duck");
    EXPECT_EQ(levelgen::LookalikeKind(pictures, "HUND", "🐕"), nullptr);
}

TEST(LevelGen, DifficultyRisesInBandsThroughTheWholePack) {
    const auto& english = ShippedPack();
    for (const Pack& p : kPacks) {
        SCOPED_TRACE(p.code);
        const auto& pack = ShippedPack(p);
        // Level N of every language has the English level's words' lengths, standing the same way:
        // it is as hard, and the curve below holds for every pack.
        ASSERT_EQ(pack.size(), english.size());
        // Comparing index by index is possible because the sizes were asserted equal just above; a
        // shorter English pack would be read past its end.
        for (std::size_t l = 0; l < pack.size(); ++l) {
            EXPECT_EQ(levelgen::Difficulty(pack[l]), levelgen::Difficulty(english[l])) << "level " << l + 1;
            EXPECT_TRUE(levelgen::KeepsApart(pack[l])) << "level " << l + 1 << " has slots side by side";
        }
        std::vector<double> means;
        // Walks the pack in bands of kBandLevels. The last band may be shorter, which is why the
        // inner loop stops at the end of the pack; it still has at least one level, so the
        // division for its mean is never by zero.
        for (std::size_t start = 0; start < pack.size(); start += levelgen::kBandLevels) {
            int top = 0, sum = 0, count = 0;
            for (std::size_t l = start; l < std::min(pack.size(), start + levelgen::kBandLevels); ++l) {
                const int d = levelgen::Difficulty(pack[l]);
                // `top` is the hardest level so far in the band, so difficulty may stay level or
                // rise but not fall. With 5, 7, 6, 6 both sixes are reported, since `top` stays at
                // 7. It starts again at 0 for each band, which lets a new band open easier.
                EXPECT_GE(d, top) << "level " << l + 1 << " is easier than the one before it in its band";
                top = std::max(top, d);
                sum += d;
                ++count;
            }
            means.push_back(static_cast<double>(sum) / count);
        }
        // Band after band the pack gets harder on average, right to the end: a band may give back at
        // most the little relief its easier opening gives.
        for (std::size_t b = 1; b < means.size(); ++b)
            EXPECT_GE(means[b], means[b - 1] - levelgen::kBandRelief) << "levels " << b * levelgen::kBandLevels + 1 << "-"
                                                                      << (b + 1) * levelgen::kBandLevels << " are easier on average than the band before";
        EXPECT_GT(means.back(), means.front() * 2);
        // Takes indexes from 0 with `to` left out, so meanOf(200, 300) covers levels 201 to 300.
        // The range must not be empty, because the sum is divided by its length.
        auto meanOf = [&](std::size_t from, std::size_t to) {
            int sum = 0;
            for (std::size_t l = from; l < to; ++l) sum += levelgen::Difficulty(pack[l]);
            return static_cast<double>(sum) / static_cast<double>(to - from);
        };
        const double early = meanOf(200, 300), late = meanOf(pack.size() - 100, pack.size());
        // The band check alone would let the curve go flat towards the end. Here an early mean of
        // 20, for instance, asks for a late mean above 23.
        EXPECT_GT(late, early * 1.15) << "the last hundred levels (mean " << late << ") are not clearly harder than levels 201-300 (mean " << early << ")";
        // A new player starts on two short words.
        for (std::size_t l = 0; l < 5; ++l) {
            // Two words of at most four cards each, counted in cards and not in bytes, since a
            // letter such as Ä takes more than one byte.
            EXPECT_EQ(pack[l].words.size(), 2u) << "level " << l + 1;
            for (const auto& w : pack[l].words) EXPECT_LE(levelgen::CardCount(w.word), 4) << "level " << l + 1;
        }
    }
}

TEST(LevelGen, EveryShippedPackLoadsAsTheGamesLevels) {
    // The game reads content/levels.json; each language's pack in its place, with the English
    // texts of everything else, passes the game's own checks.
    game::ContentTexts texts = testing_support::ShippedTexts();
    // The same texts are used for every round and only the levels are swapped, so a failure here
    // comes from the language's pack and not from the other content.
    for (const Pack& p : kPacks) {
        SCOPED_TRACE(p.code);
        texts.levels = ReadText(fs::path(LETTERLOFT_SOURCE_DIR) / levelgen::PackPath(p.code));
        // Load reports bad content by throwing. Caught here, the failure carries the language from
        // SCOPED_TRACE and the remaining packs are still loaded; uncaught, it would end the test
        // at the first bad pack.
        try {
            EXPECT_EQ(game::GameContent::Load(texts).levels.levels.size(), 1000u);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(LevelGen, PacksDocAgreesWithThePacks) {
    const std::string shipped = ReadText(fs::path(LETTERLOFT_SOURCE_DIR) / "docs/packs.md");
    // The document is made afresh from the packs in the source tree and compared byte for byte, so
    // any change to a pack that alters its figures also needs the document written again.
    EXPECT_EQ(shipped, levelgen::PacksDoc(LETTERLOFT_SOURCE_DIR))
        << "docs/packs.md is stale: build/ci/tools/levelgen/letterloft_levelgen --packs-doc docs/packs.md";
}

TEST(LevelGen, DifficultyCountsWordsLettersAndMixing) {
    // Each line changes one argument and keeps the other two: words from 2 to 3, letters from 6 to
    // 8, then mixed directions. Only the order of the results is fixed, so the weights can be
    // tuned without touching this test.
    EXPECT_LT(levelgen::Difficulty(2, 6, false), levelgen::Difficulty(3, 6, false));
    EXPECT_LT(levelgen::Difficulty(2, 6, false), levelgen::Difficulty(2, 8, false));
    EXPECT_LT(levelgen::Difficulty(2, 6, false), levelgen::Difficulty(2, 6, true));
}

TEST(LevelGen, KeepsApartRefusesNeighbouringSlotsAndCluesOnCards) {
    // The two numbers are the column and the row of the first card. BIRD lies in row 0 from column
    // 1, and FISH stands in column 3 from row 2, which leaves row 1 free between them.
    const levelgen::Level apart{"", {{"BIRD", "", false, 1, 0}, {"FISH", "", true, 3, 2}}};
    // Both words lie flat in rows 0 and 1, with cards in shared columns and no free row between
    // them.
    const levelgen::Level touching{"", {{"BIRD", "", false, 1, 0}, {"FISH", "", false, 2, 1}}};
    // FISH stands in column 2 from row 1, so the cell above its first card, where its clue goes,
    // is already taken by the second card of BIRD.
    const levelgen::Level clueOnCard{"", {{"BIRD", "", false, 1, 0}, {"FISH", "", true, 2, 1}}};
    EXPECT_TRUE(levelgen::KeepsApart(apart));
    EXPECT_FALSE(levelgen::KeepsApart(touching));
    EXPECT_FALSE(levelgen::KeepsApart(clueOnCard));
}

TEST(LevelGen, ReadsCldrNamesKeywordsAndLabelRanges) {
    // Attributes in another order and annotations over several lines read the same: it is XML.
    const auto names = levelgen::ReadEmojiNames(
        "<?xml version=\"1.0\"?>\n<ldml><identity/><annotations>\n"
        "<annotation cp=\"🍎\">apple | fruit |\n red</annotation>\n<annotation type=\"tts\" cp=\"🍎\">red apple</annotation>\n"
        "<annotation cp=\"&amp;\" type=\"tts\">ampersand</annotation>\n</annotations></ldml>\n");
    // Three annotations make two entries: the one without type="tts" holds keywords and joins the
    // name that has the same picture.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.at("red apple").glyph, "🍎");
    // The line break and the blanks around each keyword are trimmed, so "red" on its own line is
    // read like the others.
    EXPECT_EQ(names.at("red apple").keywords, (std::vector<std::string>{"apple", "fruit", "red"}));
    EXPECT_EQ(names.at("ampersand").glyph, "&");
    // Both kinds of bad input raise the same InputError: text that breaks off in the middle, and
    // sound XML with no names in it. Returning an empty map instead would show up only later, as a
    // pack without words.
    EXPECT_THROW(levelgen::ReadEmojiNames("<ldml><annotations>"), levelgen::InputError);
    EXPECT_THROW(levelgen::ReadEmojiNames("<ldml><other/></ldml>"), levelgen::InputError) << "XML, but no names";

    // The range runs from U+1F425 to U+1F427, so U+1F426 is found though it is not written out,
    // and U+1F428 is not. The braces hold one picture made of several code points, which must be
    // kept whole and not read as separate characters.
    const auto labels = levelgen::ReadEmojiLabels("# comment\n[🐥-🐧{👨‍🍳}]  ;\tAnimals & Nature\t;\tanimal-bird\n");
    EXPECT_EQ(labels.count("🐦"), 1u) << "inside the range";
    EXPECT_EQ(labels.count("🐨"), 0u) << "past the range";
    EXPECT_EQ(labels.at("👨‍🍳").second, "animal-bird");
}

TEST(LevelGen, AKeywordNamesThePictureWhoseNameEndsInIt) {
    levelgen::Sources s;
    s.dictionary = {"apple", "red", "tree", "cherry", "lamp"};
    s.emojiNames = {{"red apple", {"🍎", "food-fruit", "", {"apple", "fruit", "red"}}},
                    {"evergreen tree", {"🌲", "plant-other", "", {"tree"}}},
                    {"deciduous tree", {"🌳", "plant-other", "", {"tree"}}},
                    {"cherries", {"🍒", "food-fruit", "", {"cherry"}}},
                    {"light bulb", {"💡", "light & video", "", {"lamp", "bulb"}}}};
    s.themes = {{"food-fruit", "At the market"}, {"plant-other", "In the garden"}, {"light & video", "Around the house"}};
    // CHERRY needs this row, since the name "cherries" does not end in it. LAMP gets its picture
    // the same way but is still refused, so the mapped table does not get round the check for the
    // hint button.
    s.mapped = {{"cherry", "cherries"}, {"lamp", "light bulb"}};
    std::vector<std::string> words;
    for (const auto& w : levelgen::ShippableWords(s)) words.push_back(w.word);
    // RED is no name's last word, TREE ends two names, LAMP would be the hint button's bulb.
    EXPECT_EQ(words, (std::vector<std::string>{"APPLE", "CHERRY"}));
}

TEST(LevelGen, CountsOtherSetsOfCommonWordsOnce) {
    const levelgen::CommonSpellings common({"tea", "eat", "ate", "cat", "act", "dog", "god", "zebra"});
    // TEA EAT: the letters aeeatt also spell {ate ate} {ate eat} {ate tea} {eat eat} {tea tea}.
    EXPECT_EQ(common.OtherSets({"tea", "eat"}), 5);
    // CAT can be spelled two ways (cat, act) and DOG two ways (dog, god), which gives four pairs;
    // the pair asked about is not counted, so three are left.
    EXPECT_EQ(common.OtherSets({"cat", "dog"}), 3);  // act dog, act god, cat god
    EXPECT_EQ(common.OtherSets({"cat", "dog"}, 2), 2) << "counting stops where asked";
    // ZEBRA has one spelling and DOG two, so zebra god is the only other pair.
    EXPECT_EQ(common.OtherSets({"zebra", "dog"}), 1);
    EXPECT_EQ(common.OtherSets({"fox", "dog"}), 0) << "FOX GOD: FOX is no common word";
    // A search that runs out of tries says so, and counts only what it found.
    bool searchedAll = false;
    EXPECT_EQ(common.OtherSets({"cat", "dog"}, levelgen::CommonSpellings::kCountAll, levelgen::CommonSpellings::kSearchSteps, &searchedAll), 3);
    EXPECT_TRUE(searchedAll);
    // A single step cannot go through all the pairs. The count is then only a lower bound, and the
    // flag turns false to say so.
    EXPECT_LT(common.OtherSets({"cat", "dog"}, levelgen::CommonSpellings::kCountAll, 1, &searchedAll), 3);
    EXPECT_FALSE(searchedAll);
    // Reaching the requested limit leaves the flag true, even though a third pair exists. A caller
    // that sets a limit can therefore read false as "ran out of steps" and nothing else.
    EXPECT_EQ(common.OtherSets({"cat", "dog"}, 2, levelgen::CommonSpellings::kSearchSteps, &searchedAll), 2);
    EXPECT_TRUE(searchedAll) << "stopped where asked, not for want of tries";
}

TEST(LevelGen, DealsAreSolvedByTheGamesSolverInFewerSwapsThanLetters) {
    const levelgen::Level level{"", {{"BIRD", "", false, 0, 0}, {"FISH", "", false, 0, 2}, {"CAT", "", true, 1, 4}}};
    const auto swaps = levelgen::DealSwaps(level, 8);
    ASSERT_EQ(swaps.size(), 8u);
    for (int s : swaps) {
        EXPECT_GE(s, 1);
        // Eleven cards can be put in order with at most 10 swaps, and a tap for each of the three
        // words adds 3: 13 in all, written here as the letters plus 2.
        EXPECT_LE(s, 11 + 2) << "fewer swaps than letters, and at most a tap for each word already spelled";
    }
    EXPECT_EQ(swaps, levelgen::DealSwaps(level, 8)) << "seeded deals";
    // Counts how many deals need as many swaps as the first one; 8 would mean that all of them
    // came out alike.
    EXPECT_NE(std::count(swaps.begin(), swaps.end(), swaps.front()), 8) << "the deals differ";
}

TEST(LevelGen, SameSeedSamePackFromTheDebianData) {
    if (!DebianDataPresent()) GTEST_SKIP() << "needs wamerican, wamerican-small and unicode-cldr-core";
    const auto sources = DebianSources();
    const auto words = levelgen::ShippableWords(sources);
    ASSERT_GE(words.size(), 500u);
    for (const auto& w : words) EXPECT_FALSE(w.clue.empty()) << w.word;
    // The second argument is the seed and the third the number of levels. Packs are compared as
    // JSON text, so a difference in any word, clue, place or order shows.
    const auto a = levelgen::PackJson(levelgen::BuildPack(words, 12, 120));
    EXPECT_EQ(a, levelgen::PackJson(levelgen::BuildPack(words, 12, 120)));
    EXPECT_NE(a, levelgen::PackJson(levelgen::BuildPack(words, 13, 120)));

    // Asked to prefer letters that spell no other set, the generator makes fewer such levels.
    const auto common = levelgen::ReadWordList(ReadText(kCommon));
    const levelgen::CommonSpellings spellings(common);
    // Counts the levels whose letters also spell another set of common words. A limit of 1 stops
    // each search at the first such set, as it only matters whether there is one. The words are
    // lowered first because the common list is in lower case.
    auto spellingOthers = [&](const std::vector<levelgen::Level>& pack) {
        int levels = 0;
        for (const auto& level : pack) {
            std::vector<std::string> lower;
            for (const auto& w : level.words) lower.push_back(Lower(w.word));
            levels += spellings.OtherSets(lower, 1) > 0;
        }
        return levels;
    };
    // The rules take a pointer to `common`, so the set has to outlive the BuildPack call below.
    const levelgen::PackRules rules{sources.lookalikes, &common};
    // Both packs use the same words, seed and length, so the rules are the only difference. The
    // test asks for fewer such levels, not none, because the rule is a preference.
    EXPECT_LT(spellingOthers(levelgen::BuildPack(words, 12, 120, rules)), spellingOthers(levelgen::BuildPack(words, 12, 120)));
}

// --- the tool's command line ----------------------------------------------------------------------

struct ToolRun {
    // The exit status comes with both streams kept apart: messages and figures are expected in
    // `err`, and what the tool prints as its result in `out`.
    int status;
    std::string err, out;
};

ToolRun RunTool(std::vector<std::string> args) {
    // Puts the program's name where a real command line has it, so the options start at index 1.
    // This has to come before the loop below, which takes pointers into `args`; changing the
    // vector afterwards could leave them dangling.
    args.insert(args.begin(), "letterloft_levelgen");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    // gtest allows one capture of each stream at a time, so both are collected before this returns
    // and the next run can start its own.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int status = levelgen::RunTool(static_cast<int>(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    return {status, testing::internal::GetCapturedStderr(), std::move(out)};
}

// A CLDR folder, word lists and tables of a few birds: enough to read, too few for a pack.
class LevelGenToolTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders. Tests within one program share the name, but they run one after another and
        // TearDown removes the folder between them.
        dir = fs::temp_directory_path() / ("levelgen-tool-" + std::to_string(::getpid()));
        fs::create_directories(dir / "cldr/annotations");
        fs::create_directories(dir / "cldr/properties");
        fs::create_directories(dir / "tables");
        WriteText(dir / "cldr/annotations/en.xml",
                  "<ldml><annotations><annotation cp=\"🐦\" type=\"tts\">bird</annotation>"
                  "<annotation cp=\"🦆\" type=\"tts\">duck</annotation><annotation cp=\"🦢\" type=\"tts\">swan</annotation>"
                  "<annotation cp=\"🕊\" type=\"tts\">dove</annotation><annotation cp=\"🦉\" type=\"tts\">owl</annotation>"
                  "<annotation cp=\"🐓\" type=\"tts\">hen</annotation><annotation cp=\"🦤\" type=\"tts\">emu</annotation>"
                  "<annotation cp=\"🍑\" type=\"tts\">peach</annotation><annotation cp=\"🍐\" type=\"tts\">pear</annotation>"
                  "</annotations></ldml>");
        WriteText(dir / "cldr/properties/labels.txt", "[🦆🦉🦢🦤🐓🐦🕊] ; Animals & Nature ; animal-bird\n[🍑🍐] ; Food & Drink ; food-fruit\n");
        // Holds the seven birds but not peach or pear, so the English runs have only birds to
        // play. The two fruits are there for the French test, which reads the same labels with a
        // word list of its own.
        WriteText(dir / "words", "bird\nduck\nswan\ndove\nowl\nhen\nemu\n");
        WriteText(dir / "common", "bird\nduck\n");
        // Empty tables still have to exist: a missing one is an input error, as one of the cases
        // below shows, while an empty one just adds nothing.
        for (const char* table : {"mapped.txt", "excluded.txt", "subgroups.txt", "lookalikes.txt"}) WriteText(dir / "tables" / table, "");
        WriteText(dir / "tables/themes.txt", "animal-bird\tBirds of a feather\n");
    }
    // remove_all does nothing when the folder is already gone. This matters for the test that
    // calls TearDown itself, after which gtest calls it once more.
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> Args(std::vector<std::string> more) const {
        std::vector<std::string> args{"--dict", (dir / "words").string(), "--common", (dir / "common").string(), "--cldr",
                                      (dir / "cldr").string(), "--tables", (dir / "tables").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    fs::path dir;
};

TEST_F(LevelGenToolTest, BadInputSaysWhatAndExitsWithoutAnAbort) {
    struct Case {
        const char* name;
        // Damages the freshly made folder before the run. Cases that only need odd options pass a
        // function that does nothing.
        std::function<void(const fs::path&)> spoil;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 stands for input or options the tool cannot work with, 1 for an output it cannot
    // write. Each case spoils one thing, and the text looked for names the package, file or
    // option, so a user can tell from it what to change.
    const Case cases[] = {
        {"missing word list", [](const fs::path& d) { fs::remove(d / "words"); }, {"--levels", "1"}, 2, "wamerican"},
        {"missing common words", [](const fs::path& d) { fs::remove(d / "common"); }, {"--levels", "1"}, 2, "wamerican-small"},
        {"missing CLDR names", [](const fs::path& d) { fs::remove(d / "cldr/annotations/en.xml"); }, {"--levels", "1"}, 2, "unicode-cldr-core"},
        {"missing CLDR labels", [](const fs::path& d) { fs::remove(d / "cldr/properties/labels.txt"); }, {"--levels", "1"}, 2, "unicode-cldr-core"},
        {"CLDR names not XML", [](const fs::path& d) { WriteText(d / "cldr/annotations/en.xml", "<ldml><annotations>"); }, {"--levels", "1"}, 2, "not XML"},
        {"CLDR names in another layout", [](const fs::path& d) { WriteText(d / "cldr/annotations/en.xml", "<ldml><names/></ldml>"); }, {"--levels", "1"}, 2, "no emoji names"},
        {"missing reviewed table", [](const fs::path& d) { fs::remove(d / "tables/lookalikes.txt"); }, {"--levels", "1"}, 2, "lookalikes.txt"},
        {"empty word list", [](const fs::path& d) { WriteText(d / "words", "Bird's\n"); }, {"--levels", "1"}, 2, "holds no words"},
        {"words too few for the pack", [](const fs::path&) {}, {"--levels", "40"}, 2, "cannot fill level"},
        {"no level asked for", [](const fs::path&) {}, {"--levels", "0"}, 2, "--levels"},
        {"unknown option", [](const fs::path&) {}, {"--level", "3"}, 2, "--level"},
        {"no pack in the language", [](const fs::path&) {}, {"--lang", "nl", "--levels", "1"}, 2, "--lang nl: no such pack"},
        {"missing model pack", [](const fs::path&) {}, {"--levels", "1", "--curve", "/nonexistent/levels.json"}, 2, "/nonexistent/levels.json"},
        {"unwritable output", [](const fs::path&) {}, {"--levels", "1", "--out", "/nonexistent/dir/levels.json"}, 1, "cannot write /nonexistent/dir/levels.json"},
        {"unwritable table", [](const fs::path&) {}, {"--levels", "1", "--out", "-", "--table", "/nonexistent/t.tsv"}, 1, "cannot write /nonexistent/t.tsv"},
    };
    for (const Case& c : cases) {
        // Builds the folder anew for each case, so the damage of one does not reach the next. For
        // the first case it runs on top of what gtest's own SetUp made, which only writes the same
        // files again.
        SetUp();
        c.spoil(dir);
        const ToolRun run = RunTool(Args(c.args));
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << " says: " << run.err;
        TearDown();
    }
}

// Another language's pack keeps the model pack's levels in its own words: folded to its cards, its
// themes' lines in its language, its pictures' subgroups taken from the English names.
TEST_F(LevelGenToolTest, AnotherLanguagesPackFollowsTheModelInItsOwnWords) {
    WriteText(dir / "cldr/annotations/fr.xml",
              "<ldml><annotations><annotation cp=\"🐦\" type=\"tts\">oiseau</annotation>"
              "<annotation cp=\"🦆\" type=\"tts\">canard</annotation><annotation cp=\"🦢\" type=\"tts\">cygne</annotation>"
              "<annotation cp=\"🕊\" type=\"tts\">colombe</annotation><annotation cp=\"🦉\" type=\"tts\">chouette</annotation>"
              "<annotation cp=\"🐓\" type=\"tts\">coq</annotation><annotation cp=\"🦤\" type=\"tts\">dodo</annotation>"
              "<annotation cp=\"🍑\" type=\"tts\">pêche</annotation><annotation cp=\"🍐\" type=\"tts\">poire</annotation>"
              "</annotations></ldml>");
    // Poitiers is capitalised and so is left out as a name. The accent of "pêche" is folded, which
    // is why the set of words below expects PECHE.
    WriteText(dir / "mots", "oiseau\ncanard\ncygne\ncolombe\nchouette\ncoq\ndodo\npêche\npoire\nPoitiers\n");
    fs::create_directories(dir / "tables-fr");
    // Unlike the English tables there is no subgroups.txt here, and the options below pass no
    // --common; a run in another language has to work without either.
    for (const char* table : {"mapped.txt", "excluded.txt", "lookalikes.txt"}) WriteText(dir / "tables-fr" / table, "");
    // The every-theme line is the one that fits any mix of words, so the check below accepts it
    // next to the two lines tied to a subgroup.
    WriteText(dir / "tables-fr/themes.txt", "every-theme\tUn peu de tout\nanimal-bird\tDrôles d’oiseaux\nfood-fruit\tAu marché\n");
    // Two levels: two rows of six and five cards, then a row of three above a column of four.
    WriteText(dir / "model.json", levelgen::PackJson({{"", {{"AAAAAA", "🐦", false, 0, 0}, {"BBBBB", "🐦", false, 0, 2}}},
                                                      {"", {{"CCC", "🐦", false, 0, 0}, {"DDDD", "🐦", true, 3, 2}}}}));
    const std::vector<std::string> french{"--lang", "fr", "--dict", (dir / "mots").string(), "--cldr", (dir / "cldr").string(),
                                          "--tables", (dir / "tables-fr").string(), "--curve", (dir / "model.json").string()};
    auto args = french;
    args.insert(args.end(), {"--out", (dir / "fr.json").string(), "--levels", "2"});
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto pack = levelgen::ReadPack(ReadText(dir / "fr.json"));
    ASSERT_EQ(pack.size(), 2u);
    const std::set<std::string> words{"OISEAU", "CANARD", "CYGNE", "COLOMBE", "CHOUETTE", "COQ", "DODO", "PECHE", "POIRE"};
    // Card count and direction of each word, taken from the model. In the first level only OISEAU
    // and CANARD have six cards, and CYGNE, PECHE and POIRE five; in the second only COQ fits
    // three and DODO four.
    const std::vector<std::vector<std::pair<int, bool>>> shapes{{{6, false}, {5, false}}, {{3, false}, {4, true}}};
    for (std::size_t l = 0; l < pack.size(); ++l) {
        EXPECT_TRUE(pack[l].theme == "Drôles d’oiseaux" || pack[l].theme == "Au marché" || pack[l].theme == "Un peu de tout") << pack[l].theme;
        ASSERT_EQ(pack[l].words.size(), shapes[l].size());
        for (std::size_t w = 0; w < pack[l].words.size(); ++w) {
            EXPECT_EQ(words.count(pack[l].words[w].word), 1u) << pack[l].words[w].word;
            // Compares lengths and directions word by word in the model's order, so swapping the
            // two words of a level would fail too. The exact cells are not compared.
            EXPECT_EQ(std::make_pair(levelgen::CardCount(pack[l].words[w].word), pack[l].words[w].vertical), shapes[l][w]) << "level " << l + 1;
        }
    }
    // PECHE as its cards, its picture in the fruit of the English names.
    args = french;
    // Starts again from the shared options, without --out or --levels: the word list goes to
    // standard output and no pack file is needed.
    args.push_back("--list-words");
    const ToolRun listed = RunTool(args);
    EXPECT_EQ(listed.status, 0) << listed.err;
    // One row shows three things at once: the accent folded to the card letter, the picture kept,
    // and the French line of the theme food-fruit, which the labels file gives to that picture.
    EXPECT_NE(listed.out.find("PECHE\t🍑\tAu marché\n"), std::string::npos) << listed.out;
}

TEST_F(LevelGenToolTest, WritesThePackAndItsTableAndLeavesAnOldFileWholeOnFailure) {
    const fs::path out = dir / "levels.json", table = dir / "difficulty.tsv";
    ToolRun run = RunTool(Args({"--levels", "1", "--out", out.string(), "--table", table.string()}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadText(out).find("\"levels\""), std::string::npos);
    const std::string tsv = ReadText(table);
    // rfind from position 0 can only match at the start, so this checks that the table begins with
    // these columns and leaves room for more after swaps_min.
    EXPECT_EQ(tsv.rfind("level\twords\tletters\trows\tcolumns\tmixed\tdifficulty\tswaps_min", 0), 0u) << tsv;
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 2) << "a header and one level";
    EXPECT_NE(run.err.find("1 levels, "), std::string::npos) << run.err;
    run = RunTool(Args({"--levels", "1", "--out", out.string(), "--quiet"}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "") << "--quiet leaves out the figures";

    WriteText(out, "old");
    // These few birds cannot fill 40 levels. The tool has to find that out before it touches the
    // output, so that a failed run does not cost the user the old pack.
    run = RunTool(Args({"--levels", "40", "--out", out.string()}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(ReadText(out), "old");
}

// Runs the tool with its default input places, since no --dict, --cldr or --tables is given, and
// loads each result with the game's own check. The counts include a single level and two odd
// sizes.
TEST(LevelGenTool, AnyLevelCountPassesTheContentCheck) {
    if (!DebianDataPresent()) GTEST_SKIP() << "needs wamerican, wamerican-small and unicode-cldr-core";
    const fs::path out = fs::temp_directory_path() / ("levelgen-count-" + std::to_string(::getpid()) + ".json");
    for (const char* count : {"1", "7", "43"}) {
        const ToolRun run = RunTool({"--levels", count, "--out", out.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        game::ContentTexts texts = testing_support::ShippedTexts();
        texts.levels = ReadText(out);
        // Adds the level count to the message, which the exception alone would not name, and lets
        // the remaining counts run.
        try {
            EXPECT_EQ(game::GameContent::Load(texts).levels.levels.size(), static_cast<std::size_t>(std::stoi(count)));
        } catch (const std::exception& e) {
            ADD_FAILURE() << count << " levels: " << e.what();
        }
    }
    fs::remove(out);
}

}  // namespace
