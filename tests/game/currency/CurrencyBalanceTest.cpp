/*
 * Drives a CurrencyManager inside the booted game and checks two views of one balance: the number
 * in the prefs and the text on the bar. CurrencyRig launches the game with a given content and
 * save, so a test picks its starting state through the constructor and then calls the manager. The
 * stored number changes within the call, while the bar catches up over later frames, so the
 * counting tests must step frames before reading the text. A parameterised table covers the
 * arithmetic; the single tests cover loading, unknown ids, a duplicate manager and the level start
 * listener.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "game/currency/CurrencyManager.h"
#include "tests/game/currency/CurrencyRig.h"

using game::CurrencyManager;
using testing_support::CurrencyRig;
using testing_support::PlainCurrencyContent;

namespace {

// Compared as a whole string, so it must match the manager's message character for character.
constexpr const char* kUnknown = "currencyId not found, check id and that it's in the Currency list.";

int CountLog(const engine::MemoryLogSink& log, const std::string& message) {
    int n = 0;
    for (const auto& e : log.entries) n += e.message == message ? 1 : 0;
    return n;
}

TEST(CurrencyBalance, NothingStoredMeansTheStartAmountEvenForThePlainQuery) {
    CurrencyRig rig;
    EXPECT_EQ(rig.shown(), "20") << "the level start wrote the start amount";
    // The level start stores the start amount, so a hint or a room part sees what the bar shows.
    EXPECT_EQ(rig.t->prefs().GetInt("Cash", -1), 20);
    EXPECT_EQ(rig.manager().GetCurrencyAmount("Cash"), 20);
    rig.manager().AddCurrency("Cash", 5, false);
    // The fallback of -1 makes a missing key fail rather than pass for a balance.
    EXPECT_EQ(rig.t->prefs().GetInt("Cash", -1), 25) << "stored under the currency's id";
    EXPECT_EQ(rig.manager().GetCurrencyAmount("Cash"), 25);
}

TEST(CurrencyBalance, RegistersItsListUnderTheIds) {
    CurrencyRig rig;
    ASSERT_EQ(rig.manager().currenciesDictionary.size(), 1u);
    // Comparing addresses shows that the dictionary points at the list's own item, not at a copy.
    EXPECT_EQ(rig.manager().currenciesDictionary.at("Cash"), &rig.cash());
    EXPECT_EQ(CurrencyManager::Instance.get(), &rig.manager());
}

// An empty stored leaves the key out of the save, so the start amount of 20 applies; that differs
// from a stored 0. The cap is written even when capped is false, which lets a case show that it is
// then ignored.
struct BalanceCase {
    const char* name;
    std::optional<int32_t> stored;
    bool capped;
    int32_t cap;
    std::function<void(CurrencyManager&)> operation;
    int32_t expected;
};

class CurrencyBalanceRule : public testing::TestWithParam<BalanceCase> {};

TEST_P(CurrencyBalanceRule, StoresTheExpectedBalance) {
    const auto& c = GetParam();
    auto content = PlainCurrencyContent();
    // The content has to be complete before the rig is built, because the rig's constructor boots
    // the game.
    content.currencies[0].isCapped = c.capped;
    content.currencies[0].maxCap = c.cap;
    engine::PrefsValues stored;
    if (c.stored) stored["Cash"] = *c.stored;
    CurrencyRig rig(content, stored);
    c.operation(rig.manager());
    EXPECT_EQ(rig.t->prefs().GetInt("Cash", -12345), c.expected);
}

auto Add(int32_t amount, bool animated = false) {
    // Captures by value, since the table keeps the function long after this call has returned.
    return [=](CurrencyManager& m) { m.AddCurrency("Cash", amount, animated); };
}
auto Deduct(int32_t amount) {
    // False is expected even when the balance does change, so the result cannot be read as "the
    // deduction happened".
    return [=](CurrencyManager& m) { EXPECT_FALSE(m.DeductCurrency("Cash", amount)); };
}
auto DeductTo(int32_t amount) {
    return [=](CurrencyManager& m) { EXPECT_FALSE(m.DeductCurrency("Cash", amount, engine::Vector3{500, 500, 0})); };
}
auto DeductAll() {
    return [](CurrencyManager& m) { EXPECT_FALSE(m.DeductCurrencyAll("Cash")); };
}
// A debt made in play (a save never starts with one), then the operation.
auto InDebt(std::function<void(CurrencyManager&)> operation) {
    return [=](CurrencyManager& m) {
        // Taking the whole balance plus 5 leaves -5 from any start: with 3 stored, 8 is deducted.
        m.DeductCurrency("Cash", m.GetCurrencyAmount("Cash") + 5);
        operation(m);
    };
}
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Each case's name becomes part of a test name, so it must be unique and free of spaces.
// DeductionSaturates needs the debt: 0 - kMax is kMin + 1 and still fits, while -5 - kMax falls
// below kMin and has to stop there.
INSTANTIATE_TEST_SUITE_P(
    Rules, CurrencyBalanceRule,
    testing::Values(BalanceCase{"AddToNothingStored", std::nullopt, false, 0, Add(5), 25},
                    BalanceCase{"AddAnimated", 7, false, 0, Add(3, true), 10},
                    BalanceCase{"CapCutsTheAddition", 98, true, 100, Add(5, true), 100},
                    BalanceCase{"CapAtExactlyTheCap", 95, true, 100, Add(5), 100},
                    BalanceCase{"NoCapNoLimit", 99999, false, 100, Add(5), 100004},
                    BalanceCase{"NegativeAdditionUnchanged", 10, false, 0, Add(-15), -5},
                    BalanceCase{"DeductBelowZero", 3, false, 0, Deduct(5), -2},
                    BalanceCase{"DeductFromNothingStored", std::nullopt, false, 0, Deduct(5), 15},
                    BalanceCase{"DeductWithTarget", 30, false, 0, DeductTo(4), 26},
                    BalanceCase{"DeductNothingWithTarget", 30, false, 0, DeductTo(0), 30},
                    BalanceCase{"DeductAllFromNothingStored", std::nullopt, false, 0, DeductAll(), 0},
                    BalanceCase{"DeductAllFromDebt", 3, false, 0, InDebt(DeductAll()), 0},
                    BalanceCase{"AdditionSaturates", kMax - 1, false, 0, Add(5), kMax},
                    BalanceCase{"DeductionSaturates", 0, false, 0, InDebt(Deduct(kMax)), kMin}),
    [](const testing::TestParamInfo<BalanceCase>& info) { return std::string(info.param.name); });

TEST(CurrencyBalance, ADebtCountsDownOnTheBar) {
    CurrencyRig rig(PlainCurrencyContent(), {{"Cash", 3}});
    ASSERT_EQ(rig.shown(), "3");
    rig.manager().DeductCurrency("Cash", 5);
    // The debt is stored at once, before a single frame has run.
    EXPECT_EQ(rig.stored(), -2);
    rig.Frames(29);
    EXPECT_EQ(rig.shown(), "3") << "counting waits currencyMovementDuration";
    rig.Frames(43);  // 0.7 s of counting
    EXPECT_EQ(rig.shown(), "-2");
}

TEST(CurrencyBalance, ANegativeBalanceInTheSaveStartsAgainFromZeroWithOneLine) {
    struct Case {
        int32_t stored;
        int32_t expected;
        std::size_t lines;
    };
    for (const Case& c : {Case{kMin, 0, 1}, Case{-1, 0, 1}, Case{0, 0, 0}, Case{7, 7, 0}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        // A new rig for each case also means a new log, so the line counts do not add up across
        // cases.
        CurrencyRig rig(PlainCurrencyContent(), {{"Cash", c.stored}});
        EXPECT_EQ(rig.stored(), c.expected);
        EXPECT_EQ(rig.shown(), std::to_string(c.expected));
        std::size_t lines = 0;
        // The rig's log sink is in place before the game boots, so lines written while the save
        // loads are counted too.
        for (const auto& e : rig.log.entries) lines += e.message.find("negative") != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, c.lines);
        rig.manager().AddCurrency("Cash", 2, false);
        // A stored -1 becomes 0 and then 2; carrying the debt on would give 1.
        EXPECT_EQ(rig.stored(), c.expected + 2) << "the balance goes on from there";
    }
}

TEST(CurrencyBalance, AnUnknownIdIsLoggedOnAddAndSilentOnDeduct) {
    CurrencyRig rig;
    rig.manager().AddCurrency("Gold", 5, true);
    EXPECT_EQ(CountLog(rig.log, kUnknown), 1);
    rig.manager().AddCurrency("Gold", 5, false);
    EXPECT_EQ(CountLog(rig.log, kUnknown), 2) << "once per call";
    EXPECT_FALSE(rig.manager().DeductCurrency("Gold", 1));
    EXPECT_FALSE(rig.manager().DeductCurrency("Gold", 1, engine::Vector3{}));
    EXPECT_FALSE(rig.manager().DeductCurrencyAll("Gold"));
    // Still 2 from the additions, so none of the three deductions logged this message.
    EXPECT_EQ(CountLog(rig.log, kUnknown), 2);
    EXPECT_FALSE(rig.t->prefs().HasKey("Gold"));
    EXPECT_EQ(rig.cash().currencyPool.size(), 0u) << "no coin was made";
    rig.t->prefs().SetInt("Gold", 7);
    EXPECT_EQ(rig.manager().GetCurrencyAmount("Gold"), 7) << "the plain query reads any key";
}

TEST(CurrencyBalance, ASecondManagerRemovesItsComponentOnly) {
    engine::Ref<engine::GameObject> second;
    // The callback fills second during the rig's constructor, so second must be declared first.
    CurrencyRig rig(PlainCurrencyContent(), {}, [&](engine::Scene& s) {
        auto& o = s.CreateObject("AnotherCurrencyManager");
        o.AddComponent<CurrencyManager>();
        second = &o;
    });
    ASSERT_TRUE(second) << "the object stays";
    EXPECT_EQ(second->GetComponent<CurrencyManager>(), nullptr);
    EXPECT_TRUE(second->components().empty());
    EXPECT_EQ(CurrencyManager::Instance.get(), &rig.manager());
}

TEST(CurrencyBalance, EveryLevelStartRewritesTheTextUntilTheManagerIsDisabled) {
    CurrencyRig rig(PlainCurrencyContent(), {{"Cash", 41}});
    EXPECT_EQ(rig.shown(), "41");
    auto& levels = *game::LevelManager::Instance;
    // The false text proves that a later "41" was written by the listener and not left over.
    rig.text().SetText("stale");
    levels.OnLevelStart.Invoke(9);
    EXPECT_EQ(rig.shown(), "41");

    // Compared with a count taken here, because other objects may listen to the same event.
    const std::size_t listeners = levels.OnLevelStart.ListenerCount();
    rig.manager().SetEnabled(false);
    EXPECT_EQ(levels.OnLevelStart.ListenerCount(), listeners - 1);
    rig.manager().SetEnabled(true);
    EXPECT_EQ(levels.OnLevelStart.ListenerCount(), listeners - 1) << "enabling again does not add it back";
    rig.text().SetText("stale");
    levels.OnLevelStart.Invoke(10);
    EXPECT_EQ(rig.shown(), "stale");
}

TEST(CurrencyBalance, ALevelStartMidCountShowsTheBalanceAndTheCountGoesOn) {
    CurrencyRig rig(PlainCurrencyContent(), {{"Cash", 10}});
    rig.manager().AddCurrency("Cash", 90, false);
    // Long enough to be past the wait and short enough to be still counting, as the two checks on
    // mid confirm.
    rig.Frames(40);  // counting from 10 towards 100
    const std::string mid = rig.shown();
    EXPECT_NE(mid, "10");
    EXPECT_NE(mid, "100");
    game::LevelManager::Instance->OnLevelStart.Invoke(2);
    EXPECT_EQ(rig.shown(), "100");
    rig.Frames(1);
    // One frame is enough for the count to overwrite 100 with a value on its way there.
    EXPECT_NE(rig.shown(), "100") << "the running count is not stopped and writes again";
    rig.Frames(60);
    EXPECT_EQ(rig.shown(), "100");
}

}  // namespace
