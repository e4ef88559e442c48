// The currency's coin-flight view: earned coins popping up and flying into the bar, spent coins
// flying out of it to a target, the counting and pulsing balance text, and the red pulse of the
// no-currency warning. It holds no balance: the text counts to what the wallet stored.
// It belongs to one CurrencyManager: its routines run on the manager, so a flight ends with the
// manager's object, and it reads the animation tuning the design keeps on the manager.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/currency/CoinArrivalReceiver.h"
#include "game/currency/CurrencyItem.h"

namespace engine {
class TextLabel;
}

namespace game {

class CurrencyManager;

class CoinFlights {
public:
    // Bound to its manager for good: the manager holds it as a member.
    explicit CoinFlights(CurrencyManager& manager) : manager_(manager) {}

    // Shows the balance at once, as at a level start.
    void ShowBalance(CurrencyItem& item, int32_t balance);
    // Earned: with coins flying into the bar, or with the text alone.
    void ShowEarning(CurrencyItem& item, int32_t amount, bool animated);
    // Spent: the text counts down and pulses.
    void ShowSpending(CurrencyItem& item, int32_t amount);
    // `target` is in the coin objects' space; each coin's arrival is reported to the button, the
    // last one's with UnlockRoomPart too.
    void FlySpentCoins(CurrencyItem& item, int32_t amount, engine::Vector3 target, CoinArrivalReceiver& purchaseButton);
    // The last coin's arrival raises the manager's OnLastCoinArrive.
    void FlySpentCoins(CurrencyItem& item, int32_t amount, engine::Vector3 target);
    void PlayNoCurrencyWarning(CurrencyItem& item);

private:
    // The button a flight reports to, checked for life before every report.
    struct PurchaseButtonRef {
        engine::Ref<engine::Component> component;
        CoinArrivalReceiver* button = nullptr;
        bool guarded = false;  // false: not an engine object, trusted to outlive the flight
        CoinArrivalReceiver* get() const { return !guarded || component ? button : nullptr; }
    };
    using Coins = std::vector<engine::Ref<engine::GameObject>>;

    Coins SpawnSpendingCoins(CurrencyItem& item, int32_t amount);
    engine::GameObject& MakeCoin(CurrencyItem& item, bool active);

    engine::Routine C_AnimatingCurrency(CurrencyItem& currencyItem, int32_t amountToAdd);
    engine::Routine C_AnimatingText(CurrencyItem& currencyItem, int32_t amountToAdd);
    engine::Routine C_ShowingUnits(engine::Ref<engine::GameObject> item);
    engine::Routine C_MovingUnitsToBar(engine::Ref<engine::GameObject> item, CurrencyItem& currencyItem);
    engine::Routine C_IncreasingText(CurrencyItem& currencyItem, float duration);
    engine::Routine C_EnlargingTransform(engine::Ref<engine::GameObject> trans, engine::Vector3 targetScale);
    engine::Routine C_ColoringText(engine::Color targetColor, engine::Ref<engine::TextLabel> text);
    engine::Routine C_ColoringText(engine::Color targetColor, engine::Color backToColor, engine::Ref<engine::TextLabel> text);
    engine::Routine C_SpawnUnit(Coins coins, engine::Vector3 target, PurchaseButtonRef purchaseButton);
    engine::Routine C_SpawnUnit(Coins coins, engine::Vector3 target);
    engine::Routine C_MovingUnit(engine::Ref<engine::GameObject> coin, engine::Vector3 target, bool isLast,
                                 PurchaseButtonRef purchaseButton);
    engine::Routine C_MovingUnit(engine::Ref<engine::GameObject> coin, engine::Vector3 target, bool isLast);
    // The flight itself, shared by both C_MovingUnit: path, growth, arrival sound, coin gone.
    engine::Routine C_FlyingCoin(engine::Ref<engine::GameObject> coin, engine::Vector3 target);

    CurrencyManager& manager_;
};

}  // namespace game
