/*
 * Checks the economy section of tuning.json from three sides: the shipped values, damaged copies
 * that must be refused with the file and field named, and limits that must still load. The copies
 * start from the shipped file, so the one change made to them decides the outcome.
 */
#include <gtest/gtest.h>

#include "tests/game/content/JsonFault.h"

#include <nlohmann/json.hpp>

#include "game/content/GameContent.h"
#include "support/GameHarness.h"

namespace {

using nlohmann::json;

TEST(EconomyContent, TheShippedSectionHoldsTheGamesSums) {
    // The defaults written in Economy and the shipped JSON have to be changed together, or this
    // comparison fails.
    EXPECT_EQ(testing_support::ShippedContent().economy, game::Economy{});
}

TEST(EconomyContent, FaultsNameTheFileAndTheField) {
    const std::vector<testing_support::JsonFault> cases = {
        {"missing section", [](json& j) { j.erase("economy"); }, "economy"},
        {"missing field", [](json& j) { j["economy"].erase("coinsPerWord"); }, "economy.coinsPerWord"},
        {"wrong type", [](json& j) { j["economy"]["tutorialCoins"] = "three"; }, "economy.tutorialCoins"},
        {"fraction of a coin", [](json& j) { j["economy"]["coinsPerWord"] = 1.5; }, "economy.coinsPerWord"},
        {"free hint", [](json& j) { j["economy"]["hintPrice"] = 0; }, "economy.hintPrice"},
        {"negative reward", [](json& j) { j["economy"]["tutorialCoins"] = -3; }, "economy.tutorialCoins"},
        {"reward beyond any sum", [](json& j) { j["economy"]["endScreenBonus"] = 100001; }, "economy.endScreenBonus"},
        {"number beyond 32 bits", [](json& j) { j["economy"]["hintPrice"] = 99999999999; }, "economy.hintPrice"},
    };
    testing_support::ExpectLoadFaults(cases, &game::ContentTexts::tuning, "tuning.json");
}

TEST(EconomyContent, ZeroRewardsAndTheLimitsAreAccepted) {
    json j = json::parse(testing_support::ReadContentFile("tuning.json"));
    // The whole section is replaced, so all four fields must be given. 100000 passes here as a
    // price, while 100001 is refused above as a reward.
    j["economy"] = {{"hintPrice", 100000}, {"tutorialCoins", 0}, {"coinsPerWord", 0}, {"endScreenBonus", 0}};
    auto texts = testing_support::ShippedTexts();
    texts.tuning = j.dump();
    const game::Economy economy = game::GameContent::Load(texts).economy;
    EXPECT_EQ(economy, (game::Economy{.hintPrice = 100000, .tutorialCoins = 0, .coinsPerWord = 0, .endScreenBonus = 0}));
}

}  // namespace
