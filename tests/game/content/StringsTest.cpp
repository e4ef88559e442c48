// The texts in six languages: the shipped tables say every text, the rooms' titles and part names
// among them, with the slots their English says; a table that lacks a text, names one the game
// does not know or drops a slot is refused by file and key, and so is a room added without its
// texts; slots fill in any order; and a pack's letters follow its language's rule.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <map>
#include <set>
#include <string>

#include "game/content/ContentError.h"
#include "game/content/ContentFaults.h"
#include "game/content/GameContent.h"
#include "game/content/Languages.h"
#include "game/content/Strings.h"
#include "support/GameHarness.h"
#include "support/LanguageTexts.h"

namespace {

using nlohmann::json;

std::vector<game::ContentError> FaultsOf(const game::ContentTexts& texts) {
    try {
        game::GameContent::Load(texts);
    } catch (const game::ContentErrors& e) {
        return e.all();
    } catch (const game::ContentError& e) {
        return {e};
    }
    return {};
}

TEST(Strings, EveryShippedLanguageSaysEveryTextInItsOwnWords) {
    const game::GameContent c = game::GameContent::Load(testing_support::ShippedTextsWithLanguages());
    ASSERT_EQ(c.strings.size(), game::Languages().size());
    const game::Texts english(c.strings, "en");
    // English is the design's wording, the play control's and the tutorial's from the content.
    EXPECT_EQ(english.Format("level", {"12"}), "Level 12");
    EXPECT_EQ(english(game::kPlayKey), c.board.playControl.label);
    EXPECT_EQ(english(game::kTutorialCaptionKey), c.tutorial.caption);
    // The rooms' English is rooms.json's, to the byte.
    std::size_t roomTexts = 0;
    for (const game::RoomContent& room : c.rooms.rooms) {
        EXPECT_EQ(english(game::RoomTitleKey(room.roomID)), room.title);
        for (const game::RoomPartContent& part : room.parts) EXPECT_EQ(english(game::RoomPartKey(room.roomID, part.index)), part.name);
        roomTexts += 1 + room.parts.size();
    }
    ASSERT_EQ(c.strings.at("en").size(), game::EnglishTexts().size() + roomTexts);
    for (const game::Language& l : game::Languages()) {
        SCOPED_TRACE(std::string(l.code));
        const game::StringTable& table = c.strings.at(std::string(l.code));
        EXPECT_EQ(table.size(), c.strings.at("en").size());
        if (l.code == game::kEnglish) continue;
        // Translated, not copied: most texts read otherwise than in English. A room's things are
        // often called alike ("piano", "Garage"), yet far from most of them.
        int same = 0, sameInRooms = 0;
        for (const auto& [key, text] : table) {
            const bool roomText = key.rfind("room.", 0) == 0 && key.find('.', 5) != std::string::npos;
            (roomText ? sameInRooms : same) += text == english(key) ? 1 : 0;
        }
        EXPECT_LT(same, 4);
        EXPECT_LT(sameInRooms * 4, static_cast<int>(roomTexts));
    }
    EXPECT_EQ(game::Texts(c.strings, "fr").Format("level", {"3"}), "Niveau 3");
    EXPECT_EQ(game::Texts(c.strings, "de").Format("room.paid", {"3", "9"}), "3 von 9");
    EXPECT_EQ(game::Texts(c.strings, "fr")(game::RoomTitleKey("Living")), "Salon");
    EXPECT_EQ(game::Texts(c.strings, "de")(game::RoomPartKey("Kitchen", 2)), "Pfanne");
}

TEST(Strings, ATableThatLacksATextOrNamesAnUnknownOneIsRefusedByFileAndKey) {
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* field;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a text left out", [](json& j) { j.erase("win.title"); }, "win.title", "is missing: the English reads \"Well spelled!\""},
        {"a key the game does not know", [](json& j) { j["win.titles"] = "Bravo"; }, "win.titles", "did you mean `win.title`?"},
        {"a slot dropped", [](json& j) { j["level"] = "Niveau"; }, "level", "fills 0 slots"},
        {"a slot too many", [](json& j) { j["room.nextRoom"] = "{0} {1}"; }, "room.nextRoom", "fills 2 slots"},
        {"an empty text", [](json& j) { j["settings.close"] = ""; }, "settings.close", "is empty"},
        {"not a text", [](json& j) { j["settings.on"] = 1; }, "settings.on", "expected"},
        {"a part's name left out", [](json& j) { j.erase("room.Living.part.4"); }, "room.Living.part.4", "is missing: the English reads \"sofa\""},
        {"a room the game does not know", [](json& j) { j["room.Livng.title"] = j["room.Living.title"]; }, "room.Livng.title",
         "did you mean `room.Living.title`?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::ContentTexts texts = testing_support::ShippedTextsWithLanguages();
        json j = json::parse(texts.languages.at("fr").strings);
        c.damage(j);
        texts.languages.at("fr").strings = j.dump(2);
        const auto faults = FaultsOf(texts);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].file(), "content/lang/fr/strings.json");
        EXPECT_EQ(faults[0].field(), c.field);
        EXPECT_NE(std::string(faults[0].what()).find(c.says), std::string::npos) << faults[0].what();
    }
}

TEST(Strings, AMissingTableIsAFaultOfItsOwnAndTheOthersAreStillChecked) {
    game::ContentTexts texts = testing_support::ShippedTextsWithLanguages();
    texts.unreadable["content/lang/it/strings.json"] = "No such file or directory";
    json de = json::parse(texts.languages.at("de").strings);
    de.erase("room");
    texts.languages.at("de").strings = de.dump();
    const auto faults = FaultsOf(texts);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].file(), "content/lang/de/strings.json");
    EXPECT_EQ(faults[1].file(), "content/lang/it/strings.json");
    EXPECT_NE(std::string(faults[1].what()).find("cannot be read: No such file or directory"), std::string::npos);
}

