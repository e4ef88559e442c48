// The long-lived keeper of the coins: registers the currencies of its list, keeps their balances
// through a Wallet (stored under each currency's id, capped when earning, never refusing a
// deduction), rewrites the balance texts at every level start, and shows every change through its
// CoinFlights: earned coins flying into the bar, spent coins flying out of it to a target, the
// counting and pulsing balance text, and the red pulse of the no-currency warning.
// One manager at a time: a later copy removes itself (the component, not its object).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/audio_settings/SFXManager.h"
#include "game/common/CoinItem.h"
#include "game/common/EasingType.h"
#include "game/content/CurrencyContent.h"
#include "game/currency/CoinArrivalReceiver.h"
#include "game/currency/CoinFlights.h"
#include "game/currency/CurrencyItem.h"
#include "game/currency/Wallet.h"

namespace game {

// Raised when the last coin of a spending flight without purchase button arrives.
using OnLastCoinArriveEvent = engine::Event<>;

class CurrencyManager : public engine::Component, public CoinMotionContent {
public:
    // One currency with its display and its coin objects.
    using CurrencyItem = game::CurrencyItem;

    static inline engine::Ref<CurrencyManager> Instance;

    OnLastCoinArriveEvent OnLastCoinArrive;
    // Authored before the manager first becomes active; the registry points into it afterwards.
    std::vector<CurrencyItem> currencies;

    // The coins' movement and show animation, the bar's icon scale animation and the flight's
    // curves are the fields of CoinMotionContent, held whole.
    std::map<std::string, CurrencyItem*, std::less<>> currenciesDictionary;
    SFXClip coinArriveSFX;

    // The stored value under any key, 0 when absent.
    int32_t GetCurrencyAmount(std::string_view currencyId);
    // `item` says what the coins are earned or spent for, for the analytics' resource line that
    // every booking writes (the game's callers all say).
    void AddCurrency(std::string_view id, int32_t amount, bool animated, const CoinItem& item = {});
    // The deductions never refuse and always return false.
    bool DeductCurrency(std::string_view currencyId, int32_t amount, const CoinItem& item = {});
    // `target` is in the coin objects' space (a screen point for the overlay bar); each coin's
    // arrival is reported to the button, the last one's with UnlockRoomPart too.
    bool DeductCurrency(std::string_view currencyId, int32_t amount, engine::Vector3 target,
                        CoinArrivalReceiver& purchaseButton, const CoinItem& item = {});
    // The last coin's arrival raises OnLastCoinArrive.
    bool DeductCurrency(std::string_view currencyId, int32_t amount, engine::Vector3 target, const CoinItem& item = {});
    bool DeductCurrencyAll(std::string_view currencyId, const CoinItem& item = {});
    void PlayNoCurrencyWarning(std::string_view currencyId);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void OnLevelStart(int32_t level);
    // A stored debt starts again from 0 (see Wallet::ClearStoredDebt).
    void ClearStoredDebts();
    void InitializeCurrenciesText();
    CurrencyItem* Find(std::string_view currencyId);
    // Steps 1 to 3 shared by the deductions; nullptr when the id is not registered.
    CurrencyItem* Deduct(std::string_view currencyId, int32_t amount, const CoinItem& item);
    // The balance moved from `before` to what the wallet holds now.
    void Booked(const CurrencyItem& item, CoinFlow flow, int32_t before, const CoinItem& what);
    // Over the engine's store as it is now (the engine may be handed another one).
    Wallet wallet() const;

    CoinFlights flights_{*this};
    // From Start to OnDisable.
    engine::Connection levelStart_;
};

}  // namespace game
