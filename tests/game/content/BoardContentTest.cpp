#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/content/BoardContent.h"
#include "game/content/ContentError.h"
#include "game/content/ContentReader.h"
#include "game/content/WordLevel.h"
#include "support/GameHarness.h"

using engine::Vector2;
using testing_support::ReadContentFile;
using testing_support::TuningSection;

namespace {

game::BoardContent Parse(const std::string& text) {
    return game::ParseBoardContent(game::ContentReader::Parse(text, "content/tuning.json"));
}

TEST(BoardContent, ShippedBoardReadsAndItsMotionsEndAtRest) {
    const game::BoardContent c = Parse(TuningSection("board"));
    // Swap flights land without a jump and bow clearly; they outlast the 0.2 s return of a card
    // standing aside that the flight may carry.
    EXPECT_GE(c.swap.swapingDuration, 0.2f);
    EXPECT_EQ(c.swap.xCurve.Evaluate(0), 0);
    EXPECT_EQ(c.swap.xCurve.Evaluate(1), 1);
    EXPECT_EQ(c.swap.yCurve.Evaluate(0), 0);
    EXPECT_EQ(c.swap.yCurve.Evaluate(1), 0);
    EXPECT_GT(c.swap.yCurve.Evaluate(0.5f), 0.4f);
    // Pulses, pops and waves set no final scale, so their curves must come back to 0; the wave's
    // absolute 0.7 is the cards' resting scale.
    for (const auto* curve : {&c.card.scalingCurve, &c.collection.scalingCurve, &c.collection.waveScalingCurve}) {
        EXPECT_EQ(curve->Evaluate(0), 0);
        EXPECT_EQ(curve->Evaluate(1), 0);
        EXPECT_EQ(curve->Evaluate(0.97f), 0);  // flat before the end: a cycle's last frame leaves no drift
    }
    EXPECT_FLOAT_EQ(c.card.restScale, 0.7f);
    EXPECT_EQ(c.collection.easing.Evaluate(1), 1);
    // Moving the later cards 0.3 aside uncovers the whole picked card.
    EXPECT_LE(c.card.size.x - c.collection.rowSpacing, 0.3f + 1e-6f);
    EXPECT_LE(c.card.size.y - c.collection.columnSpacing, 0.3f + 1e-6f);
    // The popup is invisible at rest and fades back out before it snaps home.
    EXPECT_EQ(c.popup.restColor.a, 0);
    EXPECT_EQ(c.popup.colorCurve.Evaluate(1), 0);
    EXPECT_EQ(c.popup.colorCurve.Evaluate(0), 0);
}

TEST(BoardContent, FaultsNameTheirField) {
    struct Case {
        const char* pointer;
        nlohmann::json value;  // null: remove the field
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {"/card/size", nullptr, "card.size", "missing"},
        {"/collection/rowSpacing", "wide", "collection.rowSpacing", "expected a number"},
        {"/collection/columnSpacing", 0, "collection.columnSpacing", "greater than 0"},
        {"/card/faceOrder", 1.5, "card.faceOrder", "expected an integer"},
        {"/card/faceColor/0", 2, "card.faceColor[0]", "must lie between"},
        {"/popup/targetColor", {1, 1, 1}, "popup.targetColor", "[r, g, b, a]"},
        {"/card/solutionMarkers/vertical/animationDuration", -0.1, "card.solutionMarkers.vertical.animationDuration",
         "must not be negative"},
        {"/collection/cardIntroDuration", -1, "collection.cardIntroDuration", "must not be negative"},
        {"/card/scalingDuration", 0, "card.scalingDuration", "greater than 0"},
        {"/swap/swapingDuration", 0.1, "swap.swapingDuration", "at least 0.2"},
        {"/collection/easing", nlohmann::json::array(), "collection.easing", "has no keys"},
        {"/swap/yCurve/1", {0.5}, "swap.yCurve[1]", "[time, value]"},
        {"/popup/scaleCurve/0/1", "big", "popup.scaleCurve[0][1]", "expected a number"},
        {"/playControl/label", 5, "playControl.label", "expected a string"},
        // Curves are read at progress 0 to 1, and each value has a meaning that bounds it.
        {"/card/scalingCurve/1/1", 1000, "card.scalingCurve[1][1]", "must lie between -1 and 2"},
        {"/card/scalingCurve/0/0", -0.1, "card.scalingCurve[0][0]", "must lie between 0 and 1"},
        {"/collection/scalingCurve/3/0", 1.5, "collection.scalingCurve[3][0]", "must lie between 0 and 1"},
        {"/swap/yCurve/1/1", 40, "swap.yCurve[1][1]", "must lie between -3 and 3"},
        {"/collection/waveAnimationEasing/1/1", -0.5, "collection.waveAnimationEasing[1][1]", "must lie between 0 and 3"},
        {"/collection/easing/1/1", 1.2, "collection.easing[1][1]", "must lie between 0 and 1"},
        {"/popup/colorCurve/1/1", -1, "popup.colorCurve[1][1]", "must lie between 0 and 1"},
        {"/popup/scaleCurve/1/1", 2.5, "popup.scaleCurve[1][1]", "must lie between -1 and 2"},
        // Keys in bounds with a tangent that carries the curve far out between them.
        {"/card/scalingCurve/0/3", 200, "card.scalingCurve", "between keys 0 and 1"},
        {"/swap/xCurve/1/2", -1e30, "swap.xCurve", "between keys 0 and 1"},
    };
    const auto shipped = nlohmann::json::parse(TuningSection("board"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        auto doc = shipped;
        const nlohmann::json::json_pointer at(c.pointer);
        if (c.value.is_null())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = c.value;
        try {
            Parse(doc.dump());
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const game::ContentError& e) {
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << c.pointer << ": " << e.what();
            EXPECT_EQ(e.file(), "content/tuning.json");
        }
    }
}

TEST(WordLevel, CardSlotsCentreTheWordOnItsPosition) {
    game::BoardContent content;
    content.collection.rowSpacing = 1;
    content.collection.columnSpacing = 0.9f;
    EXPECT_EQ(game::CardSlots({"CAT", false, {0, 3}}, content), (std::vector<Vector2>{{-1, 3}, {0, 3}, {1, 3}}));
    const auto column = game::CardSlots({"GO", true, {2, 0}}, content);
    ASSERT_EQ(column.size(), 2u);
    EXPECT_TRUE(engine::ApproxEqual(engine::Vector3(column[0]), {2, 0.45f, 0}));
    EXPECT_TRUE(engine::ApproxEqual(engine::Vector3(column[1]), {2, -0.45f, 0}));
    // One card per UTF-16 code unit.
    EXPECT_EQ(game::BoardLetters("\xC3\x89T\xC3\x89"), u"\u00C9T\u00C9");
    EXPECT_EQ(game::BoardLetters("\xF0\x9F\x98\x80").size(), 2u);
    EXPECT_EQ(game::BoardLetters("\xFF" "A"), u"\uFFFDA");
    EXPECT_EQ(game::CardSlots({"\xC3\x89T\xC3\x89", false, {0, 0}}, content).size(), 3u);
}

}  // namespace
