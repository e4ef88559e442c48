// The long-lived keeper of the coin balances: registers the currencies of its list, stores each
// balance in the preference store under the currency's id, adds (with the cap) and deducts (never
// refusing), rewrites the balance texts at every level start, and plays the coin animations:
// earned coins popping up and flying into the bar, spent coins flying out of it to a target, the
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
#include "engine/core/Template.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "game/audio_settings/SFXManager.h"
#include "game/common/Currency.h"
#include "game/common/EasingType.h"
#include "game/currency/CoinArrivalReceiver.h"
#include "game/currency/CurrencyBar.h"

namespace game {

// Raised when the last coin of a spending flight without purchase button arrives.
using OnLastCoinArriveEvent = engine::Event<>;

class CurrencyManager : public engine::Component {
public:
    // One currency with its display and its coin objects.
    struct CurrencyItem {
        CurrencyRef currency;
        engine::Ref<CurrencyBar> currencyBar;
        engine::ObjectTemplate currencyTemplate;  // one coin, a UI object
        engine::Ref<engine::GameObject> poolHolder;  // parent of every coin made for this currency
        std::vector<engine::Ref<engine::GameObject>> currencyPool;  // earning coins; free while inactive
        engine::Color additionColor;
        engine::Color defaultColor;
    };

    static inline engine::Ref<CurrencyManager> Instance;

    OnLastCoinArriveEvent OnLastCoinArrive;
    // Authored before the manager first becomes active; the registry points into it afterwards.
    std::vector<CurrencyItem> currencies;

    // Currency Movement/Show Animation
    engine::Vector2 randomDelayRange{0.05f, 0.15f};
    int32_t maxUnitsToShow = 10;
    float currencyAppearDuration = 1;
    float currencyMovementDuration = 0.5f;
    EasingType currencyAppearMotionType;
    EasingType currencyMovementMotionType;

    // Bar Icon Scale Animation
    engine::Vector3 targetIconScale{1.1f, 1.1f, 1.1f};
    engine::Vector3 targetTextScale{1.5f, 1.5f, 1.5f};
    float scaleDuration = 0.1f;

    std::map<std::string, CurrencyItem*, std::less<>> currenciesDictionary;
    float coinTravelDuration = 0.5f;
    engine::AnimationCurve coinTravelCurve;
    engine::AnimationCurve scaleCurve;
    SFXClip coinArriveSFX;

    // The stored value under any key, 0 when absent.
    int32_t GetCurrencyAmount(std::string_view currencyId);
    void AddCurrency(std::string_view id, int32_t amount, bool animated);
    // The deductions never refuse and always return false.
    bool DeductCurrency(std::string_view currencyId, int32_t amount);
    // `target` is in the coin objects' space (a screen point for the overlay bar); each coin's
    // arrival is reported to the button, the last one's with UnlockRoomPart too.
    bool DeductCurrency(std::string_view currencyId, int32_t amount, engine::Vector3 target,
                        CoinArrivalReceiver& purchaseButton);
    // The last coin's arrival raises OnLastCoinArrive.
    bool DeductCurrency(std::string_view currencyId, int32_t amount, engine::Vector3 target);
    bool DeductCurrencyAll(std::string_view currencyId);
    void PlayNoCurrencyWarning(std::string_view currencyId);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    // The button a flight reports to, checked for life before every report.
    struct PurchaseButtonRef {
        engine::Ref<engine::Component> component;
        CoinArrivalReceiver* button = nullptr;
        bool guarded = false;  // false: not an engine object, trusted to outlive the flight
        CoinArrivalReceiver* get() const { return !guarded || component ? button : nullptr; }
    };
    using Coins = std::vector<engine::Ref<engine::GameObject>>;

    void OnLevelStart(int32_t level);
    // Every payment in the game checks the balance first, so a save that starts with a debt is
    // damaged or edited; nothing can be bought or hinted until it is paid back. Such a balance
    // starts again from 0, with one log line.
    void ClearStoredDebts();
    void InitializeCurrenciesText();
    CurrencyItem* Find(std::string_view currencyId);
    // The stored balance, or the start amount while nothing is stored.
    int32_t Balance(const CurrencyItem& item);
    // Steps 1 to 3 shared by the deductions; nullptr when the id is not registered.
    CurrencyItem* Deduct(std::string_view currencyId, int32_t amount);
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

    // From Start to OnDisable.
    engine::Connection levelStart_;
};

using CurrencyItem = CurrencyManager::CurrencyItem;

}  // namespace game
