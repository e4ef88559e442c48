/*
 * Reads and writes balances straight in the preference store; a first Earn or Spend begins from
 * the start amount and stores the result.
 */
#include "game/currency/Wallet.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

int32_t Wallet::Stored(std::string_view key) const { return prefs_.GetInt(key); }

int32_t Wallet::Balance(const Currency& currency) const { return prefs_.GetInt(currency.GetID(), currency.GetStartAmount()); }

void Wallet::Earn(const Currency& currency, int32_t amount) {
    // With a cap of 100, earning 25 on 90 gives 115, stored as 100.
    int32_t balance = engine::SaturatingAdd(Balance(currency), amount);
    if (currency.IsCapped() && balance > currency.GetMaxCap()) balance = currency.GetMaxCap();
    prefs_.SetInt(currency.GetID(), balance);
}

void Wallet::Spend(const Currency& currency, int32_t amount) {
    // Negated in 64 bits, because the negative of the lowest int32 value does not fit in 32.
    prefs_.SetInt(currency.GetID(), engine::SaturatingAdd(Balance(currency), -int64_t{amount}));
}

void Wallet::Empty(const Currency& currency) { prefs_.SetInt(currency.GetID(), 0); }

void Wallet::StoreStartAmount(const Currency& currency) {
    // Tests for the key, not the value, so a balance spent down to 0 stays 0.
    if (!prefs_.HasKey(currency.GetID())) prefs_.SetInt(currency.GetID(), currency.GetStartAmount());
}

void Wallet::ClearStoredDebt(const Currency& currency) {
    const std::string& id = currency.GetID();
    if (!prefs_.HasKey(id)) return;
    const int32_t stored = prefs_.GetInt(id);
    if (stored >= 0) return;
    engine::Log::Warning("stored " + id + " " + std::to_string(stored) + " is a negative balance; it starts again from 0");
    prefs_.SetInt(id, 0);
}

}  // namespace game
