/*
 * Plays the visible side of a balance change as routines started on the manager: a started routine
 * runs beside its caller, an awaited one holds the caller up until it ends. Earned coins come from
 * the item's pool, fly to the bar and return to the pool, while spent coins are made for one
 * flight and destroyed on landing. The text counts to the stored balance, so the wallet has to be
 * written before a change is shown. Routines keep references to the CurrencyItem across waits, so
 * the manager's list must not be resized while they run.
 */
#include "game/currency/CoinFlights.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/Engine.h"
#include "game/common/VelmorUtilities.h"
#include "game/currency/CurrencyManager.h"

namespace game {
namespace {

// How far from the pool holder earned coins scatter when they pop up, in the coins' units.
constexpr float kScatterRadius = 180;
constexpr engine::Color kWarningColor{1, 0, 0, 1};

// Halfway values go to the even neighbour (the default floating-point rounding mode).
int32_t RoundToInt(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

// Accepts a text only when it is an integer from end to end: "120" passes, while "12a", " 12" and
// an empty text return false.
bool ParseInt(const std::string& text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Draws points in the square from -1 to 1 and throws away those outside the circle, which keeps
// the spread even over its area: (0.5, 0.5) has a squared length of 0.5 and is kept, (0.9, 0.9)
// has 1.62 and is drawn again.
engine::Vector2 InsideUnitCircle(engine::Random& random) {
    for (;;) {
        const float x = random.Range(-1.0f, 1.0f), y = random.Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1) return {x, y};
    }
}

engine::TextLabel* TextOf(const CurrencyItem& item) { return item.currencyBar ? item.currencyBar->currencyText.get() : nullptr; }
engine::UIRect* IconOf(const CurrencyItem& item) { return item.currencyBar ? item.currencyBar->currencyIcon.get() : nullptr; }
engine::Ref<engine::GameObject> ObjectOf(engine::Component* c) { return c ? &c->gameObject() : nullptr; }

}  // namespace

// --- what the manager asks ---------------------------------------------------------------------------

void CoinFlights::ShowBalance(CurrencyItem& item, int32_t balance) {
    if (engine::TextLabel* text = TextOf(item)) text->SetText(std::to_string(balance));
}

void CoinFlights::ShowEarning(CurrencyItem& item, int32_t amount, bool animated) {
    if (animated)
        manager_.StartRoutine(C_AnimatingCurrency(item, amount));
    else
        manager_.StartRoutine(C_AnimatingText(item, amount));
}

void CoinFlights::ShowSpending(CurrencyItem& item, int32_t amount) { manager_.StartRoutine(C_AnimatingText(item, amount)); }

void CoinFlights::FlySpentCoins(CurrencyItem& item, int32_t amount, engine::Vector3 target, CoinArrivalReceiver& purchaseButton) {
    PurchaseButtonRef button;
    button.button = &purchaseButton;
    // A receiver that is a component is watched through a Ref and drops out once destroyed; one
    // that is not is called through the plain pointer, so it has to outlive the last coin's
    // landing.
    if (auto* component = purchaseButton.ReceivingComponent()) {
        button.component = component;
        button.guarded = true;
    }
    manager_.StartRoutine(C_SpawnUnit(SpawnSpendingCoins(item, amount), target, button));
}

void CoinFlights::FlySpentCoins(CurrencyItem& item, int32_t amount, engine::Vector3 target) {
    manager_.StartRoutine(C_SpawnUnit(SpawnSpendingCoins(item, amount), target));
}

void CoinFlights::PlayNoCurrencyWarning(CurrencyItem& item) {
    engine::TextLabel* text = TextOf(item);
    manager_.StartRoutine(C_EnlargingTransform(ObjectOf(text), manager_.targetTextScale));
    manager_.StartRoutine(C_EnlargingTransform(ObjectOf(IconOf(item)), manager_.targetIconScale));
    manager_.StartRoutine(C_ColoringText(kWarningColor, item.defaultColor, text));
}

// --- coin objects ----------------------------------------------------------------------------------

engine::GameObject& CoinFlights::MakeCoin(CurrencyItem& item, bool active) {
    engine::Transform* parent = item.poolHolder ? &item.poolHolder->transform() : &manager_.transform();
    return manager_.engine().Build(
        "Coin",
        [&](engine::GameObject& coin) {
            if (item.currencyTemplate) item.currencyTemplate(coin);
            coin.SetActive(active);
        },
        parent);
}

CoinFlights::Coins CoinFlights::SpawnSpendingCoins(CurrencyItem& item, int32_t amount) {
    Coins coins;
    // An amount of 0 or less gives an empty list, and C_SpawnUnit then starts no flight and
    // reports no arrival.
    if (amount <= 0) return coins;
    coins.reserve(static_cast<std::size_t>(amount));
    const engine::UIRect* icon = IconOf(item);
    for (int32_t i = 0; i < amount; ++i) {
        engine::GameObject& coin = MakeCoin(item, false);
        if (icon) coin.transform().SetPosition(icon->transform().position());
        coin.SetActive(true);
        coins.emplace_back(&coin);
    }
    return coins;
}

// --- earning ---------------------------------------------------------------------------------------

engine::Routine CoinFlights::C_AnimatingCurrency(CurrencyItem& currencyItem, int32_t amountToAdd) {
    // The amount is cut to the number of coins worth showing: with a maximum of 10, earning 250
    // shows 10 coins and earning 3 shows 3.
    const int32_t n = std::min(amountToAdd, manager_.maxUnitsToShow);
    auto& pool = currencyItem.currencyPool;
    while (static_cast<int32_t>(pool.size()) < n) pool.emplace_back(&MakeCoin(currencyItem, false));

    auto& random = manager_.engine().random();
    Coins shown;
    for (int32_t i = 0; i < n; ++i) {
        engine::GameObject* coin = nullptr;
        for (auto& candidate : pool)
            if (candidate && !candidate->activeSelf()) {
                coin = candidate.get();
                break;
            }
        // The pool can hold n coins and still have none free, when an earlier earning's coins are
        // in the air, so it grows by one.
        if (!coin) {
            coin = &MakeCoin(currencyItem, false);
            pool.emplace_back(coin);
        }
        const engine::Vector2 p = InsideUnitCircle(random);
        // Scale and place are reset before the coin is switched on, because a reused coin still
        // has its full size and lies where its last flight ended.
        coin->transform().SetLocalScale({0, 0, 0});
        coin->transform().SetLocalPosition({kScatterRadius * p.x, kScatterRadius * p.y, 0});
        coin->SetActive(true);
        shown.emplace_back(coin);
        manager_.StartRoutine(C_ShowingUnits(coin));
        co_await engine::WaitForSeconds(random.Range(manager_.randomDelayRange.x, manager_.randomDelayRange.y));
    }

    // The delays are drawn before the first coin leaves because the text needs their sum. With
    // delays of 0.1, 0.2 and 0.1 the coins leave at 0, 0.1 and 0.3 seconds and the text counts for
    // 0.4 seconds, starting when the first coin lands.
    std::vector<float> delays;
    delays.reserve(shown.size());
    float total = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        delays.push_back(random.Range(manager_.randomDelayRange.x, manager_.randomDelayRange.y));
        total += delays.back();
    }
    manager_.StartRoutine(C_IncreasingText(currencyItem, total));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        manager_.StartRoutine(C_MovingUnitsToBar(shown[i], currencyItem));
        co_await engine::WaitForSeconds(delays[i]);
    }
    co_await VelmorUtilities::GetWaitForSeconds(manager_.currencyMovementDuration);
    co_await C_ColoringText(currencyItem.defaultColor, TextOf(currencyItem));
}

