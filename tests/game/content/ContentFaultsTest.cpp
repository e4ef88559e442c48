// Faults carry their place in the file, every fault of a reading is kept, and keys the readers never
// asked for are faults of their own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/content/ContentError.h"
#include "game/content/ContentFaults.h"
#include "game/content/ContentReader.h"
#include "game/content/GameContent.h"
#include "support/GameHarness.h"

namespace {

using game::ContentError;
using game::ContentReader;
using nlohmann::json;

// The fault `read` throws on the document `text`.
template <typename Read>
ContentError FaultOf(const std::string& text, Read read) {
    try {
        read(ContentReader::Parse(text, "t.json"));
    } catch (const ContentError& e) {
        return e;
    }
    // Reading without a fault fails the test, yet an empty error is still returned, so a loop over
    // several cases goes on to the next one.
    ADD_FAILURE() << "no fault in " << text;
    return ContentError("", "", "");
}

std::string PlaceOf(const ContentError& e) { return std::to_string(e.place().line) + ":" + std::to_string(e.place().column); }

TEST(ContentPlaces, EachFaultStandsWhereItsValueDoes) {
    // Columns count characters: the emoji before the 7 is one of them, of four bytes.
    const std::string text = "{\n  \"a\": {\"clue\": \"\xF0\x9F\x90\xB8\", \"n\": 7},\n\t\"list\": [1,\n   [true, \"x\"]]\n}\n";
    struct Case {
        const char* what;
        std::function<void(const ContentReader&)> read;
        const char* place;
        const char* message;
    };
    // The 7 is character 27 of its line, though byte 30. A missing member has no value to point
    // at, so its fault stands at the brace that opens `a`, character 8. Reading `list` as a vector
    // gets past its first element, the 1, and fails at the second, which is itself a list.
    const Case cases[] = {
        {"a member", [](const ContentReader& r) { r.Field("a").Field("n").Int(0, 5); }, "2:27",
         "t.json:2:27: a.n: must lie between 0 and 5, is 7"},
        {"a list element", [](const ContentReader& r) { r.Field("list").At(1).At(1).Int(); }, "4:11",
         "t.json:4:11: list[1][1]: expected an integer"},
        {"a missing member, at its object", [](const ContentReader& r) { r.Field("a").Field("word"); }, "2:8",
         "t.json:2:8: a.word: missing"},
        {"a list", [](const ContentReader& r) { r.Field("list").Vector2(); }, "4:4", "t.json:4:4: list[1]: expected a number"},
    };
    for (const Case& c : cases) {
        const ContentError e = FaultOf(text, c.read);
        EXPECT_EQ(PlaceOf(e), c.place) << c.what;
        EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
}

TEST(ContentPlaces, BadTextNamesWhereItGoesWrong) {
    // The first two hold no value at all, so their message has no line or column. The third is
    // well-formed JSON, but 1e999 is more than a double can hold.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "t.json: empty file"},
        {" \n\t\r\n", "t.json: empty file"},
        {"{\n  \"a\": 1e999\n}", "t.json:2:8: a: the number 1e999 is too large for any field"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(FaultOf(c.text, [](const ContentReader&) {}).what()), c.message);
    const ContentError broken = FaultOf("{\n  \"a\": [1, 2,]\n}", [](const ContentReader&) {});
    // The trailing comma is character 13; the fault stands at the bracket after it, where a value
    // was due, and names `a`, the member being read.
    EXPECT_EQ(PlaceOf(broken), "2:14") << broken.what();
    EXPECT_EQ(broken.field(), "a");
}

// Keys no reader asked for, after reading `text` with `read`.
template <typename Read>
std::vector<std::string> Unknown(const std::string& text, Read read) {
    const ContentReader root = ContentReader::Parse(text, "t.json");
    // This has to run before `UnknownKeys`, which judges the keys of the text by what was asked
    // for through readers made from this root, at whatever depth.
    read(root);
    std::vector<std::string> messages;
    for (const ContentError& e : root.UnknownKeys()) messages.push_back(e.what());
    return messages;
}

TEST(ContentUnknownKeys, AKeyNoReaderAskedForIsAFaultNamingTheNearestKnownOne) {
    const std::string text = R"({"level": {"word": "CAT", "clu": "x", "colour": 1, "Theme": 2}})";
    auto read = [](const ContentReader& r) {
        auto level = r.Field("level");
        level.Field("word").String();
        // `Has` alone makes `clue` a known key although the text lacks it, which is why `clu` can
        // be traced to it. Calling `Field` without the check would throw for the missing member.
        if (level.Has("clue")) level.Field("clue").String();
        level.Has("theme");  // asked for but absent: still a known key
    };
    // These faults stand at the key, not at its value: `clu` opens at character 27. `clu` and
    // `Theme` are close enough to a known key to name it; `colour` is near none, so its message
    // lists the known keys, alphabetically and not in the order they were asked for.
    EXPECT_EQ(Unknown(text, read), (std::vector<std::string>{
                                       "t.json:1:27: level.clu: is not a key the game reads: did you mean `clue`?",
                                       "t.json:1:39: level.colour: is not a key the game reads (it reads `clue`, `theme`, `word` here)",
                                       "t.json:1:52: level.Theme: is not a key the game reads: did you mean `theme`?",
                                   }));
}

TEST(ContentUnknownKeys, OnlyWhatWasReadWholeIsHeldToItsKeys) {
    const std::string text =
        R"({"sounds": {"pick": {"clips": [], "volum": 1}, "any name": {"clips": []}}, "rest": {"x": 1}, "late": {"y": 2}})";
    // Free-form names are all known; inside them the fields are held to what was asked. An object
    // nobody asked anything of ("rest") was not reached, and a part marked failed ("late") stopped
    // before its later keys were asked for.
    EXPECT_EQ(Unknown(text,
                      [](const ContentReader& r) {
                          auto sounds = r.Field("sounds");
                          for (const auto& name : sounds.Keys()) sounds.Field(name).Field("clips").Size();
                          r.Field("rest");
                          r.Field("late").Has("z");
                          // Without the mark `y` would be a fault, since `z` was asked for in the
                          // same object. The mark is set through a second reader of `late`, so it
                          // belongs to the place in the document and not to one reader.
                          r.Field("late").MarkFailed();
                      }),
              (std::vector<std::string>{"t.json:1:35: sounds.pick.volum: is not a key the game reads (it reads `clips` here)"}));
}

TEST(ContentUnknownKeys, AKeyGivenTwiceIsAFaultAtItsSecondPlace) {
    const ContentReader root = ContentReader::Parse("{\"a\": {\"n\": 1,\n \"n\": 2}}", "t.json");
    EXPECT_EQ(root.Field("a").Field("n").Int(), 2) << "the last one counts, as in any JSON reader";
    const auto doubled = root.DoubledKeys();
    ASSERT_EQ(doubled.size(), 1u);
    EXPECT_EQ(std::string(doubled[0].what()), "t.json:2:2: a.n: is given twice (first at line 1, column 8): only the last would count");
}

// Loads the shipped content with some files replaced; returns every fault.
std::vector<ContentError> LoadFaults(game::ContentTexts texts) {
    try {
        // `Load` gathers its faults and throws them together as `ContentErrors`; an exception of
        // another type is not caught here and fails the calling test.
        game::GameContent::Load(texts);
    } catch (const game::ContentErrors& e) {
        EXPECT_EQ(std::string(e.what()), e.all().front().what()) << "as one fault, the first";
        return e.all();
    }
    ADD_FAILURE() << "accepted";
    return {};
}

TEST(ContentFaults, OneLoadKeepsEveryFaultOfEveryFile) {
    auto texts = testing_support::ShippedTexts();
    json levels = json::parse(texts.levels), rooms = json::parse(texts.rooms), game = json::parse(texts.game);
    levels["levels"][3]["words"][0]["word"] = "C4T";
    levels["levels"][3]["words"][1]["word"] = "D0G";  // the same level: only its first fault is known
    levels["levels"][9]["words"][0]["layout"] = "diagonal";
    rooms["rooms"][1]["parts"][0]["price"] = 0;
    // No reader asks for `showSecs`, so this one is found by the check for unknown keys, in the
    // same load that checks the values.
    game["loadingScreen"]["showSecs"] = 1;
    texts.levels = levels.dump();
    texts.rooms = rooms.dump();
    texts.game = game.dump();
    // A file that could not be read has no field to name, which is why its expected entry ends in
    // a space after the file name.
    texts.unreadable[texts.tutorialFile] = "Permission denied";
    std::vector<std::string> fields;
    for (const ContentError& e : LoadFaults(texts)) fields.push_back(e.file() + " " + e.field());
    // The order counts too: the unreadable file comes first, then levels, rooms and game.
    // `levels[3]` appears once and `levels[9]` is still there, so a level is left at its first
    // fault and reading goes on with the others.
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "content/tutorial.json ",
                          "content/levels.json levels[3].words[0].word",
                          "content/levels.json levels[9].words[0].layout",
                          "content/rooms.json rooms[1].parts[0].price",
                          "content/game.json loadingScreen.showSecs",
                      }));
}

