/*
 * Feeds level lists to ParseLevelList without the rest of the content and checks the shipped
 * levels' difficulty, the place and wording of refusals, the letters a word may hold, and the
 * geometry. The faulty lists are the shipped one with a single change. The geometry test uses a
 * small list of its own and passes the parsed words on to CardSlots, so it covers the path from a
 * grid cell to the position of a card.
 */
#include <gtest/gtest.h>

#include "tests/game/content/JsonFault.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/LevelList.h"
#include "support/GameHarness.h"

namespace {

using nlohmann::json;

// Parses the file again on each call, so a case can damage its copy without touching the next one.
json Shipped() { return json::parse(testing_support::ReadContentFile("levels.json")); }

TEST(LevelList, ShippedLevelsAreValidAndGentleAtFirst) {
    game::BoardContent board;
    auto list = game::ParseLevelList(Shipped().dump(), "content/levels.json", board);
    ASSERT_GE(list.levels.size(), 300u);
    for (std::size_t l = 0; l < list.levels.size(); ++l) {
        const auto& words = list.levels[l].words;
        EXPECT_GE(words.size(), 2u) << l;
        EXPECT_LE(words.size(), 8u) << l;
        for (const auto& w : words) {
            // size() counts bytes. That equals the number of cards as long as the shipped words
            // keep to A-Z; an Ä would count as two.
            EXPECT_GE(w.word.size(), 3u) << w.word;
            // A row spans at most the grid's 7 columns; a longer word stands as a column, its clue
            // in the row above its first card.
            EXPECT_LE(w.word.size(), w.vertical ? 9u : 7u) << w.word;
            // The first three levels are held to tighter limits than the rest: two or three words
            // of three or four letters, all in rows.
            if (l < 3) {
                EXPECT_LE(w.word.size(), 4u) << "level " << l + 1 << " is a first level: short words";
                EXPECT_FALSE(w.vertical) << "level " << l + 1 << " is a first level: rows only";
            }
        }
        if (l < 3) {
            EXPECT_LE(words.size(), 3u) << "level " << l + 1;
        }
    }
}

TEST(LevelList, FaultsNameTheFileTheLevelAndTheField) {
    // How exact the field is depends on the rule broken. Column 9 lies outside the grid by itself,
    // so at[0] is named; a word starting at column 6 begins inside and runs out with its later
    // letters, so the whole of at is named. For an overlap the later of the two words is blamed.
    // The word count for the bubbles case is read from the file, so it stays wrong by one if that
    // level changes.
    const std::vector<testing_support::JsonFault> cases = {
        {"empty word", [](json& j) { j["levels"][2]["words"][1]["word"] = ""; }, "levels[2].words[1].word"},
        {"digit in a word", [](json& j) { j["levels"][0]["words"][0]["word"] = "C4T"; }, "levels[0].words[0].word"},
        {"space in a word", [](json& j) { j["levels"][0]["words"][0]["word"] = "CA T"; }, "levels[0].words[0].word"},
        {"non-ASCII letter", [](json& j) { j["levels"][0]["words"][0]["word"] = "CAF\xc3\x89"; }, "levels[0].words[0].word"},
        {"unknown layout", [](json& j) { j["levels"][1]["words"][0]["layout"] = "diagonal"; }, "levels[1].words[0].layout"},
        {"cell off the grid", [](json& j) { j["levels"][1]["words"][0]["at"] = {9, 1}; }, "levels[1].words[0].at[0]"},
        {"runs out of the play area", [](json& j) { j["levels"][0]["words"][0]["at"] = {6, 3}; }, "levels[0].words[0].at"},
        {"overlaps another word",
         [](json& j) { j["levels"][0]["words"][1] = {{"word", "DOG"}, {"layout", "column"}, {"at", {3, 2}}}; },
         "levels[0].words[1].at"},
        {"bubbles differ from words", [](json& j) { j["levels"][4]["bubbles"] = j["levels"][4]["words"].size() + 1; }, "levels[4].bubbles"},
        {"missing words", [](json& j) { j["levels"][3].erase("words"); }, "levels[3].words"},
        {"word not a string", [](json& j) { j["levels"][3]["words"][0]["word"] = 7; }, "levels[3].words[0].word"},
        {"no levels", [](json& j) { j["levels"] = json::array(); }, "levels"},
        {"play area inside out", [](json& j) { j["playArea"]["max"] = {-6, 0}; }, "playArea.max"},
    };
    game::BoardContent board;
    for (const auto& c : cases) {
        json j = Shipped();
        c.damage(j);
        try {
            game::ParseLevelList(j.dump(), "content/levels.json", board);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const game::ContentError& e) {
            EXPECT_EQ(e.file(), "content/levels.json") << c.what;
            EXPECT_EQ(e.field(), c.field) << c.what << ": " << e.what();
        }
    }
}

// A message is printed as a C string, so what cannot be shown as it is appears as it would be
// written in the JSON file.
TEST(LevelList, UnprintableCharactersShowEscapedInTheWholeMessage) {
    struct Case {
        const char* what;
        std::string word;
        const char* shown;
    };
    // The explicit length of 4 keeps the letter after the NUL, which a plain C string would lose.
    // The escapes show code points, not bytes: the two bytes D0 90 are the one character U+0410.
    const Case cases[] = {
        {"NUL", std::string("CA\0T", 4), "\"CA\\u0000T\""},
        {"line break", "CA\nT", "\"CA\\u000AT\""},
        {"zero-width space", "CA\xE2\x80\x8BT", "\"CA\\u200BT\""},
        {"Cyrillic A", "C\xD0\x90T", "\"C\\u0410T\""},
        {"quote", "CA\"T", "\"CA\\\"T\""},
    };
    game::BoardContent board;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json j = Shipped();
        j["levels"][0]["words"][0]["word"] = c.word;
        try {
            game::ParseLevelList(j.dump(), "content/levels.json", board);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const game::ContentError& e) {
            const std::string message = e.what();  // up to the first NUL, as a printer shows it
            // The message counts the level from 1 for the reader and from 0 in the path, so both
            // forms point to the same entry.
            const std::string expected =
                std::string(": Level 1 (levels[0]).words[0].word: ") + c.shown + " holds something that is not a letter A-Z, Ä, Ö, Ü or Ñ";
            EXPECT_EQ(message.rfind("content/levels.json:", 0), 0u) << message;
            // Stops the test before the subtraction below could wrap around and make substr throw.
            // A message cut off by a raw NUL would be too short or end differently, and fail
            // either way.
            ASSERT_GE(message.size(), expected.size()) << message;
            EXPECT_EQ(message.substr(message.size() - expected.size()), expected) << c.what;
        }
    }
}

