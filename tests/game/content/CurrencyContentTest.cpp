/*
 * Checks that the shipped currency section reads into the expected values, and that a bad value is
 * refused with an error naming its field. Tests that need other content edit a parsed copy of that
 * section, dump it to text and read the result. The faults form a table of edits with the field
 * and message each must bring up, and one shared body runs the rows as separate tests. The last
 * test puts the section inside a larger document to see its path grow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/ContentReader.h"
#include "game/content/CurrencyContent.h"
#include "support/GameHarness.h"

namespace {

using nlohmann::json;

// The name handed to the reader is what errors report as their file; the text itself comes from
// the caller.
game::CurrencyContent Parse(const std::string& text) {
    return game::ParseCurrencyContent(game::ContentReader::Parse(text, "currency.json"));
}

// Parsed anew on each call, so a test can edit its document without changing another's.
json Shipped() { return json::parse(testing_support::TuningSection("currency")); }

TEST(CurrencyContent, TheShippedFileReadsAsTheGameNeedsIt) {
    const auto c = Parse(testing_support::TuningSection("currency"));
    ASSERT_EQ(c.currencies.size(), 1u);
    EXPECT_EQ(c.currencies[0].GetID(), "Cash");
    EXPECT_EQ(c.currencies[0].GetStartAmount(), 20);
    EXPECT_TRUE(c.currencies[0].IsCapped());
    EXPECT_EQ(c.currencies[0].GetMaxCap(), 99999);
    EXPECT_EQ(c.coins.maxUnitsToShow, 10);
    EXPECT_EQ(c.coins.currencyAppearMotionType.MotionType, engine::MotionType::EaseOutElastic);
    EXPECT_FLOAT_EQ(c.coins.currencyAppearMotionType.easingEquationsParameters.EaseOutElastic.ElasticityPower, 0.6f);
    EXPECT_EQ(c.coins.currencyMovementMotionType.easingEquationsParameters.EaseIn.EasingPower, 3);
    // The spent coin lands before its flight ends and is full size on the way.
    EXPECT_FLOAT_EQ(c.coins.coinTravelCurve.Evaluate(0.95f), 1.0f);
    EXPECT_FLOAT_EQ(c.coins.scaleCurve.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(c.coins.coinArriveSound, "coinArrive");
    // The sound it names is one of the game's.
    EXPECT_TRUE(testing_support::ShippedContent().audio.sounds.count(c.coins.coinArriveSound));
}

TEST(CurrencyContent, ACustomEasingReadsItsCurve) {
    json j = Shipped();
    // Replaces the whole object, so no parameter of the shipped easing remains. The curve runs
    // from (0, 0) to (1, 2), so progress 1 must give 2, which is also the highest value such a key
    // may have.
    j["coins"]["currencyMovementMotionType"] = {{"motionType", "Custom"},
                                                {"curve", json::array({json::array({0, 0}), json::array({1, 2})})}};
    const auto c = Parse(j.dump());
    EXPECT_EQ(c.coins.currencyMovementMotionType.MotionType, engine::MotionType::Custom);
    EXPECT_FLOAT_EQ(c.coins.currencyMovementMotionType.Evaluate(1), 2.0f);
}

// One row of the fault table. `edit` breaks a fresh copy of the shipped section in place; `field`
// must equal the reported path, while `problem` only has to occur in the message.
struct Fault {
    // Becomes the end of the test's name, so it must be unique in the table and free of spaces and
    // punctuation.
    const char* name;
    std::function<void(json&)> edit;
    const char* field;
    const char* problem;  // a part of the message
};

// Holds no state of its own; it carries the row, which the test body reads through `GetParam`.
class CurrencyContentFault : public testing::TestWithParam<Fault> {};

TEST_P(CurrencyContentFault, NamesTheField) {
    json j = Shipped();
    GetParam().edit(j);
    try {
        Parse(j.dump());
        FAIL() << "accepted";
    } catch (const game::ContentError& e) {
        EXPECT_EQ(e.file(), "currency.json");
        EXPECT_EQ(e.field(), GetParam().field) << e.what();
        EXPECT_NE(e.problem().find(GetParam().problem), std::string::npos) << e.what();
    }
}

// Returns a reference into `j`, so an edit through it changes the caller's document. Index 0 is
// right because the shipped list holds "Cash" alone.
json& Cash(json& j) { return j["currencies"][0]; }
// Also a reference into `j`. On a non-const json, `[]` adds a missing key instead of failing, so a
// misspelt name in a row would create a new key and leave the intended one intact.
json& Coins(json& j) { return j["coins"]; }

// Some rows lean on shipped values: a `maxCap` of 10 is too low because `startAmount` is 20, and
// the duplicate lands at index 1 because one currency is shipped. The motion name with a zero
// character is built with its length, 7, since it would otherwise end after "Ease". The last
// argument names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Faults, CurrencyContentFault,
    testing::Values(
        Fault{"NoCurrencies", [](json& j) { j.erase("currencies"); }, "currencies", "missing"},
        Fault{"CurrenciesNotAList", [](json& j) { j["currencies"] = 3; }, "currencies", "expected a list"},
        Fault{"NoCash", [](json& j) { Cash(j)["id"] = "Gems"; }, "currencies", "no currency \"Cash\""},
        Fault{"EmptyId", [](json& j) { Cash(j)["id"] = ""; }, "currencies[0].id", "must not be empty"},
        Fault{"IdNotAString", [](json& j) { Cash(j)["id"] = 7; }, "currencies[0].id", "expected a string"},
        Fault{"DuplicateId", [](json& j) { json copy = Cash(j); j["currencies"].push_back(copy); }, "currencies[1].id",
              "listed twice (also currencies[0])"},
        Fault{"NoStartAmount", [](json& j) { Cash(j).erase("startAmount"); }, "currencies[0].startAmount", "missing"},
        Fault{"NegativeStart", [](json& j) { Cash(j)["startAmount"] = -1; }, "currencies[0].startAmount", "must lie between"},
        Fault{"FractionalStart", [](json& j) { Cash(j)["startAmount"] = 2.5; }, "currencies[0].startAmount", "expected an integer"},
        Fault{"CapFlagNotABool", [](json& j) { Cash(j)["isCapped"] = 1; }, "currencies[0].isCapped", "expected true or false"},
        Fault{"CapBelowStart", [](json& j) { Cash(j)["maxCap"] = 10; }, "currencies[0].maxCap", "lies below startAmount (20)"},
        Fault{"NoCoins", [](json& j) { j.erase("coins"); }, "coins", "missing"},
        Fault{"NegativeAppear", [](json& j) { Coins(j)["currencyAppearDuration"] = -0.5; }, "coins.currencyAppearDuration",
              "must lie between"},
        Fault{"NegativeTravel", [](json& j) { Coins(j)["coinTravelDuration"] = -1; }, "coins.coinTravelDuration", "must lie between"},
        Fault{"DurationAString", [](json& j) { Coins(j)["scaleDuration"] = "0.1"; }, "coins.scaleDuration", "expected a number"},
        Fault{"DelayRangeReversed", [](json& j) { Coins(j)["randomDelayRange"] = {0.2, 0.1}; }, "coins.randomDelayRange",
              "high end lies below"},
        Fault{"DelayRangeOneNumber", [](json& j) { Coins(j)["randomDelayRange"] = {0.2}; }, "coins.randomDelayRange",
              "expected [x, y]"},
        Fault{"NegativeUnits", [](json& j) { Coins(j)["maxUnitsToShow"] = -1; }, "coins.maxUnitsToShow", "must lie between"},
        Fault{"UnknownMotion", [](json& j) { Coins(j)["currencyAppearMotionType"]["motionType"] = "Wobble"; },
              "coins.currencyAppearMotionType.motionType", "no motion type"},
        Fault{"ZeroPeriod", [](json& j) { Coins(j)["currencyAppearMotionType"]["elasticityPower"] = 1.0; },
              "coins.currencyAppearMotionType.elasticityPower", "must lie between"},
        Fault{"ZeroPower", [](json& j) { Coins(j)["currencyMovementMotionType"]["easingPower"] = 0; },
              "coins.currencyMovementMotionType.easingPower", "must lie between"},
        Fault{"EmptyCurve", [](json& j) { Coins(j)["scaleCurve"] = json::array(); }, "coins.scaleCurve", "has no keys"},
        Fault{"KeyWithoutValue", [](json& j) { Coins(j)["coinTravelCurve"][1] = {0.9}; }, "coins.coinTravelCurve[1]",
              "expected [time, value]"},
        Fault{"KeyNotANumber", [](json& j) { Coins(j)["scaleCurve"][0][1] = "zero"; }, "coins.scaleCurve[0][1]",
              "expected a number"},
        Fault{"TravelPastTheBar", [](json& j) { Coins(j)["coinTravelCurve"][1][1] = 1.5; }, "coins.coinTravelCurve[1][1]",
              "must lie between 0 and 1"},
        Fault{"ScaleKeyAfterTheEnd", [](json& j) { Coins(j)["scaleCurve"][2][0] = 2; }, "coins.scaleCurve[2][0]",
              "must lie between 0 and 1"},
        Fault{"CustomEasingFarOut",
              [](json& j) {
                  // Nested braces become a json object when each pair begins with a string, as the
                  // outer ones do; the number pairs of the curve stay a list of lists. The 1000
                  // lies far above the allowed 2.
                  Coins(j)["currencyMovementMotionType"] = {{"motionType", "Custom"}, {"curve", {{0, 0}, {1, 1000}}}};
              },
              "coins.currencyMovementMotionType.curve[1][1]", "must lie between -1 and 2"},
        Fault{"UnknownMotionShownEscaped", [](json& j) { Coins(j)["currencyAppearMotionType"]["motionType"] = std::string("Ease\0In", 7); },
              "coins.currencyAppearMotionType.motionType", "\"Ease\\u0000In\" is no motion type"},
        Fault{"ScaleOfTwo", [](json& j) { Coins(j)["targetTextScale"] = {1.2, 1.2}; }, "coins.targetTextScale", "expected [x, y, z]"},
        Fault{"ColourAboveOne", [](json& j) { Coins(j)["additionColor"][0] = 2; }, "coins.additionColor[0]", "must lie between"},
        Fault{"HolderOffScreen", [](json& j) { Coins(j)["holderPosition"] = {1500, 900}; }, "coins.holderPosition[0]",
              "off the 1080 px wide screen"},
        Fault{"NegativePool", [](json& j) { Coins(j)["poolSize"] = -2; }, "coins.poolSize", "must lie between"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST(CurrencyContent, ASectionOfALargerFileNamesItsFullPath) {
    json j = {{"currency", Shipped()}};
    j["currency"]["coins"]["scaleDuration"] = -1;
    try {
        // `Field` hands over a reader that keeps its path from the root, so the parser reports the
        // full path without being told that it reads a section.
        game::ParseCurrencyContent(game::ContentReader::Parse(j.dump(), "tuning.json").Field("currency"));
        FAIL() << "accepted";
    } catch (const game::ContentError& e) {
        EXPECT_EQ(e.field(), "currency.coins.scaleDuration");
    }
}

}  // namespace
