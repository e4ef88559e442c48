// The button of one room part: a tap spends the game's currency on it, outright when the balance covers the
// remaining price, else all coins as a partial payment whose rest is stored. The coins fly from
// the bar to the button; each arrival counts the price label down with a pulse, and after the last
// one of an outright purchase the button shrinks away while its part pops in.
#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "game/content/RoomContent.h"
#include "game/common/CoinItem.h"
#include "game/currency/CoinArrivalReceiver.h"
#include "game/rooms/PartTag.h"

namespace game {

// Its shrink-away and price pulse (`animationDuration`, `animationCurve`, `TextAnimationCurve`) are
// designer data kept whole.
class PurchaseButton : public engine::Component, public CoinArrivalReceiver, public PurchaseButtonTuning {
public:
    int32_t index = 0;
    int32_t price = 1;
    engine::Ref<engine::WorldText> priceText;
    engine::Ref<engine::GameObject> unlockedPart;

    int32_t _price = 0;
    bool sold = false;
    bool isTutorialElement = false;
    // The tag's line of what is paid so far, when the scene gives the button one.
    engine::Ref<PartTag> tag;

    engine::GameObject* GetRoomPart() const { return unlockedPart.get(); }
    void AnimateText() override;
    void UnlockRoomPart() override;
    engine::Component* ReceivingComponent() override { return this; }

    // "CURRENT_ROOM" + completed-room count + room id + index, and the same + "Price".
    std::string PartKey() const;
    std::string PriceKey() const { return PartKey() + "Price"; }
    // The part as the analytics name what is paid for: "Room <number>:<index>".
    CoinItem Item() const;

    // The resting scale every price pulse ends on.
    static constexpr float kRestScale = 0.55f;

protected:
    void Start() override;
    void OnTapped() override;

private:
    engine::Routine C_AnimateText();
    engine::Routine C_Disappear();
};

}  // namespace game