// Past a part that failed, its own later keys were never asked for; the rest of the file was.
TEST(ContentFaults, APartThatFailedHidesOnlyItsOwnKeys) {
    json levels = json::parse(testing_support::ReadContentFile("levels.json"));
    // Reading `playArea` stops at this fault, so its `colour` goes unreported although it is as
    // unknown as `levelz`, one object further out.
    levels["playArea"]["min"] = "left";
    levels["playArea"]["colour"] = 1;
    levels["levelz"] = 1;
    std::vector<std::string> fields;
    try {
        game::ParseLevelList(levels.dump(), "levels.json", game::BoardContent{});
        ADD_FAILURE() << "accepted";
    } catch (const game::ContentErrors& e) {
        for (const ContentError& fault : e.all()) fields.push_back(fault.field());
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"playArea.min", "levelz"}));
}

TEST(ContentFaults, ALevelIsNamedByTheNumberThePlayerSees) {
    auto texts = testing_support::ShippedTexts();
    json levels = json::parse(texts.levels), game = json::parse(texts.game);
    levels["levels"][21]["words"][0]["word"] = "";
    texts.levels = levels.dump();
    for (const bool tutorial : {true, false}) {
        game["scenes"]["tutorialLevelAvailable"] = tutorial;
        texts.game = game.dump();
        const auto faults = LoadFaults(texts);
        ASSERT_EQ(faults.size(), 1u);
        // The list counts from 0 and the player from 1, so `levels[21]` is Level 22; an available
        // tutorial takes up one more number and makes it 23.
        const std::string expected =
            tutorial ? "Level 23 (levels[21]).words[0].word: is empty" : "Level 22 (levels[21]).words[0].word: is empty";
        EXPECT_NE(std::string(faults[0].what()).find(expected), std::string::npos) << faults[0].what();
        EXPECT_EQ(faults[0].field(), "levels[21].words[0].word") << "the path stays the file's own";
    }
}

