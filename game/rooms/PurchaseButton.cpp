#include "game/rooms/PurchaseButton.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/common/PlayerPrefKeys.h"
#include "game/common/SaveProgress.h"
#include "game/common/CurrencyId.h"
#include "game/currency/CurrencyManager.h"
#include "game/rooms/RoomManager.h"
#include "game/rooms/RoomTutorialManager.h"

namespace game {
namespace {

constexpr float kPulseDuration = 0.2f;
constexpr float kPulseScale = 0.75f;
constexpr engine::Color kBlack{0, 0, 0, 1};
// The pulse flashes the price from black towards gold. A bright yellow end would melt into the
// tag's white face (1.2:1, and under 4.5:1 for the second half of every pulse); this deep gold
// keeps 4.8:1 there, and every colour between it and black reads better still.
constexpr engine::Color kGold{0.58f, 0.40f, 0.0f, 1};

}  // namespace

std::string PurchaseButton::PartKey() const {
    const int32_t round = engine().prefs().GetInt(PlayerPrefKeys::GameRound, 0);
    const std::string room = RoomManager::instance ? RoomManager::instance->roomID : std::string();
    return PlayerPrefKeys::CurrentRoom + std::to_string(round) + room + std::to_string(index);
}

CoinItem PurchaseButton::Item() const {
    const int32_t room = RoomManager::instance ? RoomManager::instance->roomNumber : 0;
    return {"room_part", "Room " + std::to_string(room) + ":" + std::to_string(index)};
}

void PurchaseButton::Start() {
    // What is left to pay lies between one coin and the full price; anything else in the store is
    // damage, and a part that costs nothing would never pop in (no coin arrives to unlock it).
    _price = std::clamp(engine().prefs().GetInt(PriceKey(), price), 1, std::max(1, price));
    if (priceText) priceText->SetText(std::to_string(_price));
    if (tag) tag->ShowRemaining(_price, price);
}

void PurchaseButton::OnTapped() {
    if (GameSettingsManager::Instance && GameSettingsManager::Instance->GetSettingsState()) return;
    // Bought, its coins still flying: the part is paid for, and a second payment would spend twice.
    if (sold) return;
    if (SFXManager::Instance) SFXManager::Instance->PlayClick();
    if (isTutorialElement && RoomTutorialManager::instance) RoomTutorialManager::instance->NextPointerSpot();
    CurrencyManager* currency = CurrencyManager::Instance.get();
    if (!currency) return;
    const int32_t coins = currency->GetCurrencyAmount(kGameCurrency);
    const engine::Camera* camera = engine::Camera::main(engine());
    const engine::Vector3 target = camera ? camera->WorldToScreenPoint(transform().position()) : transform().position();
    auto& prefs = engine().prefs();
    if (coins >= _price) {
        sold = true;
        currency->DeductCurrency(kGameCurrency, _price, target, *this, Item());
        prefs.SetInt(PartKey(), 1);
        SaveProgress(prefs, SaveMoment::RoomPartPaid);
        if (RoomManager::instance) RoomManager::instance->onRoomPartPurchased.Invoke();
    } else if (coins > 0) {
        sold = false;
        currency->DeductCurrency(kGameCurrency, coins, target, *this, Item());
        prefs.SetInt(PriceKey(), _price - coins);
        SaveProgress(prefs, SaveMoment::RoomPartPaid);
        _price = prefs.GetInt(PriceKey(), price);
    }
}

void PurchaseButton::AnimateText() {
    if (priceText) {
        int32_t shown = 0;
        const std::string& text = priceText->text;
        std::from_chars(text.data(), text.data() + text.size(), shown);
        priceText->SetText(std::to_string(shown - 1));
        if (tag) tag->ShowRemaining(shown - 1, price);
    }
    StartRoutine(C_AnimateText());
}

void PurchaseButton::UnlockRoomPart() {
    if (sold) StartRoutine(C_Disappear());
}

engine::Routine PurchaseButton::C_AnimateText() {
    co_await engine::Tween(time(), kPulseDuration, {}, [&](float f) {
        const float c = engine::Limit(TextAnimationCurve.Evaluate(f), engine::CurveLimit::Unit);
        const float s = kRestScale + (kPulseScale - kRestScale) * c;
        transform().SetLocalScale({s, s, s});
        if (priceText) priceText->color = engine::Color::Lerp(kBlack, kGold, c);
    });
    transform().SetLocalScale({kRestScale, kRestScale, kRestScale});
    if (priceText) priceText->color = kBlack;
}

engine::Routine PurchaseButton::C_Disappear() {
    if (RoomManager::instance && unlockedPart) RoomManager::instance->PlayAnimation(*unlockedPart);
    const engine::Vector3 s0 = transform().localScale();
    co_await engine::Tween(time(), animationDuration, animationCurve, engine::CurveLimit::None, {}, [&](float c) {
        transform().SetLocalScale(s0 * (1 - c));
        const engine::Quaternion now = transform().rotation();
        transform().SetRotation(engine::Quaternion::NlerpUnclamped(now, now.Inverse(), c));
    });
    gameObject().SetActive(false);
}

}  // namespace game