engine::Routine CoinFlights::C_ShowingUnits(engine::Ref<engine::GameObject> item) {
    co_await engine::Tween(manager_.time(), manager_.currencyAppearDuration, manager_.currencyAppearMotionType, engine::CurveLimit::None, item,
                           [&](float e) { item->transform().SetLocalScale(engine::Vector3::one() * e); });
    if (item) item->transform().SetLocalScale(engine::Vector3::one());
}

engine::Routine CoinFlights::C_MovingUnitsToBar(engine::Ref<engine::GameObject> item, CurrencyItem& currencyItem) {
    if (!item) co_return;
    const engine::Vector3 p0 = item->transform().position();
    co_await engine::Tween(manager_.time(), manager_.currencyMovementDuration, manager_.currencyMovementMotionType, engine::CurveLimit::None, item,
                           [&](float e) {
                               // The start is fixed but the icon's place is read at each step, so
                               // the coin still ends on a bar that moves meanwhile.
                               if (const engine::UIRect* icon = IconOf(currencyItem))
                                   item->transform().SetPosition(engine::Vector3::Lerp(p0, icon->transform().position(), e));
                           });
    if (!item) co_return;
    item->SetActive(false);  // free in the pool again
    if (SFXManager::Instance) SFXManager::Instance->PlayFeedback(manager_.coinArriveSFX);
    engine::TextLabel* text = TextOf(currencyItem);
    manager_.StartRoutine(C_ColoringText(currencyItem.additionColor, text));
    manager_.StartRoutine(C_EnlargingTransform(ObjectOf(IconOf(currencyItem)), manager_.targetIconScale));
    manager_.StartRoutine(C_EnlargingTransform(ObjectOf(text), manager_.targetTextScale));
}

