/*
 * Plays the coin animations one frame at a time and pins down the frame in which a coin appears,
 * leaves, lands or sounds, and what the balance shows meanwhile. A test builds its own rig, starts
 * an award, a payment or a warning, then steps the rig's clock and compares positions, scales,
 * colours and text with values worked out from the durations at 60 frames a second. Awards draw
 * coins from a pool that is kept and reused, while payments make new ones that go away on landing
 * and report to a button or an event. The stored balance changes at the call; the text follows
 * later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/UIRect.h"
#include "game/content/ContentReader.h"
#include "game/currency/CoinArrivalReceiver.h"
#include "game/currency/CurrencyManager.h"
#include "tests/game/currency/CurrencyRig.h"

using engine::Vector3;
using testing_support::CurrencyRig;
using testing_support::PlainCurrencyContent;

namespace {

// Frames are counted from the call that starts an animation: frame k is the k-th Step after it.
struct Timeline {
    // The origin is taken when this is built, so it has to be built after the call that starts the
    // animation and before the next frame, or the frame numbers in the test shift.
    CurrencyRig& rig;
    uint64_t origin;
    explicit Timeline(CurrencyRig& r) : rig(r), origin(r.t->clock().frameCount()) {}
    int now() const { return static_cast<int>(rig.t->clock().frameCount() - origin); }
};

// Searching backwards from position 0 can match at the very start alone, so this counts the clips
// whose name begins with the prefix, whatever follows it.
int CoinPlays(const engine::SilentAudioDevice& audio) {
    int n = 0;
    for (const auto& p : audio.plays()) n += p.clip.rfind("coin_arrive", 0) == 0 ? 1 : 0;
    return n;
}

int32_t RoundHalfEven(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

TEST(EarningCoins, AnAwardOf146ShowsTenCoinsThatFlyInWhileTheCounterCounts) {
    CurrencyRig rig;  // nothing stored: the balance is the start amount, 20
    ASSERT_EQ(rig.shown(), "20");
    rig.manager().AddCurrency("Cash", 146, true);
    EXPECT_EQ(rig.stored(), 166);
    auto& pool = rig.cash().currencyPool;
    // The recording below indexes ten coins, so a smaller pool has to end the test here.
    ASSERT_EQ(pool.size(), 10u) << "at most maxUnitsToShow coins, made when the pool has too few";
    for (auto& coin : pool) EXPECT_EQ(&coin->transform().parent()->gameObject(), rig.cash().poolHolder.get());

    // No frame has passed since the award, so frame 0 is the state the call itself left behind.
    Timeline tl(rig);
    // -1 stands for not seen yet, and the first frame seen is kept.
    std::vector<int> shownAt(10, -1), arrivedAt(10, -1);
    std::vector<std::string> text(200);
    Vector3 p0;
    float total = 0;  // the ten fixed delays, summed as the routine does
    // Ten float additions of 0.1f come out slightly above 1. The counter's share of time is
    // divided by this sum, so a plain 1 here could differ from it near a rounding edge.
    for (int i = 0; i < 10; ++i) total += 0.1f;
    double countStart = 0;
    // Looks at the rig once per frame, frame 0 included. A coin that has not been shown is
    // inactive just like one that has landed, so an arrival counts only after the coin was seen
    // active.
    auto record = [&] {
        for (int i = 0; i < 10; ++i) {
            if (shownAt[i] < 0 && pool[i]->activeSelf()) shownAt[i] = tl.now();
            if (shownAt[i] >= 0 && arrivedAt[i] < 0 && !pool[i]->activeSelf()) arrivedAt[i] = tl.now();
        }
        text[tl.now()] = rig.shown();
        // Has to come before the comparison further down, which uses it in this same frame: at 90
        // the share is 0 and the text still reads 20.
        if (tl.now() == 90) countStart = rig.t->clock().time();
        // The first coin flies from frame 60 to 90, so its start is kept here and frame 75 must
        // find it midway on a straight line to the icon.
        if (tl.now() == 60) p0 = pool[0]->transform().position();
        if (tl.now() == 75) {
            EXPECT_TRUE(engine::ApproxEqual(pool[0]->transform().position(), Vector3::Lerp(p0, rig.icon().position(), 0.5f), 1e-3f))
                << "halfway along its flight to the icon";
        }
        if (tl.now() >= 90 && tl.now() < 150) {
            const double x = std::clamp((rig.t->clock().time() - countStart) / total, 0.0, 1.0);
            EXPECT_EQ(text[tl.now()], std::to_string(RoundHalfEven(20 + 146 * x))) << "frame " << tl.now();
        }
    };
    // Frame 0 is recorded before any stepping; otherwise the first coin, active from the call on,
    // would be noted as shown at 1.
    record();
    EXPECT_EQ(pool[0]->transform().localScale(), Vector3(0, 0, 0)) << "it grows from nothing";
    EXPECT_LE(pool[0]->transform().localPosition().Magnitude(), 180.0f) << "scattered around the holder";
    while (tl.now() < 160) {
        rig.Frames(1);
        record();
        if (tl.now() == 30) {
            EXPECT_NEAR(pool[0]->transform().localScale().x, 0.5f, 1e-4f) << "half grown";
        }
    }

    // Coin 3, for example, appears at 18, sets off at 78 and lands at 108. The flights begin at
    // 60, when the ten delays of 6 frames are over.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(shownAt[i], 6 * i) << "one coin every 0.1 s, coin " << i;
        EXPECT_EQ(arrivedAt[i], 90 + 6 * i) << "0.5 s of flight after its start at " << 60 + 6 * i << ", coin " << i;
    }
    EXPECT_EQ(text[89], "20") << "the counter starts 0.5 s after the first coin begins its flight";
    // One frame into the count: 20 + 146/60 is 22.4, shown as 22. At frame 120 half of 146 is
    // added, which gives 93, and at 149 the sum is 163.6, shown as 164.
    EXPECT_EQ(text[91], "22");
    EXPECT_EQ(text[120], "93") << "halfway through the summed delays";
    EXPECT_EQ(text[149], std::to_string(RoundHalfEven(20 + 146 * (59.0 / 60.0) / total)));
    EXPECT_EQ(text[150], "166");
    EXPECT_EQ(text[159], "166");
    EXPECT_EQ(rig.activeCoins(), 0) << "every coin is free in the pool again";
    EXPECT_EQ(rig.text().color, rig.cash().defaultColor);
    EXPECT_EQ(rig.icon().localScale(), Vector3::one());
    EXPECT_EQ(rig.text().transform().localScale(), Vector3::one());
}

TEST(EarningCoins, TheTextTakesItsRestingColourBackAtTheEnd) {
    CurrencyRig rig;
    rig.manager().AddCurrency("Cash", 1, true);
    // Shown at 0, flies from 6 and arrives at 36: the addition colour, reached at 39.
    rig.Frames(39);
    EXPECT_EQ(rig.text().color, rig.cash().additionColor);
    // The routine waits 0.1 (to 12), then 0.5 (to 42), then colours back over 0.05 s.
    rig.Frames(5);
    // Frame 44 lies inside the fade, which runs for 3 frames from 42; frame 45 is its end.
    EXPECT_NE(rig.text().color, rig.cash().defaultColor);
    rig.Frames(1);
    EXPECT_EQ(rig.text().color, rig.cash().defaultColor);
}

// The gaps are drawn at random, so no frame can be named in advance. The test checks that gaps
// stay in range and measures the pulses from the arrivals it has seen.
TEST(EarningCoins, ThreeCoinsWithRandomGapsComeAndGoInOrderAndPulseTheBarEachTime) {
    auto content = PlainCurrencyContent();
    content.coins.randomDelayRange = {0.05f, 0.15f};
    CurrencyRig rig(content);
    rig.manager().AddCurrency("Cash", 3, true);
    auto& pool = rig.cash().currencyPool;
    ASSERT_EQ(pool.size(), 3u);
    Timeline tl(rig);
    std::vector<int> shownAt(3, -1), arrivedAt(3, -1);
    std::vector<int> iconAtTop, textAtTop;
    // Looks first and steps afterwards, so frame 0 is included.
    for (int frame = 0; frame <= 150; ++frame) {
        for (int i = 0; i < 3; ++i) {
            if (shownAt[i] < 0 && pool[i]->activeSelf()) shownAt[i] = tl.now();
            if (shownAt[i] >= 0 && arrivedAt[i] < 0 && !pool[i]->activeSelf()) arrivedAt[i] = tl.now();
        }
        // The scale equals the target exactly at the top of a pulse, so these lists hold the
        // frames of the peaks.
        if (rig.icon().localScale() == rig.manager().targetIconScale) iconAtTop.push_back(tl.now());
        if (rig.text().transform().localScale() == rig.manager().targetTextScale) textAtTop.push_back(tl.now());
        rig.Frames(1);
    }
    for (int i = 1; i < 3; ++i) {
        // 0.05 to 0.15 s at 60 Hz: 3 to 9 frames.
        EXPECT_GE(shownAt[i] - shownAt[i - 1], 3);
        EXPECT_LE(shownAt[i] - shownAt[i - 1], 9);
        EXPECT_GE(arrivedAt[i] - arrivedAt[i - 1], 3) << "they fly in the order they were shown";
        EXPECT_LE(arrivedAt[i] - arrivedAt[i - 1], 9);
    }
    // A pulse takes 3 frames to its top, so each arrival must have a peak 3 frames later, in the
    // icon and in the text.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(std::find(iconAtTop.begin(), iconAtTop.end(), arrivedAt[i] + 3), iconAtTop.end()) << "icon pulse " << i;
        EXPECT_NE(std::find(textAtTop.begin(), textAtTop.end(), arrivedAt[i] + 3), textAtTop.end()) << "text pulse " << i;
    }
    EXPECT_EQ(rig.shown(), "23");
    EXPECT_EQ(rig.text().color, rig.cash().defaultColor);
    EXPECT_EQ(rig.icon().localScale(), Vector3::one());
    EXPECT_EQ(rig.text().transform().localScale(), Vector3::one());
}

TEST(EarningCoins, NothingToShowJumpsTheTextAfterTheMovementPause) {
    CurrencyRig rig(PlainCurrencyContent(), {{"Cash", 10}});
    rig.manager().AddCurrency("Cash", -4, true);  // an award at or below zero shows no coin
    EXPECT_EQ(rig.stored(), 6);
    // The pause of 0.5 s is 30 frames. After 29 the text still shows the old 10, though 6 has been
    // stored since the call.
    rig.Frames(29);
    EXPECT_EQ(rig.shown(), "10");
    rig.Frames(1);
    EXPECT_EQ(rig.shown(), "6") << "a count over no time writes the balance at once, 0.5 s after the start";
    EXPECT_TRUE(rig.cash().currencyPool.empty());
}

TEST(EarningCoins, ThePoolIsReusedAndGrowsOnlyWhenNoCoinIsFree) {
    CurrencyRig rig;
    auto& pool = rig.cash().currencyPool;
    rig.manager().AddCurrency("Cash", 3, true);
    // The addresses are kept to tell later whether the same coins came back or new ones were put
    // in their place.
    const std::vector<engine::GameObject*> first{pool[0].get(), pool[1].get(), pool[2].get()};
    rig.Frames(200);
    ASSERT_EQ(rig.activeCoins(), 0);

    rig.manager().AddCurrency("Cash", 3, true);
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_TRUE(pool[0]->activeSelf()) << "the first free coin in list order";
    // Three coins appear at 0, 6 and 12, so 12 frames are needed to see the last of them.
    rig.Frames(12);
    EXPECT_EQ(rig.activeCoins(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pool[i].get(), first[i]) << "the same objects";
    rig.Frames(200);

    // Two awards at once: the second takes what is free and makes the rest.
    rig.manager().AddCurrency("Cash", 3, true);
    rig.manager().AddCurrency("Cash", 3, true);
    rig.Frames(12);
    EXPECT_EQ(pool.size(), 6u);
    EXPECT_EQ(rig.activeCoins(), 6);
    rig.Frames(200);
    EXPECT_EQ(rig.activeCoins(), 0);
    EXPECT_EQ(rig.shown(), std::to_string(rig.stored())) << "the text ends on the last counter's target";
    // Four awards of 3 have been made by now, on top of the starting 20: 32.
    EXPECT_EQ(rig.stored(), 20 + 4 * 3);

    rig.manager().AddCurrency("Cash", 6, true);
    // Six coins appear from 0 to 30, start flying at 36 and land from 66 on, so at 40 all six are
    // out at once.
    rig.Frames(40);
    EXPECT_EQ(pool.size(), 6u) << "six free coins serve six";
    EXPECT_EQ(rig.activeCoins(), 6);
}

// A room part button stand-in that writes down what reaches it and when.
struct FakeButton : engine::Component, game::CoinArrivalReceiver {
    // The list belongs to the test, which must set this before a coin lands, as the calls below
    // use it unchecked. It is declared ahead of the rig there and so outlives the button.
    std::vector<std::pair<std::string, uint64_t>>* calls = nullptr;
    void AnimateText() override { calls->push_back({"AnimateText", engine().clock().frameCount()}); }
    void UnlockRoomPart() override { calls->push_back({"UnlockRoomPart", engine().clock().frameCount()}); }
    engine::Component* ReceivingComponent() override { return this; }
};

TEST(SpendingCoins, ThreeCoinsFlyToTheButtonOneEveryTenthAndAFrameAndReportEachArrival) {
    std::vector<std::pair<std::string, uint64_t>> calls;
    engine::Ref<FakeButton> button;
    CurrencyRig rig(PlainCurrencyContent(), {}, [&](engine::Scene& s) {
        button = &s.CreateObject("PartButton").AddComponent<FakeButton>();
        button->calls = &calls;
    });
    const Vector3 target{800, 400, 0};
    auto& holder = rig.cash().poolHolder->transform();
    const int before = holder.childCount();
    const Vector3 icon = rig.icon().position();

    // The false does not mean that the payment was refused: the balance falls from 20 to 17 and
    // the coins set off.
    EXPECT_FALSE(rig.manager().DeductCurrency("Cash", 3, target, *button));
    Timeline tl(rig);
    EXPECT_EQ(rig.stored(), 17);
    ASSERT_EQ(holder.childCount(), before + 3) << "one new coin per spent unit";
    // New coins are appended to the holder's children, so they start at the old count. They are
    // held by Ref because a landed coin is gone, and the test asks the Ref whether it still is
    // there.
    std::vector<engine::Ref<engine::GameObject>> coins;
    for (int i = before; i < before + 3; ++i) coins.emplace_back(&holder.GetChild(i)->gameObject());
    for (auto& c : coins) {
        EXPECT_TRUE(c->activeSelf());
        EXPECT_TRUE(engine::ApproxEqual(c->transform().position(), icon));
    }
    EXPECT_TRUE(rig.cash().currencyPool.empty()) << "spent coins are not pool coins";

    // The button writes down the clock's own frame count; this turns it into frames since the
    // payment.
    auto frameOf = [&](uint64_t frame) { return static_cast<int>(frame - tl.origin); };
    // A launch waits 0.1 s, 6 frames, and one frame more, so the coins leave at 0, 7 and 14. At 7
    // the second has not yet moved, at 8 it has. With 30 frames of flight they land at 30, 37 and
    // 44.
    while (tl.now() < 60) {
        rig.Frames(1);
        const int k = tl.now();
        if (k == 7) {
            EXPECT_TRUE(engine::ApproxEqual(coins[1]->transform().position(), icon)) << "waits on the icon, visible";
        }
        if (k == 8) {
            EXPECT_FALSE(engine::ApproxEqual(coins[1]->transform().position(), icon)) << "launched at 7";
        }
        if (k == 13) {
            EXPECT_TRUE(engine::ApproxEqual(coins[2]->transform().position(), icon));
        }
        if (k == 29) {
            EXPECT_TRUE(engine::ApproxEqual(coins[0]->transform().position(), target)) << "on the target before it lands";
        }
        if (k == 30) {
            EXPECT_FALSE(coins[0]) << "hidden on arrival";
        }
    }
    // Three arrivals and one unlocking; the entries are indexed below, so the count has to be
    // right first.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].first, "AnimateText");
    EXPECT_EQ(frameOf(calls[0].second), 30);
    EXPECT_EQ(frameOf(calls[1].second), 37);
    EXPECT_EQ(calls[2].first, "AnimateText");
    EXPECT_EQ(frameOf(calls[2].second), 44) << "the last is launched 2 x (0.1 s + a frame) after the first";
    // Both calls fall in frame 44, so the frame number cannot tell their order; their places in
    // the list do.
    EXPECT_EQ(calls[3].first, "UnlockRoomPart");
    EXPECT_EQ(frameOf(calls[3].second), 44) << "right after the last AnimateText";
    EXPECT_EQ(CoinPlays(rig.audio()), 3) << "each arrival sounds";
    EXPECT_EQ(holder.childCount(), before);
}

struct LastCoinCase {
    int32_t amount;
    int raisedAt;  // -1: never
};

class LastCoinArrival : public testing::TestWithParam<LastCoinCase> {};

TEST_P(LastCoinArrival, IsRaisedOnceWhenTheLastCoinLands) {
    CurrencyRig rig(PlainCurrencyContent(), {{"Cash", 10}});
    std::vector<int> raised;
    const int before = rig.cash().poolHolder->transform().childCount();
    rig.manager().DeductCurrency("Cash", GetParam().amount, Vector3{300, 300, 0});
    Timeline tl(rig);
    // Listening after the payment is early enough, as the first coin needs 30 frames to land.
    rig.manager().OnLastCoinArrive.AddListener([&] { raised.push_back(tl.now()); });
    // An amount of zero or less adds no coin, hence the floor at 0.
    EXPECT_EQ(rig.cash().poolHolder->transform().childCount(), before + std::max(0, GetParam().amount));
    rig.Frames(3);
    EXPECT_EQ(rig.text().color, rig.cash().additionColor) << "the balance text animates in every case";
    rig.Frames(120);
    if (GetParam().raisedAt < 0) {
        EXPECT_TRUE(raised.empty());
    } else {
        // Comparing the whole list also proves that the event came once, not once per coin.
        EXPECT_EQ(raised, std::vector<int>{GetParam().raisedAt});
    }
    // The sign carries through: paying -3 from 10 leaves 13.
    EXPECT_EQ(rig.shown(), std::to_string(10 - GetParam().amount));
}

// With n coins the last lands at 30 + 7 x (n - 1): 30 for one, 37 for two, 51 for four. Amounts of
// 0 and -3 send no coin, so nothing is raised.
INSTANTIATE_TEST_SUITE_P(Flights, LastCoinArrival,
                         testing::Values(LastCoinCase{1, 30}, LastCoinCase{2, 37}, LastCoinCase{4, 51}, LastCoinCase{0, -1},
                                         LastCoinCase{-3, -1}));

TEST(SpendingCoins, AButtonGoneMidFlightHearsNothingAndNothingBreaks) {
    std::vector<std::pair<std::string, uint64_t>> calls;
    engine::Ref<FakeButton> button;
    CurrencyRig rig(PlainCurrencyContent(), {}, [&](engine::Scene& s) {
        button = &s.CreateObject("PartButton").AddComponent<FakeButton>();
        button->calls = &calls;
    });
    rig.manager().DeductCurrency("Cash", 2, Vector3{800, 400, 0}, *button);
    // The coins leave at 0 and 7, so both are in the air at 10, and the button goes before the
    // first landing at 30. The 60 frames after that reach past the second landing at 37.
    rig.Frames(10);
    rig.t->Destroy(button->gameObject());
    rig.Frames(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(CoinPlays(rig.audio()), 2) << "the coins still land";
}

TEST(NoCurrencyWarning, PulsesTextAndIconAndFlashesRedWithoutTouchingTheBalance) {
    CurrencyRig rig;
    // Set away from one on purpose: a pulse that returned to the scale it found would end at 2 and
    // fail below.
    rig.icon().SetLocalScale({2, 2, 2});
    rig.manager().PlayNoCurrencyWarning("Cash");
    // Three frames up to the peak and three back: at 5 the colour is still on its way, at 6 text,
    // icon and colour are at rest.
    rig.Frames(3);
    EXPECT_EQ(rig.text().transform().localScale(), rig.manager().targetTextScale);
    EXPECT_EQ(rig.icon().localScale(), rig.manager().targetIconScale);
    EXPECT_EQ(rig.text().color, engine::Color::red());
    rig.Frames(2);
    EXPECT_NE(rig.text().color, rig.cash().defaultColor);
    rig.Frames(1);
    EXPECT_EQ(rig.text().transform().localScale(), Vector3::one());
    EXPECT_EQ(rig.icon().localScale(), Vector3::one()) << "a pulse ends at one whatever the scale before it";
    EXPECT_EQ(rig.text().color, rig.cash().defaultColor);
    EXPECT_EQ(rig.t->prefs().GetInt("Cash"), 20) << "the warning leaves the balance as it was";
    EXPECT_EQ(rig.shown(), "20");
}

TEST(CurrencyBar, TheShippedDataBuildsABarBelowTheHeaderAndAFullAwardSettles) {
    // Uses the shipped tuning in place of the plain content of the other tests, so the checks
    // below are about the end state and not about single frames.
    const auto content = game::ParseCurrencyContent(
        game::ContentReader::Parse(testing_support::TuningSection("currency"), "content/tuning.json"));
    CurrencyRig rig(content);
    const auto* back = rig.built.bars[0]->GetComponent<engine::UIRect>();
    ASSERT_NE(back, nullptr);
    // The screen is 1920 high with y growing upwards, so the bar's upper edge may reach 1740 at
    // most.
    EXPECT_LE(back->screenMax().y, 1920.0f - 180.0f) << "below the header";
    EXPECT_GE(back->screenMin().x, 0.0f);
    EXPECT_GT(back->screenMin().y, 1500.0f) << "at the top of the screen";
    EXPECT_EQ(rig.cash().currencyPool.size(), 10u) << "the pool is made ahead";
    EXPECT_EQ(rig.activeCoins(), 0);
    EXPECT_EQ(rig.shown(), "20");
    rig.manager().AddCurrency("Cash", 146, true);
    // Still ten, so the award is served from the coins made ahead and none has to be created
    // during play.
    EXPECT_EQ(rig.cash().currencyPool.size(), 10u);
    rig.Frames(240);
    EXPECT_EQ(rig.shown(), "166");
    EXPECT_EQ(rig.activeCoins(), 0);
    EXPECT_EQ(rig.text().color, rig.cash().defaultColor);
    EXPECT_EQ(rig.icon().localScale(), Vector3::one());
}

}  // namespace