// The German and Spanish packs deal Ä, Ö, Ü and Ñ as cards of their own: one card each, in either
// case, while other accented letters are folded by the generator and never reach the content.
TEST(LevelList, WordsTakeTheCardsOfTheirOwnOfEveryPack) {
    struct Case {
        std::string word, read;  // as written, as the board spells it ("" for refused)
    };
    const Case cases[] = {
        {"bär", "BÄR"}, {"NIÑO", "NIÑO"}, {"Müll", "MÜLL"}, {"öl", "ÖL"},
        {"ÄÖÜÄÖÜÄÖÜ", "ÄÖÜÄÖÜÄÖÜ"},  // nine cards, though eighteen bytes
        {"ÄÖÜÄÖÜÄÖÜÄ", ""},          // ten cards
        {"CAFÉ", ""}, {"façade", ""}, {"STRAßE", ""},
    };
    game::BoardContent board;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        json j = Shipped();
        // The word is alone in its level, so nothing can overlap it. It stands as a column because
        // a row ends at seven cards, and it starts in row 1 to leave row 0 for the clue.
        j["levels"][0]["words"] = json::array({{{"word", c.word}, {"clue", "🦊"}, {"layout", "column"}, {"at", {0, 1}}}});
        try {
            const auto list = game::ParseLevelList(j.dump(), "content/levels.json", board);
            EXPECT_EQ(list.levels[0].words[0].word, c.read);
        } catch (const game::ContentError& e) {
            // One table serves both outcomes. A word that should be refused but loads fails the
            // comparison above, as its spelling is not empty; a word that should load but is
            // refused fails here.
            EXPECT_EQ(c.read, "") << e.what();
        }
    }
}

TEST(LevelList, GridCellsBecomeWordCentres) {
    game::BoardContent board;
    // rowSpacing is the step between the letters of a row and columnSpacing the step down a
    // column. The grid is centred on the origin: with 7 columns, column 0 lies at (0 - 3) * 1.0 =
    // -3 and column 6 at 3; with 10 rows, row 0 lies at 4.5 * 0.9 = 4.05.
    board.collection.rowSpacing = 1.0f;
    board.collection.columnSpacing = 0.9f;
    const char* text = R"({"playArea": {"min": [-6, -6], "max": [6, 6]}, "grid": {"columns": 7, "rows": 10},
        "levels": [{"words": [{"word": "cat", "layout": "row", "at": [0, 0]}, {"word": "DOG", "layout": "column", "at": [6, 7]}]}]})";
    auto list = game::ParseLevelList(text, "levels.json", board);
    const auto& words = list.levels[0].words;
    EXPECT_EQ(words[0].word, "CAT");
    auto slots = game::CardSlots(words[0], board);
    EXPECT_NEAR(slots[0].x, -3.0f, 1e-5);
    EXPECT_NEAR(slots[0].y, 4.05f, 1e-5);
    EXPECT_NEAR(slots[2].x, -1.0f, 1e-5);
    auto column = game::CardSlots(words[1], board);
    EXPECT_NEAR(column[0].x, 3.0f, 1e-5);
    // Row 7 gives 4.05 - 6.3 = -2.25. The third letter is two steps lower, at -4.05, which is row
    // 9, the last one.
    EXPECT_NEAR(column[0].y, 4.5f * 0.9f - 7 * 0.9f, 1e-5);
    EXPECT_NEAR(column[2].y, column[0].y - 1.8f, 1e-5);
}

}  // namespace