// --- the balance text ------------------------------------------------------------------------------

engine::Routine CoinFlights::C_IncreasingText(CurrencyItem& currencyItem, float duration) {
    // Holds the count back for one flight time, so that it begins as the first earned coin reaches
    // the bar.
    co_await VelmorUtilities::GetWaitForSeconds(manager_.currencyMovementDuration);
    engine::Ref<engine::TextLabel> text = TextOf(currencyItem);
    if (!text) co_return;
    // Read after the wait, so changes booked meanwhile are counted in. The currency needs no
    // check, since the manager hands over only registered items and registers none without one.
    const int32_t target = manager_.GetCurrencyAmount(currencyItem.currency->GetID());
    // A text that holds no integer has nothing to count from: it shows the balance at once.
    int32_t from = target;
    ParseInt(text->text, from);
    co_await engine::Tween(manager_.time(), duration, text, [&](float x) {
        // Worked out in double, as the difference of two int32 values can overflow and a float
        // loses whole numbers above 16777216. From 100 to 250 at x = 0.25 gives 137.5, shown as
        // 138.
        text->SetText(std::to_string(RoundToInt(from + (static_cast<double>(target) - from) * x)));
    });
    if (text) text->SetText(std::to_string(target));
}

engine::Routine CoinFlights::C_AnimatingText(CurrencyItem& currencyItem, int32_t /*amountToAdd*/) {
    engine::TextLabel* text = TextOf(currencyItem);
    // The count waits currencyMovementDuration inside its own routine, so the order is: colour and
    // pulses at once, then the count together with the return to the default colour.
    manager_.StartRoutine(C_IncreasingText(currencyItem, 0.7f));
    manager_.StartRoutine(C_ColoringText(currencyItem.additionColor, text));
    manager_.StartRoutine(C_EnlargingTransform(ObjectOf(text), manager_.targetTextScale));
    manager_.StartRoutine(C_EnlargingTransform(ObjectOf(IconOf(currencyItem)), manager_.targetIconScale));
    co_await VelmorUtilities::GetWaitForSeconds(manager_.currencyMovementDuration);
    co_await C_ColoringText(currencyItem.defaultColor, TextOf(currencyItem));
}

engine::Routine CoinFlights::C_EnlargingTransform(engine::Ref<engine::GameObject> trans, engine::Vector3 targetScale) {
    if (!trans) co_return;
    const float half = manager_.scaleDuration * 0.5f;
    // The pulse starts from the current scale but ends at one, not at the starting scale: pulses
    // overlap when coins land close together, and going back to a half-enlarged start would leave
    // the object too big.
    const engine::Vector3 s0 = trans->transform().localScale();
    co_await engine::Tween(manager_.time(), half, trans,
                           [&](float t) { trans->transform().SetLocalScale(engine::Vector3::Lerp(s0, targetScale, t)); });
    if (!trans) co_return;
    trans->transform().SetLocalScale(targetScale);
    co_await engine::Tween(manager_.time(), half, trans, [&](float t) {
        trans->transform().SetLocalScale(engine::Vector3::Lerp(targetScale, engine::Vector3::one(), t));
    });
    if (trans) trans->transform().SetLocalScale(engine::Vector3::one());
}

