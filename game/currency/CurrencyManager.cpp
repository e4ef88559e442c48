/*
 * Turns each earning or deduction into the same chain: look up the item by id, read the balance,
 * write the new one through the wallet, report the difference to analytics, then start the
 * display. The display comes last because its routines count to the stored balance. Start fills
 * the id registry with pointers into the currency list, so lookups find nothing before it has run
 * and the list must keep its size and order afterwards. At a level start the stored balances are
 * put on the bars without animation.
 */
#include "game/currency/CurrencyManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/common/LevelEvents.h"

namespace game {
namespace {

constexpr const char* kUnknownCurrency = "currencyId not found, check id and that it's in the Currency list.";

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
    // Walks the registry, so it has to follow the loop above; it comes before the level start is
    // connected so that the first texts already show the cleared balances.
    ClearStoredDebts();
    if (LevelEvents::current) levelStart_ = LevelEvents::current->OnLevelStart.Connect(this, &CurrencyManager::OnLevelStart);
}

void CurrencyManager::ClearStoredDebts() {
    Wallet stored = wallet();
    for (const auto& [id, item] : currenciesDictionary) stored.ClearStoredDebt(*item->currency);
}

void CurrencyManager::OnDisable() {
    levelStart_.Disconnect();
}

void CurrencyManager::OnLevelStart(int32_t /*level*/) { InitializeCurrenciesText(); }

void CurrencyManager::InitializeCurrenciesText() {
    // Goes through the list, not the registry, so an item whose id is a repeat also gets its bar
    // written; that is why the null check is needed again here.
    for (auto& item : currencies) {
        if (!item.currency) continue;
        // Stored first, so the plain query that hints and room parts ask agrees with the bar.
        wallet().StoreStartAmount(*item.currency);
        flights_.ShowBalance(item, wallet().Balance(*item.currency));
    }
}

// --- balances --------------------------------------------------------------------------------------

Wallet CurrencyManager::wallet() const { return Wallet(engine().prefs()); }

// The map's std::less<> lets a string_view be looked up without building a string.
CurrencyItem* CurrencyManager::Find(std::string_view currencyId) {
    auto it = currenciesDictionary.find(currencyId);
    return it == currenciesDictionary.end() ? nullptr : it->second;
}

int32_t CurrencyManager::GetCurrencyAmount(std::string_view currencyId) { return wallet().Stored(currencyId); }

// Needs the balance read before the wallet call and has to run after it. With a cap of 100,
// earning 20 on 95 leaves 100 and reports 5; spending 50 from 30 leaves -20 and reports 50.
void CurrencyManager::Booked(const CurrencyItem& item, CoinFlow flow, int32_t before, const CoinItem& what) {
    if (!AnalyticsManager::Instance) return;
    const int32_t after = wallet().Balance(*item.currency);
    // What the balance moved by: an earning past the cap books less than it shows.
    const int64_t moved = flow == CoinFlow::Source ? int64_t{after} - before : int64_t{before} - after;
    AnalyticsManager::Instance->ResourceEvent(flow, item.currency->GetID(), static_cast<int32_t>(moved), what, after);
}

void CurrencyManager::AddCurrency(std::string_view id, int32_t amount, bool animated, const CoinItem& what) {
    CurrencyItem* item = Find(id);
    if (!item) {
        engine::Log::Error(kUnknownCurrency);
        return;
    }
    const int32_t before = wallet().Balance(*item->currency);
    wallet().Earn(*item->currency, amount);
    Booked(*item, CoinFlow::Source, before, what);
    // The requested amount, not the capped one: the coins show what was earned.
    flights_.ShowEarning(*item, amount, animated);
}

// An unknown id changes nothing and writes no log line; the null result keeps the flying overloads
// from sending coins for a payment that was not booked.
CurrencyItem* CurrencyManager::Deduct(std::string_view currencyId, int32_t amount, const CoinItem& what) {
    CurrencyItem* item = Find(currencyId);
    if (!item) return nullptr;
    const int32_t before = wallet().Balance(*item->currency);
    wallet().Spend(*item->currency, amount);
    Booked(*item, CoinFlow::Sink, before, what);
    flights_.ShowSpending(*item, amount);
    return item;
}

bool CurrencyManager::DeductCurrency(std::string_view currencyId, int32_t amount, const CoinItem& what) {
    Deduct(currencyId, amount, what);
    return false;
}

bool CurrencyManager::DeductCurrency(std::string_view currencyId, int32_t amount, engine::Vector3 target,
                                     CoinArrivalReceiver& purchaseButton, const CoinItem& what) {
    if (CurrencyItem* item = Deduct(currencyId, amount, what)) flights_.FlySpentCoins(*item, amount, target, purchaseButton);
    return false;
}

bool CurrencyManager::DeductCurrency(std::string_view currencyId, int32_t amount, engine::Vector3 target, const CoinItem& what) {
    if (CurrencyItem* item = Deduct(currencyId, amount, what)) flights_.FlySpentCoins(*item, amount, target);
    return false;
}

bool CurrencyManager::DeductCurrencyAll(std::string_view currencyId, const CoinItem& what) {
    if (CurrencyItem* item = Find(currencyId)) {
        const int32_t before = wallet().Balance(*item->currency);
        wallet().Empty(*item->currency);
        Booked(*item, CoinFlow::Sink, before, what);
        // The 0 plays no part in the text, which counts to the stored balance, now 0; analytics
        // got the whole former balance, so emptying 120 reports 120.
        flights_.ShowSpending(*item, 0);
    }
    return false;
}

void CurrencyManager::PlayNoCurrencyWarning(std::string_view currencyId) {
    CurrencyItem* item = Find(currencyId);
    if (!item) {
        engine::Log::Error(kUnknownCurrency);
        return;
    }
    flights_.PlayNoCurrencyWarning(*item);
}

}  // namespace game