TEST(Strings, ARoomAddedWithoutItsTextsIsAFaultOfEveryTableByKey) {
    game::ContentTexts texts = testing_support::ShippedTextsWithLanguages();
    json rooms = json::parse(texts.rooms);
    json attic = rooms["rooms"][1];
    attic["roomID"] = "Attic";
    attic["title"] = "Attic";
    attic["parts"] = json::array({attic["parts"][0]});
    rooms["rooms"].push_back(attic);
    texts.rooms = rooms.dump();
    // Each table lacks the title and the part's name, each fault telling the English.
    const std::map<std::string, std::string> english{{game::RoomTitleKey("Attic"), "Attic"},
                                                     {game::RoomPartKey("Attic", attic["parts"][0]["index"]), attic["parts"][0]["name"]}};
    std::set<std::pair<std::string, std::string>> wanted, got;
    for (const auto& [code, language] : texts.languages)
        for (const auto& [key, text] : english) wanted.emplace(language.stringsFile, key);
    for (const game::ContentError& fault : FaultsOf(texts)) {
        got.emplace(fault.file(), fault.field());
        const auto text = english.find(fault.field());
        ASSERT_NE(text, english.end()) << fault.what();
        EXPECT_NE(std::string(fault.what()).find("is missing: the English reads \"" + text->second + "\""), std::string::npos) << fault.what();
    }
    EXPECT_EQ(got, wanted);
}

// A room rooms.json cannot give leaves its texts in the tables unknown: its own fault says what
// is wrong, not a flood of keys the game would not read.
TEST(Strings, ARoomThatCannotBeReadIsItsOwnFaultAlone) {
    game::ContentTexts texts = testing_support::ShippedTextsWithLanguages();
    json rooms = json::parse(texts.rooms);
    rooms["rooms"][0]["parts"][0]["price"] = 0;
    texts.rooms = rooms.dump();
    const auto faults = FaultsOf(texts);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].file(), "content/rooms.json");
}

TEST(Strings, SlotsFillInTheOrderTheSentenceWants) {
    struct Case {
        const char* text;
        const char* filled;
        int slots;
    };
    const Case cases[] = {
        {"{0} of {1}", "3 of 9", 2},
        {"{1} sur {0}", "9 sur 3", 2},
        {"Level {0}", "Level 3", 1},
        {"{0}{0}", "33", 1},
        {"no slot {x} {} {", "no slot {x} {} {", 0},
        {"{2} is beyond the values", " is beyond the values", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::FillSlots(c.text, {"3", "9"}), c.filled);
        EXPECT_EQ(game::SlotCount(c.text), c.slots);
    }
}

TEST(Strings, AnUnknownKeyReadsAsItselfAndAMissingOneAsEnglish) {
    game::StringTables tables{{"en", {{"win.next", "Next"}}}, {"fr", {{"room.Test.title", "Essai"}}}};
    const game::Texts french(tables, "fr");
    EXPECT_EQ(french("win.next"), "Next");
    EXPECT_EQ(french("Analytics"), "Analytics");
    // A room's text falls back on the English the room carries, where no table knows it.
    EXPECT_EQ(french.Or("room.Test.title", "Test room"), "Essai");
    EXPECT_EQ(french.Or("win.next", "Onward"), "Next");
    EXPECT_EQ(french.Or("room.Other.title", "Other room"), "Other room");
}

// A pack of one level for `language`, of the given words in rows one under the other.
std::string Pack(const std::vector<std::string>& words) {
    json levels = json::parse(testing_support::ReadContentFile("levels.json"));
    json level = {{"words", json::array()}};
    for (std::size_t i = 0; i < words.size(); ++i) level["words"].push_back({{"word", words[i]}, {"layout", "row"}, {"at", {0, i}}});
    levels["levels"] = json::array({level});
    return levels.dump();
}

// A language's pack is read as the English one is (its letters: LevelList's tests), and letters,
// not bytes, place its cards: a row of BÄR stands where a row of BAR does.
TEST(LanguagePack, APacksWordsAreReadWithItsCardsOfTheirOwn) {
    game::ContentTexts texts = testing_support::ShippedTextsWithLanguages();
    testing_support::GivePack(texts, "de", 0, json::parse(Pack({"bär"}))["levels"][0]);
    const game::GameContent c = game::GameContent::Load(texts);
    const game::WordSlot& baer = c.languageLevels.at("de").levels[0].words[0];
    EXPECT_EQ(baer.word, "BÄR");
    const auto bar = game::ParseLevelList(Pack({"BAR"}), "bar.json", c.board);
    EXPECT_EQ(baer.position, bar.levels[0].words[0].position);
}

TEST(LanguagePack, APackOfAnotherLengthIsRefusedSoALevelNumberMeansTheSameInEveryLanguage) {
    game::ContentTexts texts = testing_support::ShippedTextsWithLanguages();
    texts.languages.at("es").levels = Pack({"AÑO"});
    const auto faults = FaultsOf(texts);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].file(), "content/lang/es/levels.json");
    EXPECT_EQ(faults[0].field(), "levels");
    EXPECT_NE(std::string(faults[0].what()).find("lists 1 levels where content/levels.json lists"), std::string::npos) << faults[0].what();
}

}  // namespace
