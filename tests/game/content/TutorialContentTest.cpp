/*
 * Holds the tutorial's script to the board it is played on: the shipped file must parse into spots
 * that lie on the cards they tap and curves that end at rest, and copies with one thing broken
 * must be refused by file and field. A broken copy starts as the shipped JSON, is changed by a
 * lambda and goes through the parser with the shipped board and play area. The loaded content is
 * shared by the tests and stays const, while the JSON is read afresh for each copy. The last test
 * takes the longer way through the whole content load, to show which play area is used there.
 */
#include <gtest/gtest.h>

#include "tests/game/content/JsonFault.h"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/content/ContentError.h"
#include "game/content/GameContent.h"
#include "game/content/TutorialContent.h"
#include "game/board/SwapSteps.h"
#include "game/content/WordLevel.h"
#include "support/GameHarness.h"

namespace {

using engine::Vector2;
using nlohmann::json;

constexpr const char* kFile = "content/tutorial.json";

// Parsed anew at each call, so what one case erases or overwrites cannot reach the next.
json Shipped() { return json::parse(testing_support::ReadContentFile("tutorial.json")); }

// The board and the play area the tutorial is checked against: the shipped ones.
const game::GameContent& Content() {
    // Loaded at the first call and kept until the program ends, so references into it, such as the
    // tests' `t`, stay valid.
    static const game::GameContent content = testing_support::ShippedContent();
    return content;
}

// The JSON is written back to text because the parser takes text. A damaged copy is therefore
// still well-formed JSON, and a refusal is about what it says. The file name is passed along for
// the error to carry; the text does not come from there.
game::TutorialContent Parse(const json& j) {
    return game::ParseTutorialContent(j.dump(), kFile, Content().board, Content().levels.playArea);
}

// The shipped file, damaged, is refused with a message that names the file, the field and, when
// given, what is wrong.
void ExpectRefused(const std::function<void(json&)>& damage, const std::string& field, const std::string& says = "") {
    json j = Shipped();
    damage(j);
    // Another kind of exception is not caught here: it leaves the test, and GoogleTest counts it
    // as a failure.
    try {
        Parse(j);
        ADD_FAILURE() << "accepted";
    } catch (const game::ContentError& e) {
        EXPECT_EQ(e.file(), kFile);
        EXPECT_EQ(e.field(), field) << e.what();
        // With `says` left empty the search finds the empty string at 0, so this line passes and
        // the file and field alone decide.
        EXPECT_NE(e.problem().find(says), std::string::npos) << e.what();
    }
}

// Where the pointer's tip lands on the card in `slot` of the column `collection` carries.
Vector2 OnCard(const game::TutorialContent& t, std::size_t collection, std::size_t slot) {
    // Stays empty when neither level has a word on this collection, so callers must name one that
    // carries a word.
    std::string word;
    for (const auto* words : {&t.levelOne, &t.levelTwo})
        for (const auto& w : *words)
            if (w.collection == collection) word = w.word;
    // These are the places of the cards at rest. A card lowered because one above it is picked has
    // to be corrected for by the caller.
    const auto slots = game::CardSlots({word, /*vertical=*/true, t.collections[collection].position}, Content().board);
    return slots.at(slot) + t.pointer.cardTip;
}

// The tolerance allows for float rounding, as the expected spot is summed up here again from its
// parts.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// Each parsed spot is compared with its entry in the JSON: one written as a card must give that
// card's place plus the tip's offset, one written as a point must keep the point.
TEST(TutorialContent, ShippedScriptPlaysThroughWithTheSpotsOnTheCardsItTaps) {
    const game::TutorialContent& t = Content().tutorial;
    ASSERT_EQ(t.levelOne.size(), 1u);
    EXPECT_TRUE(t.collections.at(t.levelOne[0].collection).levelOneTutorial);
    EXPECT_FALSE(t.caption.empty());
    ASSERT_EQ(t.popIn.objects.size(), 2u);

    // N, U, rest; then A and O, N and A, rest. No spot lies on a card standing below a picked one.
    const json written = Shipped()["spots"];
    // Both lists are indexed by the same `i` below, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(t.spots.size(), written.size());
    for (std::size_t i = 0; i < t.spots.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& spot = t.spots[i];
        // This must stop the test too: `written` is const, and nlohmann's const operator[] may not
        // be asked for a key that is absent, as "at" or "card" would be if the two disagreed.
        ASSERT_EQ(spot.onCard, written[i].contains("card"));
        if (!spot.onCard) {
            ExpectNear(spot.position, {written[i]["at"][0].get<float>(), written[i]["at"][1].get<float>()});
            continue;
        }
        EXPECT_EQ(spot.collection, written[i]["card"][0].get<std::size_t>());
        EXPECT_EQ(spot.slot, written[i]["card"][1].get<std::size_t>());
        ExpectNear(spot.position, OnCard(t, spot.collection, spot.slot));
    }
}

// The ends are compared exactly, without a tolerance, so a curve that stops a hair short of its
// rest fails. Across, the glide runs from 0 to 1; its bow runs from 0 back to 0.
TEST(TutorialContent, ShippedMotionsStartAndEndAtRest) {
    const game::TutorialContent& t = Content().tutorial;
    EXPECT_EQ(t.pointer.easing.Evaluate(0), 0);
    EXPECT_EQ(t.pointer.easing.Evaluate(1), 1);
    EXPECT_EQ(t.pointer.xCurve.Evaluate(0), 0);
    EXPECT_EQ(t.pointer.xCurve.Evaluate(1), 1);
    // The arched glide bows clearly and lands where it aims.
    EXPECT_EQ(t.pointer.yCurve.Evaluate(0), 0);
    EXPECT_EQ(t.pointer.yCurve.Evaluate(1), 0);
    // The absolute value lets the bow go to either side; halfway it must be more than 0.4 deep.
    EXPECT_GT(std::abs(t.pointer.yCurve.Evaluate(0.5f)), 0.4f);
    // The pop-in grows from nothing past its size and settles at it.
    EXPECT_EQ(t.popIn.scalingCurve.Evaluate(0), 0);
    // At 0.6 of its time the object must be over 5 percent too large, which a curve rising evenly
    // to 1 would not reach.
    EXPECT_GT(t.popIn.scalingCurve.Evaluate(0.6f), 1.05f);
    EXPECT_EQ(t.popIn.scalingCurve.Evaluate(1), 1);
}

// Picking the top card first steps the cards below it down: the pointer follows the card it taps next.
TEST(TutorialContent, ASpotOnACardBelowThePickedOneIsLoweredByTheStep) {
    // The two taps are turned round so that the upper card of the column goes first. In the
    // shipped order nothing below a picked card is tapped, so the lowering would not show.
    json j = Shipped();
    j["spots"][0] = {{"card", {0, 0}}};  // U first
    j["spots"][1] = {{"card", {0, 1}}};  // then N, below it
    const game::TutorialContent t = Parse(j);
    // Nothing is picked before the first tap, so its spot is the card's place at rest. The second
    // lies one step lower in y and keeps its x.
    ExpectNear(t.spots[0].position, OnCard(t, 0, 0));
    ExpectNear(t.spots[1].position, OnCard(t, 0, 1) - Vector2{0, game::kStepAsideDistance});
}

// One fault per case, and the field is the whole path to it. A fault of a list as a whole names
// the list, as when no collection is flagged; a surplus or clashing entry is named by its index,
// as the second flagged collection is by `collections[2].levelOneTutorial`.
TEST(TutorialContent, FaultsNameTheFileAndTheField) {
    const std::vector<testing_support::JsonFault> cases = {
        {"missing caption", [](json& j) { j.erase("caption"); }, "caption"},
        {"digit in a word", [](json& j) { j["levelTwo"][0]["word"] = "B0X"; }, "levelTwo[0].word"},
        {"word of ten letters", [](json& j) { j["levelOne"][0]["word"] = "NUTCRACKER"; }, "levelOne[0].word"},
        {"scramble longer than its word", [](json& j) { j["levelOne"][0]["scramble"] = "UNTS"; }, "levelOne[0].scramble"},
        {"scramble with another letter", [](json& j) { j["levelOne"][0]["scramble"] = "UNX"; }, "levelOne"},
        {"level two dealt a letter its words lack", [](json& j) { j["levelTwo"][1]["scramble"] = "ONQ"; }, "levelTwo"},
        {"scramble that is the word", [](json& j) { j["levelTwo"][1]["scramble"] = "nap"; }, "levelTwo[1].scramble"},
        {"collection out of range", [](json& j) { j["levelTwo"][1]["collection"] = 3; }, "levelTwo[1].collection"},
        {"two words on one collection", [](json& j) { j["levelTwo"][1]["collection"] = 1; }, "levelTwo[1].collection"},
        {"collection without a word", [](json& j) { j["collections"].push_back({{"position", {0, -4}}}); }, "collections[3]"},
        {"no collection flagged", [](json& j) { j["collections"][0].erase("levelOneTutorial"); }, "collections"},
        {"two collections flagged", [](json& j) { j["collections"][2]["levelOneTutorial"] = true; }, "collections[2].levelOneTutorial"},
        {"level two's collection flagged",
         [](json& j) {
             // The flag is moved, not dropped, so exactly one collection still carries it and the
             // count is in order. What remains wrong is that level one's word sits on a collection
             // without the flag.
             j["collections"][0].erase("levelOneTutorial");
             j["collections"][1]["levelOneTutorial"] = true;
         },
         "levelOne[0].collection"},
        {"two words in level one", [](json& j) { j["levelOne"].push_back(j["levelTwo"][0]); }, "levelOne"},
        {"no word in level two", [](json& j) { j["levelTwo"] = json::array(); }, "levelTwo"},
        {"one pop-in object", [](json& j) { j["popIn"]["objects"] = {1}; }, "popIn.objects"},
        {"level one's collection pops in", [](json& j) { j["popIn"]["objects"] = {0, 2}; }, "popIn.objects[0]"},
        {"one collection popping in twice", [](json& j) { j["popIn"]["objects"] = {1, 1}; }, "popIn.objects[1]"},
        {"card past the play area's edge", [](json& j) { j["collections"][1]["position"] = {-4.8, 1.0}; }, "collections[1].position"},
        {"columns dealt on each other", [](json& j) { j["collections"][2]["position"] = {-1.0, 1.0}; }, "collections[2].position"},
        {"card tip below the tap band", [](json& j) { j["pointer"]["cardTip"] = {0.38, -0.4}; }, "pointer.cardTip"},
        {"card tip on the card's edge", [](json& j) { j["pointer"]["cardTip"] = {0.6, 0.15}; }, "pointer.cardTip"},
        {"fingertip outside the hand", [](json& j) { j["pointer"]["tip"] = {1.0, 0}; }, "pointer.tip"},
        {"glide of no time", [](json& j) { j["pointer"]["swapingDuration"] = 0; }, "pointer.swapingDuration"},
        {"glide bowing too far", [](json& j) { j["pointer"]["yCurve"][1][1] = 3.5; }, "pointer.yCurve[1][1]"},
        {"easing past its clamp", [](json& j) { j["pointer"]["easing"][1][1] = 1.2; }, "pointer.easing[1][1]"},
        {"pop-in turning inside out", [](json& j) { j["popIn"]["scalingCurve"][1][1] = -0.2; }, "popIn.scalingCurve[1][1]"},
        {"swap ending before the step back", [](json& j) { j["swap"]["swapingDuration"] = 0.1; }, "swap.swapingDuration"},
        {"wave delay too long", [](json& j) { j["collection"]["waveAnimationEasing"][1][1] = 4; }, "collection.waveAnimationEasing[1][1]"},
        {"card pulse of no time", [](json& j) { j["card"]["scalingDuration"] = 0; }, "card.scalingDuration"},
        {"spot on a card and at a point", [](json& j) { j["spots"][2]["card"] = {0, 0}; }, "spots[2]"},
        {"spot on a slot past the word", [](json& j) { j["spots"][0]["card"] = {0, 3}; }, "spots[0].card[1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(c.damage, c.field);
    }
}

// Scripts that read well but that a player, tapping where the pointer rests, could not finish.
TEST(TutorialContent, AScriptThatCannotBePlayedNamesTheSpotWhereItBreaks) {
    // Unlike the table above, these cases also give part of the message, since several of them
    // name the same kind of field for different reasons.
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* field;
        const char* says;
    };
    // Spots count from 0 and eight are shipped: erasing spot 7 leaves seven, and the script still
    // asks for number 7, while one pushed on the end becomes spot 8. Erasing spot 2, the rest
    // after level one, moves level two's first card up to where level one is still playing. With
    // NUTS dealt as UNST, the swap of U and N gives NUST, so the rest at spot 2 comes too early.
    const Case cases[] = {
        {"no spot left for the last tap", [](json& j) { j["spots"].erase(7); }, "spots",
         "the script asks for spot 7 but only 7 are given"},
        {"a spot too many", [](json& j) { j["spots"].push_back({{"at", {7, 1.0}}}); }, "spots[8]", "never reached"},
        {"a card of level two while level one plays", [](json& j) { j["spots"].erase(2); }, "spots[2]", "not dealt yet"},
        {"a card of the solved level one",
         [](json& j) { j["spots"].insert(j["spots"].begin() + 3, json::object({{"card", {0, 0}}})); }, "spots[3]", "solved already"},
        {"level one left unsolved",
         [](json& j) { j["levelOne"][0] = {{"word", "NUTS"}, {"scramble", "UNST"}, {"collection", 0}}; }, "spots[2]",
         "while level one is unsolved"},
        {"level two left unsolved", [](json& j) { j["levelTwo"][1]["scramble"] = "NOP"; }, "spots[7]",
         "collections[1] shows \"BNX\" for \"BOX\""},
        {"a letter that moves no pointer", [](json& j) { j["levelTwo"][0]["scramble"] = "ABX"; }, "spots[3]",
         "showing \"B\": only a tap on a card showing A, G, N, O or U moves the pointer on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(c.damage, c.field, c.says);
    }
}

// The tutorial's cards are held to the play area of levels.json, not to a default one.
TEST(TutorialContent, LoadHoldsTheCardsToThePlayAreaOfTheLevels) {
    // The whole set of texts is loaded here, because Parse would be handed the play area by the
    // test itself.
    auto texts = testing_support::ShippedTexts();
    json j = Shipped();
    const float top = json::parse(texts.levels)["playArea"]["max"][1].get<float>();
    // The column's top card reaches 0.3 above the levels' area.
    const auto& board = Content().board;
    // In a column of three the top card's centre is one spacing above the column's position and
    // its edge half a card higher. Taking both from top + 0.3 puts that edge 0.3 outside the area.
    j["collections"][0]["position"] = {0, top + 0.3f - board.card.size.y / 2 - board.collection.columnSpacing};
    texts.tutorial = j.dump();
    try {
        game::GameContent::Load(texts);
        FAIL() << "accepted";
    } catch (const game::ContentError& e) {
        EXPECT_EQ(e.file(), texts.tutorialFile);
        EXPECT_EQ(e.field(), "collections[0].position") << e.what();
    }
}

}  // namespace
