// The coin balances and their rules: each balance is stored in the preference store under its
// currency's id, reads as the start amount while nothing is stored, is capped when earning and is
// never refused when spending. No screen in it: CurrencyManager shows on the bar what it did.
// It keeps nothing of its own, so one is made for each use over the engine's current store.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/common/Currency.h"

namespace engine {
class PlayerPrefs;
}

namespace game {

class Wallet {
public:
    explicit Wallet(engine::PlayerPrefs& prefs) : prefs_(prefs) {}

    // The stored value under any key, 0 when absent.
    int32_t Stored(std::string_view key) const;
    // The stored balance, or the start amount while nothing is stored.
    int32_t Balance(const Currency& currency) const;
    void Earn(const Currency& currency, int32_t amount);
    void Spend(const Currency& currency, int32_t amount);
    void Empty(const Currency& currency);
    // A balance never stored (a fresh install, or one just wiped by an update) is written out as
    // the start amount, so the plain query agrees with the bar instead of reading 0.
    void StoreStartAmount(const Currency& currency);
    // Every payment in the game checks the balance first, so a stored debt is damage or an edit;
    // nothing could be bought or hinted until it was paid back. It starts again from 0, with one
    // log line.
    void ClearStoredDebt(const Currency& currency);

private:
    engine::PlayerPrefs& prefs_;
};

}  // namespace game