// Takes half a scaleDuration and leaves the target colour in place; the way back is a second call
// by the caller.
engine::Routine CoinFlights::C_ColoringText(engine::Color targetColor, engine::Ref<engine::TextLabel> text) {
    if (!text) co_return;
    const float half = manager_.scaleDuration * 0.5f;
    const engine::Color c0 = text->color;
    co_await engine::Tween(manager_.time(), half, text, [&](float t) { text->color = engine::Color::Lerp(c0, targetColor, t); });
    if (text) text->color = targetColor;
}

engine::Routine CoinFlights::C_ColoringText(engine::Color targetColor, engine::Color backToColor,
                                                engine::Ref<engine::TextLabel> text) {
    co_await C_ColoringText(targetColor, text);
    co_await C_ColoringText(backToColor, text);
}

// --- spending --------------------------------------------------------------------------------------

engine::Routine CoinFlights::C_SpawnUnit(Coins coins, engine::Vector3 target, PurchaseButtonRef purchaseButton) {
    for (std::size_t i = 0; i < coins.size(); ++i) {
        // Started, not awaited, so flights overlap. Each flight takes the same coinTravelDuration,
        // which makes the last coin to leave also the last to land, and the index test marks it:
        // with 3 coins, i = 2.
        manager_.StartRoutine(C_MovingUnit(coins[i], target, i + 1 == coins.size(), purchaseButton));
        co_await VelmorUtilities::GetWaitForSeconds(0.1f);
        co_await engine::NextFrame();
    }
}

engine::Routine CoinFlights::C_SpawnUnit(Coins coins, engine::Vector3 target) {
    for (std::size_t i = 0; i < coins.size(); ++i) {
        manager_.StartRoutine(C_MovingUnit(coins[i], target, i + 1 == coins.size()));
        co_await VelmorUtilities::GetWaitForSeconds(0.1f);
        co_await engine::NextFrame();
    }
}

engine::Routine CoinFlights::C_MovingUnit(engine::Ref<engine::GameObject> coin, engine::Vector3 target, bool isLast,
                                              PurchaseButtonRef purchaseButton) {
    // A coin already gone skips its flight but still counts as arrived, so the unlocking does not
    // hang on the coin object.
    co_await C_FlyingCoin(coin, target);
    if (CoinArrivalReceiver* button = purchaseButton.get()) {
        button->AnimateText();
        if (isLast) button->UnlockRoomPart();
    }
}

engine::Routine CoinFlights::C_MovingUnit(engine::Ref<engine::GameObject> coin, engine::Vector3 target, bool isLast) {
    co_await C_FlyingCoin(coin, target);
    if (isLast) manager_.OnLastCoinArrive.Invoke();
}

engine::Routine CoinFlights::C_FlyingCoin(engine::Ref<engine::GameObject> coin, engine::Vector3 target) {
    if (coin) {
        const engine::Vector3 p0 = coin->transform().position();
        co_await engine::Tween(manager_.time(), manager_.coinTravelDuration, coin, [&](float f) {
            coin->transform().SetPosition(engine::Vector3::Lerp(p0, target, engine::Limit(manager_.coinTravelCurve.Evaluate(f), engine::CurveLimit::Unit)));
            coin->transform().SetLocalScale(engine::Vector3::one() * engine::Limit(manager_.scaleCurve.Evaluate(f), engine::CurveLimit::Unit));
        });
    }
    // Stands outside the coin check, so the arrival is heard even when the coin is gone.
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(manager_.coinArriveSFX);
    if (coin) {
        coin->SetActive(false);
        // Spent coins are never reused; on the long-lived holder they would pile up for the whole
        // session, so the hidden coin goes at the end of the frame.
        manager_.engine().Destroy(*coin);
    }
}

}  // namespace game
