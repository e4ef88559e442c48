#include "game/currency/CurrencyManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/common/LevelEvents.h"
#include "game/common/VelmorUtilities.h"

namespace game {
namespace {

constexpr const char* kUnknownCurrency = "currencyId not found, check id and that it's in the Currency list.";
// How far from the pool holder earned coins scatter when they pop up, in the coins' units.
constexpr float kScatterRadius = 180;
constexpr engine::Color kWarningColor{1, 0, 0, 1};

// Halfway values go to the even neighbour (the default floating-point rounding mode).
int32_t RoundToInt(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

bool ParseInt(const std::string& text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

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

// --- lifecycle -------------------------------------------------------------------------------------

void CurrencyManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine().Destroy(*this);
        return;
    }
    Instance = this;
}

void CurrencyManager::Start() {
    for (auto& item : currencies) {
        if (!item.currency) {
            engine::Log::Error("CurrencyManager: an item of the currency list has no currency; it is skipped");
            continue;
        }
        // Ids must be unique; a repeated one keeps the first item, so balances stay under one record.
        if (!currenciesDictionary.emplace(item.currency->GetID(), &item).second)
            engine::Log::Error("CurrencyManager: the currency id \"" + item.currency->GetID() +
                               "\" is listed twice; the first item is used");
    }
    ClearStoredDebts();
    if (LevelEvents::current) levelStart_ = LevelEvents::current->OnLevelStart.Connect(this, &CurrencyManager::OnLevelStart);
}

void CurrencyManager::ClearStoredDebts() {
    auto& prefs = engine().prefs();
    for (const auto& [id, item] : currenciesDictionary) {
        if (!prefs.HasKey(id)) continue;
        const int32_t stored = prefs.GetInt(id);
        if (stored >= 0) continue;
        engine::Log::Warning("stored " + id + " " + std::to_string(stored) + " is a negative balance; it starts again from 0");
        prefs.SetInt(id, 0);
    }
}

void CurrencyManager::OnDisable() {
    levelStart_.Disconnect();
}

void CurrencyManager::OnLevelStart(int32_t /*level*/) { InitializeCurrenciesText(); }

void CurrencyManager::InitializeCurrenciesText() {
    for (auto& item : currencies) {
        if (!item.currency) continue;
        // A balance that was never stored (a fresh install, or one just wiped by an update) is
        // written out as the start amount, so the plain query that hints and room parts ask
        // agrees with the bar instead of reading 0 while the bar shows the start amount.
        auto& prefs = engine().prefs();
        if (!prefs.HasKey(item.currency->GetID())) prefs.SetInt(item.currency->GetID(), item.currency->GetStartAmount());
        if (engine::TextLabel* text = TextOf(item)) text->SetText(std::to_string(Balance(item)));
    }
}

// --- balances --------------------------------------------------------------------------------------

CurrencyItem* CurrencyManager::Find(std::string_view currencyId) {
    auto it = currenciesDictionary.find(currencyId);
    return it == currenciesDictionary.end() ? nullptr : it->second;
}

int32_t CurrencyManager::Balance(const CurrencyItem& item) {
    return engine().prefs().GetInt(item.currency->GetID(), item.currency->GetStartAmount());
}

int32_t CurrencyManager::GetCurrencyAmount(std::string_view currencyId) { return engine().prefs().GetInt(currencyId); }

void CurrencyManager::AddCurrency(std::string_view id, int32_t amount, bool animated) {
    CurrencyItem* item = Find(id);
    if (!item) {
        engine::Log::Error(kUnknownCurrency);
        return;
    }
    int32_t balance = engine::SaturatingAdd(Balance(*item), amount);
    if (item->currency->IsCapped() && balance > item->currency->GetMaxCap()) balance = item->currency->GetMaxCap();
    engine().prefs().SetInt(id, balance);
    // The requested amount, not the capped one: the coins show what was earned.
    if (animated)
        StartRoutine(C_AnimatingCurrency(*item, amount));
    else
        StartRoutine(C_AnimatingText(*item, amount));
}

CurrencyItem* CurrencyManager::Deduct(std::string_view currencyId, int32_t amount) {
    CurrencyItem* item = Find(currencyId);
    if (!item) return nullptr;
    engine().prefs().SetInt(currencyId, engine::SaturatingAdd(Balance(*item), -int64_t{amount}));
    StartRoutine(C_AnimatingText(*item, amount));
    return item;
}

bool CurrencyManager::DeductCurrency(std::string_view currencyId, int32_t amount) {
    Deduct(currencyId, amount);
    return false;
}

bool CurrencyManager::DeductCurrency(std::string_view currencyId, int32_t amount, engine::Vector3 target,
                                     CoinArrivalReceiver& purchaseButton) {
    if (CurrencyItem* item = Deduct(currencyId, amount)) {
        PurchaseButtonRef button;
        button.button = &purchaseButton;
        if (auto* component = dynamic_cast<engine::Component*>(&purchaseButton)) {
            button.component = component;
            button.guarded = true;
        }
        StartRoutine(C_SpawnUnit(SpawnSpendingCoins(*item, amount), target, button));
    }
    return false;
}

bool CurrencyManager::DeductCurrency(std::string_view currencyId, int32_t amount, engine::Vector3 target) {
    if (CurrencyItem* item = Deduct(currencyId, amount)) StartRoutine(C_SpawnUnit(SpawnSpendingCoins(*item, amount), target));
    return false;
}

bool CurrencyManager::DeductCurrencyAll(std::string_view currencyId) {
    if (CurrencyItem* item = Find(currencyId)) {
        engine().prefs().SetInt(currencyId, 0);
        StartRoutine(C_AnimatingText(*item, 0));
    }
    return false;
}

void CurrencyManager::PlayNoCurrencyWarning(std::string_view currencyId) {
    CurrencyItem* item = Find(currencyId);
    if (!item) {
        engine::Log::Error(kUnknownCurrency);
        return;
    }
    engine::TextLabel* text = TextOf(*item);
    StartRoutine(C_EnlargingTransform(ObjectOf(text), targetTextScale));
    StartRoutine(C_EnlargingTransform(ObjectOf(IconOf(*item)), targetIconScale));
    StartRoutine(C_ColoringText(kWarningColor, item->defaultColor, text));
}

// --- coin objects ----------------------------------------------------------------------------------

engine::GameObject& CurrencyManager::MakeCoin(CurrencyItem& item, bool active) {
    engine::Transform* parent = item.poolHolder ? &item.poolHolder->transform() : &transform();
    return engine().Build(
        "Coin",
        [&](engine::GameObject& coin) {
            if (item.currencyTemplate) item.currencyTemplate(coin);
            coin.SetActive(active);
        },
        parent);
}

CurrencyManager::Coins CurrencyManager::SpawnSpendingCoins(CurrencyItem& item, int32_t amount) {
    Coins coins;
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

engine::Routine CurrencyManager::C_AnimatingCurrency(CurrencyItem& currencyItem, int32_t amountToAdd) {
    const int32_t n = std::min(amountToAdd, maxUnitsToShow);
    auto& pool = currencyItem.currencyPool;
    while (static_cast<int32_t>(pool.size()) < n) pool.emplace_back(&MakeCoin(currencyItem, false));

    auto& random = engine().random();
    Coins shown;
    for (int32_t i = 0; i < n; ++i) {
        engine::GameObject* coin = nullptr;
        for (auto& candidate : pool)
            if (candidate && !candidate->activeSelf()) {
                coin = candidate.get();
                break;
            }
        if (!coin) {
            coin = &MakeCoin(currencyItem, false);
            pool.emplace_back(coin);
        }
        const engine::Vector2 p = InsideUnitCircle(random);
        coin->transform().SetLocalScale({0, 0, 0});
        coin->transform().SetLocalPosition({kScatterRadius * p.x, kScatterRadius * p.y, 0});
        coin->SetActive(true);
        shown.emplace_back(coin);
        StartRoutine(C_ShowingUnits(coin));
        co_await engine::WaitForSeconds(random.Range(randomDelayRange.x, randomDelayRange.y));
    }

    std::vector<float> delays;
    delays.reserve(shown.size());
    float total = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        delays.push_back(random.Range(randomDelayRange.x, randomDelayRange.y));
        total += delays.back();
    }
    StartRoutine(C_IncreasingText(currencyItem, total));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        StartRoutine(C_MovingUnitsToBar(shown[i], currencyItem));
        co_await engine::WaitForSeconds(delays[i]);
    }
    co_await VelmorUtilities::GetWaitForSeconds(currencyMovementDuration);
    co_await C_ColoringText(currencyItem.defaultColor, TextOf(currencyItem));
}

engine::Routine CurrencyManager::C_ShowingUnits(engine::Ref<engine::GameObject> item) {
    co_await engine::Tween(time(), currencyAppearDuration, currencyAppearMotionType, engine::CurveLimit::None, item,
                           [&](float e) { item->transform().SetLocalScale(engine::Vector3::one() * e); });
    if (item) item->transform().SetLocalScale(engine::Vector3::one());
}

engine::Routine CurrencyManager::C_MovingUnitsToBar(engine::Ref<engine::GameObject> item, CurrencyItem& currencyItem) {
    if (!item) co_return;
    const engine::Vector3 p0 = item->transform().position();
    co_await engine::Tween(time(), currencyMovementDuration, currencyMovementMotionType, engine::CurveLimit::None, item,
                           [&](float e) {
                               if (const engine::UIRect* icon = IconOf(currencyItem))
                                   item->transform().SetPosition(engine::Vector3::Lerp(p0, icon->transform().position(), e));
                           });
    if (!item) co_return;
    item->SetActive(false);  // free in the pool again
    if (SFXManager::Instance) SFXManager::Instance->PlayFeedback(coinArriveSFX);
    engine::TextLabel* text = TextOf(currencyItem);
    StartRoutine(C_ColoringText(currencyItem.additionColor, text));
    StartRoutine(C_EnlargingTransform(ObjectOf(IconOf(currencyItem)), targetIconScale));
    StartRoutine(C_EnlargingTransform(ObjectOf(text), targetTextScale));
}

// --- the balance text ------------------------------------------------------------------------------

engine::Routine CurrencyManager::C_IncreasingText(CurrencyItem& currencyItem, float duration) {
    co_await VelmorUtilities::GetWaitForSeconds(currencyMovementDuration);
    engine::Ref<engine::TextLabel> text = TextOf(currencyItem);
    if (!text) co_return;
    const int32_t target = engine().prefs().GetInt(currencyItem.currency->GetID());
    // A text that holds no integer has nothing to count from: it shows the balance at once.
    int32_t from = target;
    ParseInt(text->text, from);
    co_await engine::Tween(time(), duration, text, [&](float x) {
        text->SetText(std::to_string(RoundToInt(from + (static_cast<double>(target) - from) * x)));
    });
    if (text) text->SetText(std::to_string(target));
}

engine::Routine CurrencyManager::C_AnimatingText(CurrencyItem& currencyItem, int32_t /*amountToAdd*/) {
    engine::TextLabel* text = TextOf(currencyItem);
    StartRoutine(C_IncreasingText(currencyItem, 0.7f));
    StartRoutine(C_ColoringText(currencyItem.additionColor, text));
    StartRoutine(C_EnlargingTransform(ObjectOf(text), targetTextScale));
    StartRoutine(C_EnlargingTransform(ObjectOf(IconOf(currencyItem)), targetIconScale));
    co_await VelmorUtilities::GetWaitForSeconds(currencyMovementDuration);
    co_await C_ColoringText(currencyItem.defaultColor, TextOf(currencyItem));
}

engine::Routine CurrencyManager::C_EnlargingTransform(engine::Ref<engine::GameObject> trans, engine::Vector3 targetScale) {
    if (!trans) co_return;
    const float half = scaleDuration * 0.5f;
    const engine::Vector3 s0 = trans->transform().localScale();
    co_await engine::Tween(time(), half, trans,
                           [&](float t) { trans->transform().SetLocalScale(engine::Vector3::Lerp(s0, targetScale, t)); });
    if (!trans) co_return;
    trans->transform().SetLocalScale(targetScale);
    co_await engine::Tween(time(), half, trans, [&](float t) {
        trans->transform().SetLocalScale(engine::Vector3::Lerp(targetScale, engine::Vector3::one(), t));
    });
    if (trans) trans->transform().SetLocalScale(engine::Vector3::one());
}

engine::Routine CurrencyManager::C_ColoringText(engine::Color targetColor, engine::Ref<engine::TextLabel> text) {
    if (!text) co_return;
    const float half = scaleDuration * 0.5f;
    const engine::Color c0 = text->color;
    co_await engine::Tween(time(), half, text, [&](float t) { text->color = engine::Color::Lerp(c0, targetColor, t); });
    if (text) text->color = targetColor;
}

engine::Routine CurrencyManager::C_ColoringText(engine::Color targetColor, engine::Color backToColor,
                                                engine::Ref<engine::TextLabel> text) {
    co_await C_ColoringText(targetColor, text);
    co_await C_ColoringText(backToColor, text);
}

// --- spending --------------------------------------------------------------------------------------

engine::Routine CurrencyManager::C_SpawnUnit(Coins coins, engine::Vector3 target, PurchaseButtonRef purchaseButton) {
    for (std::size_t i = 0; i < coins.size(); ++i) {
        StartRoutine(C_MovingUnit(coins[i], target, i + 1 == coins.size(), purchaseButton));
        co_await VelmorUtilities::GetWaitForSeconds(0.1f);
        co_await engine::NextFrame();
    }
}

engine::Routine CurrencyManager::C_SpawnUnit(Coins coins, engine::Vector3 target) {
    for (std::size_t i = 0; i < coins.size(); ++i) {
        StartRoutine(C_MovingUnit(coins[i], target, i + 1 == coins.size()));
        co_await VelmorUtilities::GetWaitForSeconds(0.1f);
        co_await engine::NextFrame();
    }
}

engine::Routine CurrencyManager::C_MovingUnit(engine::Ref<engine::GameObject> coin, engine::Vector3 target, bool isLast,
                                              PurchaseButtonRef purchaseButton) {
    co_await C_FlyingCoin(coin, target);
    if (CoinArrivalReceiver* button = purchaseButton.get()) {
        button->AnimateText();
        if (isLast) button->UnlockRoomPart();
    }
}

engine::Routine CurrencyManager::C_MovingUnit(engine::Ref<engine::GameObject> coin, engine::Vector3 target, bool isLast) {
    co_await C_FlyingCoin(coin, target);
    if (isLast) OnLastCoinArrive.Invoke();
}

engine::Routine CurrencyManager::C_FlyingCoin(engine::Ref<engine::GameObject> coin, engine::Vector3 target) {
    if (coin) {
        const engine::Vector3 p0 = coin->transform().position();
        co_await engine::Tween(time(), coinTravelDuration, coin, [&](float f) {
            coin->transform().SetPosition(engine::Vector3::Lerp(p0, target, engine::Limit(coinTravelCurve.Evaluate(f), engine::CurveLimit::Unit)));
            coin->transform().SetLocalScale(engine::Vector3::one() * engine::Limit(scaleCurve.Evaluate(f), engine::CurveLimit::Unit));
        });
    }
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(coinArriveSFX);
    if (coin) {
        coin->SetActive(false);
        // Spent coins are never reused; on the long-lived holder they would pile up for the whole
        // session, so the hidden coin goes at the end of the frame.
        engine().Destroy(*coin);
    }
}

}  // namespace game