TEST(ContentFaults, ALevelThatRepeatsAnotherIsItsOwnFault) {
    auto texts = testing_support::ShippedTexts();
    json levels = json::parse(texts.levels);
    json copy = levels["levels"][4];
    std::swap(copy["words"][0], copy["words"][1]);  // listed in another order, the board is the same
    copy.erase("theme");
    // Takes the place of a level instead of adding one, so the number of levels stays as shipped.
    levels["levels"][40] = copy;
    texts.levels = levels.dump();
    const auto faults = LoadFaults(texts);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].file(), "content/levels.json");
    EXPECT_EQ(faults[0].field(), "levels[40]");
    // The fault falls on the later of the two and names the earlier one. Level 6 is index 4 plus
    // 2, because the shipped game has its tutorial available.
    EXPECT_EQ(faults[0].problem(), "repeats Level 6 (levels[4]): the same words in the same places");

    // Moving a single word by 1 in its second coordinate is enough to end the match, with the
    // words themselves left as they were.
    levels["levels"][40]["words"][0]["at"][1] = levels["levels"][40]["words"][0]["at"][1].get<int>() + 1;
    texts.levels = levels.dump();
    EXPECT_NO_THROW(game::GameContent::Load(texts)) << "the same words elsewhere on the board are another level";
}

TEST(ContentFaults, AClueTheFrontEndCannotDrawIsAFault) {
    auto texts = testing_support::ShippedTexts();
    const std::string shown = json::parse(texts.levels)["levels"][7]["words"][1]["clue"];
    std::vector<std::string> asked;
    const game::ClueTest canDraw = [&](std::string_view clue) {
        asked.emplace_back(clue);
        return clue != shown;
    };
    try {
        game::GameContent::Load(texts, canDraw);
        ADD_FAILURE() << "accepted";
    } catch (const game::ContentErrors& e) {
        // `canDraw` compares by text, so another word with the same clue would be refused too.
        // Hence the count is only a minimum, and the first fault is the one checked.
        ASSERT_GE(e.all().size(), 1u);
        EXPECT_EQ(e.field(), "levels[7].words[1].clue");
        EXPECT_NE(e.problem().find("is not in the emoji font: the badge would show empty"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(asked.empty());
    EXPECT_NO_THROW(game::GameContent::Load(texts)) << "without a test, clues are held to no font";
}

}  // namespace
