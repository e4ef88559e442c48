// The level generator's rules, checked on the shipped content/levels.json, and the generator itself
// where Debian's word list and CLDR's emoji names are installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/content/LevelList.h"
#include "tools/levelgen/LevelGen.h"

namespace {

namespace fs = std::filesystem;
const fs::path kDictionary = "/usr/share/dict/american-english";
const fs::path kCldr = "/usr/share/unicode/cldr/common";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool DebianDataPresent() { return fs::exists(kDictionary) && fs::exists(kCldr / "annotations/en.xml") && fs::exists(kCldr / "properties/labels.txt"); }

levelgen::Sources DebianSources() {
    levelgen::Sources s;
    const fs::path tables = LEVELGEN_TABLE_DIR;
    s.dictionary = levelgen::ReadWordList(ReadText(kDictionary));
    s.emojiNames = levelgen::ReadEmojiNames(ReadText(kCldr / "annotations/en.xml"));
    levelgen::AttachLabels(s.emojiNames, levelgen::ReadEmojiLabels(ReadText(kCldr / "properties/labels.txt")));
    s.mapped = levelgen::ReadTable(ReadText(tables / "mapped.txt"));
    s.excluded = levelgen::ReadWordSet(ReadText(tables / "excluded.txt"));
    s.themes = levelgen::ReadTable(ReadText(tables / "themes.txt"));
    return s;
}

// The shipped levels as the generator's own levels, for its rules.
std::vector<levelgen::Level> ShippedPack() {
    std::vector<levelgen::Level> pack;
    const auto json = nlohmann::json::parse(ReadText(fs::path(LETTERLOFT_SOURCE_DIR) / "content/levels.json"));
    for (const auto& level : json["levels"]) {
        levelgen::Level l;
        l.theme = level.value("theme", "");
        for (const auto& w : level["words"])
            l.words.push_back({w["word"], w.value("clue", ""), w["layout"] == "column", w["at"][0], w["at"][1]});
        pack.push_back(std::move(l));
    }
    return pack;
}

TEST(LevelGen, ShippedWordsCarryCluesAndReadOneWay) {
    const auto pack = ShippedPack();
    ASSERT_GE(pack.size(), 300u);
    std::map<std::string, std::string> byKey;  // anagram key -> the word that has it
    for (const auto& level : pack) {
        EXPECT_FALSE(level.theme.empty());
        for (const auto& w : level.words) {
            EXPECT_FALSE(w.clue.empty()) << w.word << " has no clue";
            const auto [at, fresh] = byKey.emplace(levelgen::AnagramKey(w.word), w.word);
            EXPECT_EQ(at->second, w.word) << w.word << " and " << at->second << " are spelled with the same letters";
        }
    }
    if (!DebianDataPresent()) GTEST_SKIP() << "no " << kDictionary << ": the dictionary half is left out";
    const auto dictionary = levelgen::ReadWordList(ReadText(kDictionary));
    for (const auto& [key, word] : byKey) {
        const auto others = levelgen::AnagramsOf(word, dictionary);
        EXPECT_TRUE(others.empty()) << word << " also reads as " << others.front();
    }
}

TEST(LevelGen, DifficultyNeverFallsWithinABandAndTheLastBandIsHardest) {
    const auto pack = ShippedPack();
    std::vector<double> means;
    for (std::size_t start = 0; start < pack.size(); start += levelgen::kBandLevels) {
        int top = 0, sum = 0, count = 0;
        for (std::size_t l = start; l < std::min(pack.size(), start + levelgen::kBandLevels); ++l) {
            const int d = levelgen::Difficulty(pack[l]);
            EXPECT_GE(d, top) << "level " << l + 1 << " is easier than the one before it in its band";
            top = std::max(top, d);
            sum += d;
            ++count;
            EXPECT_TRUE(levelgen::KeepsApart(pack[l])) << "level " << l + 1 << " has slots side by side";
        }
        means.push_back(static_cast<double>(sum) / count);
    }
    for (double mean : means) EXPECT_GE(mean, means.front()) << "no band is easier on average than the first";
    EXPECT_GT(means.back(), means.front() * 2);
}

TEST(LevelGen, DifficultyCountsWordsLettersAndMixing) {
    EXPECT_LT(levelgen::Difficulty(2, 6, false), levelgen::Difficulty(3, 6, false));
    EXPECT_LT(levelgen::Difficulty(2, 6, false), levelgen::Difficulty(2, 8, false));
    EXPECT_LT(levelgen::Difficulty(2, 6, false), levelgen::Difficulty(2, 6, true));
}

TEST(LevelGen, KeepsApartRefusesNeighbouringSlotsAndCluesOnCards) {
    const levelgen::Level apart{"", {{"BIRD", "", false, 1, 0}, {"FISH", "", true, 3, 2}}};
    const levelgen::Level touching{"", {{"BIRD", "", false, 1, 0}, {"FISH", "", false, 2, 1}}};
    const levelgen::Level clueOnCard{"", {{"BIRD", "", false, 1, 0}, {"FISH", "", true, 2, 1}}};
    EXPECT_TRUE(levelgen::KeepsApart(apart));
    EXPECT_FALSE(levelgen::KeepsApart(touching));
    EXPECT_FALSE(levelgen::KeepsApart(clueOnCard));
}

TEST(LevelGen, ReadsCldrNamesAndLabelRanges) {
    const auto names = levelgen::ReadEmojiNames(
        "<annotation cp=\"🐦\">bird | animal</annotation>\n<annotation cp=\"🐦\" type=\"tts\">bird</annotation>\n"
        "<annotation cp=\"&amp;\" type=\"tts\">ampersand</annotation>\n");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.at("bird").glyph, "🐦");
    EXPECT_EQ(names.at("ampersand").glyph, "&");
    const auto labels = levelgen::ReadEmojiLabels("# comment\n[🐥-🐧{👨‍🍳}]  ;\tAnimals & Nature\t;\tanimal-bird\n");
    EXPECT_EQ(labels.count("🐦"), 1u) << "inside the range";
    EXPECT_EQ(labels.count("🐨"), 0u) << "past the range";
    EXPECT_EQ(labels.at("👨‍🍳").second, "animal-bird");
}

TEST(LevelGen, SameSeedSamePackFromTheDebianData) {
    if (!DebianDataPresent()) GTEST_SKIP() << "needs wamerican and unicode-cldr-core";
    const auto words = levelgen::ShippableWords(DebianSources());
    ASSERT_GE(words.size(), 100u);
    for (const auto& w : words) EXPECT_FALSE(w.clue.empty()) << w.word;
    const auto a = levelgen::PackJson(levelgen::BuildPack(words, 12, 300));
    EXPECT_EQ(a, levelgen::PackJson(levelgen::BuildPack(words, 12, 300)));
    EXPECT_NE(a, levelgen::PackJson(levelgen::BuildPack(words, 13, 300)));
    // A generated pack, with its slots, loads.
    game::BoardContent board;
    EXPECT_EQ(game::ParseLevelList(a, "generated", board).levels.size(), 300u);
}

}  // namespace
