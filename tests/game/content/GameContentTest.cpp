/*
 * Loads the full set of five content texts through GameContent::Load and checks what comes out, or
 * which file and field a refusal names. The tests take the shipped texts, swap a single one for a
 * changed version and load again, so the other four stay valid and the blame can fall on one file
 * only. Faults that a JSON value can express go through ExpectLoadFaults; numbers too large for
 * that are spliced into the text by WithLiteral, and broken JSON is put in as it is.
 */
#include <gtest/gtest.h>

#include "tests/game/content/JsonFault.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/GameContent.h"
#include "support/GameHarness.h"

namespace {

using nlohmann::json;

TEST(GameContent, ShippedFileLoads) {
    auto c = testing_support::ShippedContent();
    // Scene indices run on without a gap from the tutorial through the levels, and the rooms come
    // somewhere after them. With the tutorial at 1 and 300 levels, the levels would fill 2 to 301,
    // both ends included, which is why 1 is taken off the sum below.
    EXPECT_EQ(c.scenes.firstLevelIndex, c.scenes.tutorialLevelIndex + 1);
    EXPECT_EQ(c.scenes.lastLevelIndex, c.scenes.firstLevelIndex + static_cast<int>(c.levels.levels.size()) - 1);
    EXPECT_GT(c.scenes.firstRoomIndex, c.scenes.lastLevelIndex);
    EXPECT_TRUE(c.audio.clipLengths.count(c.audio.musicClip));
}

TEST(GameContent, FaultsNameTheFileAndTheField) {
    // The field named is not always the one damaged: moving tutorialLevelIndex to 5 is reported at
    // firstLevelIndex, because the rule broken is that the levels start right after the tutorial.
    // The NUL in a sound's name must come out escaped in the field path.
    const std::vector<testing_support::JsonFault> cases = {
        {"missing section", [](json& j) { j.erase("scenes"); }, "scenes"},
        {"missing field", [](json& j) { j["scenes"].erase("firstRoomIndex"); }, "scenes.firstRoomIndex"},
        {"wrong type", [](json& j) { j["scenes"]["firstLevelIndex"] = "two"; }, "scenes.firstLevelIndex"},
        {"fraction for an index", [](json& j) { j["scenes"]["firstRoomIndex"] = 4.5; }, "scenes.firstRoomIndex"},
        {"rooms of rooms.json run past the last scene", [](json& j) { j["scenes"]["firstRoomIndex"] = 999998; }, "scenes.firstRoomIndex"},
        {"rooms overlap the levels of levels.json", [](json& j) { j["scenes"]["firstRoomIndex"] = 14; }, "scenes.firstRoomIndex"},
        {"level list not after the tutorial", [](json& j) { j["scenes"]["tutorialLevelIndex"] = 5; }, "scenes.firstLevelIndex"},
        {"index 0 is the launch scene", [](json& j) { j["scenes"]["firstRoomIndex"] = 0; }, "scenes.firstRoomIndex"},
        {"huge number", [](json& j) { j["scenes"]["firstRoomIndex"] = 99999999999; }, "scenes.firstRoomIndex"},
        {"no sources", [](json& j) { j["audio"]["sfxSources"] = 0; }, "audio.sfxSources"},
        {"unknown recording", [](json& j) { j["audio"]["sounds"]["shuffle"]["clips"][1] = "nope"; }, "audio.sounds.shuffle.clips[1]"},
        {"reversed range", [](json& j) { j["audio"]["sounds"]["cardPick"]["volume"] = {1.0, 0.5}; }, "audio.sounds.cardPick.volume"},
        {"volume above one", [](json& j) { j["audio"]["sounds"]["cardPick"]["volume"] = {0.5, 2.0}; }, "audio.sounds.cardPick.volume[1]"},
        {"unknown group", [](json& j) { j["audio"]["sounds"]["unlock"]["group"] = "Voices"; }, "audio.sounds.unlock.group"},
        {"sound named with a NUL", [](json& j) { j["audio"]["sounds"][std::string("a\0b", 3)] = 5; }, "audio.sounds.a\\u0000b"},
        {"music not a recording", [](json& j) { j["audio"]["musicClip"] = "silence"; }, "audio.musicClip"},
        {"negative duration", [](json& j) { j["loadingScreen"]["showSeconds"] = -1; }, "loadingScreen.showSeconds"},
        {"collector without a scheme", [](json& j) { j["analytics"]["collectorUrl"] = "collect.example.org/in"; }, "analytics.collectorUrl"},
        {"collector of another scheme", [](json& j) { j["analytics"]["collectorUrl"] = "ftp://example.org/in"; }, "analytics.collectorUrl"},
        {"collector without a host", [](json& j) { j["analytics"]["collectorUrl"] = "https:///in"; }, "analytics.collectorUrl"},
        {"collector with a blank", [](json& j) { j["analytics"]["collectorUrl"] = "https://example.org/a b"; }, "analytics.collectorUrl"},
        {"collector not a text", [](json& j) { j["analytics"]["collectorUrl"] = 8080; }, "analytics.collectorUrl"},
    };
    testing_support::ExpectLoadFaults(cases, &game::ContentTexts::game, "game.json");
}

TEST(GameContent, TheCollectorIsEmptyOrAnHttpUrlAndOptional) {
    EXPECT_EQ(testing_support::ShippedContent().analyticsCollector, "");
    const std::pair<json, std::string> cases[] = {
        {"http://127.0.0.1:8125/collect", "http://127.0.0.1:8125/collect"},
        {"https://collect.example.org", "https://collect.example.org"},
        {nullptr, ""},  // no key at all: nothing is sent
    };
    for (const auto& [value, read] : cases) {
        SCOPED_TRACE(read);
        json j = json::parse(testing_support::ReadContentFile("game.json"));
        // A null row stands for a missing key. The key is erased rather than set to null, since a
        // null value would be a different input from an absent one.
        if (value.is_null())
            j["analytics"].erase("collectorUrl");
        else
            j["analytics"]["collectorUrl"] = value;
        auto texts = testing_support::ShippedTexts();
        texts.game = j.dump();
        EXPECT_EQ(game::GameContent::Load(texts).analyticsCollector, read);
    }
}

// The text of `doc` with the value at `pointer` written as `literal`, a number no JSON library
// would write itself.
std::string WithLiteral(json doc, const char* pointer, const std::string& literal) {
    // On a document that may be changed, operator[] adds a missing object key instead of failing.
    // A mistyped pointer would therefore place the number under a new key and leave the intended
    // field valid.
    doc[json::json_pointer(pointer)] = "@literal@";
    std::string text = doc.dump();
    // The 11 characters are the nine of the marker and its two quotes. Taking the quotes away as
    // well turns the string into a bare number: "sfxSources":"@literal@" becomes
    // "sfxSources":1e999. The first match is replaced, so the marker must not occur elsewhere in
    // the content.
    text.replace(text.find("\"@literal@\""), 11, literal);
    return text;
}

TEST(GameContent, NumbersThatFitNoFieldNameTheFileAndTheField) {
    // The values index the two pointer arrays in the loop below, so the order here and in both
    // arrays must stay the same.
    enum File { Game, Tuning, Levels, Rooms, Tutorial };
    struct Case {
        const char* what;
        File file;
        const char* pointer;
        const char* literal;
        const char* field;
    };
    // The literals fail at different widths. 1e999, 1e400 and 2e308 are beyond a double, whose
    // largest value is about 1.8e308. 1e10 fits a double but not a 32-bit integer, and 1e39 fits a
    // double but not a float, which ends near 3.4e38. The pointer says where the number goes, and
    // the field is the same place in the notation of the messages.
    const Case cases[] = {
        {"overflowing integer field", Game, "/audio/sfxSources", "1e999", "audio.sfxSources"},
        {"overflowing in a list", Levels, "/levels/0/words/0/at/0", "1e400", "levels[0].words[0].at[0]"},
        {"overflowing negative float field", Tuning, "/board/card/restScale", "-1e999", "board.card.restScale"},
        {"overflowing curve key", Tuning, "/board/card/scalingCurve/1/1", "2e308", "board.card.scalingCurve[1][1]"},
        {"overflowing in a section read later", Tuning, "/hint/pointerDuration", "1E+999", "hint.pointerDuration"},
        {"too large for an integer field", Game, "/audio/sfxSources", "1e10", "audio.sfxSources"},
        {"beyond 64 bits for an integer field", Game, "/scenes/firstRoomIndex", "123456789012345678901234567890",
         "scenes.firstRoomIndex"},
        {"overflowing price", Rooms, "/rooms/1/parts/0/price", "1e999", "rooms[1].parts[0].price"},
        {"overflowing room section", Tuning, "/room/partAnimationCurve/1/1", "-1e999", "room.partAnimationCurve[1][1]"},
        {"too large for a float field", Tuning, "/board/card/letterSize", "1e39", "board.card.letterSize"},
        {"overflowing tutorial spot", Tutorial, "/spots/2/at/0", "1e999", "spots[2].at[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto texts = testing_support::ShippedTexts();
        // These point into this round's own copy of the texts, so they are made anew for each
        // case, and writing through them changes what Load receives.
        std::string* const files[] = {&texts.game, &texts.tuning, &texts.levels, &texts.rooms, &texts.tutorial};
        const std::string* const names[] = {&texts.gameFile, &texts.tuningFile, &texts.levelsFile, &texts.roomsFile, &texts.tutorialFile};
        std::string& text = *files[c.file];
        text = WithLiteral(json::parse(text), c.pointer, c.literal);
        try {
            game::GameContent::Load(texts);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const game::ContentError& e) {
            EXPECT_EQ(e.file(), *names[c.file]) << c.what;
            EXPECT_EQ(e.field(), c.field) << c.what << ": " << e.what();
        } catch (const std::exception& e) {
            // The JSON library has an out_of_range exception of its own for numbers such as 1e999.
            // One that leaves Load unconverted ends up here and is reported with its case, and the
            // remaining cases still run.
            ADD_FAILURE() << c.what << ": not a content error: " << e.what();
        }
    }
}

TEST(GameContent, BadJsonIsAContentErrorNotACrash) {
    // The first five texts do not parse: empty, cut short, lacking a value, or not UTF-8. The last
    // two are valid JSON whose top level is not an object, so they get past the parser and must be
    // refused afterwards. Seven texts in five files make 35 loads.
    for (const char* text : {"", "{", "{\"scenes\": }", "[1, 2", "\xff\xfe", "null", "[]"}) {
        for (int file = 0; file < 5; ++file) {
            auto texts = testing_support::ShippedTexts();
            std::string* const files[] = {&texts.game, &texts.tuning, &texts.levels, &texts.rooms, &texts.tutorial};
            *files[file] = text;
            try {
                game::GameContent::Load(texts);
                ADD_FAILURE() << "accepted " << text;
            } catch (const game::ContentError& e) {
                const std::string* const names[] = {&texts.gameFile, &texts.tuningFile, &texts.levelsFile, &texts.roomsFile,
                                                    &texts.tutorialFile};
                // Just the file is compared, as text that does not parse has no field to name. Any
                // other type of exception has no handler here and fails the test.
                EXPECT_EQ(e.file(), *names[file]);
            }
        }
    }
}

}  // namespace
