// What every letter card has, on the word board and on the tutorial's: the letter it shows, its
// draw orders, a place it remembers, and the selection pulse with its return to rest. The two kinds
// of card differ only in their taps and in what they know of their collection.
#pragma once

#include <cstdint>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/Canvas.h"
#include "engine/render/WorldText.h"
#include "game/content/BoardContent.h"

namespace game {

// The pulse (`targetScale`, `scalingDuration`, `scalingCurve`) is designer data too, kept whole.
class CardBase : public engine::Component, public CardPulseContent {
public:
    // --- designer data (the card template) ---
    engine::Ref<engine::WorldText> letter;
    // Holds `letter`; its sorting order is the letter's draw order.
    engine::Ref<engine::Canvas> canvas;
    // Replaced by the card's own x scale when it first becomes active.
    float originalScale = 1;
    // The face and letter colours of a picked card and of the cards of a spelled word; at rest the
    // card shows the colours its template gave it.
    struct Colours {
        engine::Color face = engine::Color::white();
        engine::Color letter{0, 0, 0, 1};
    };
    Colours pickedColours;
    Colours solvedColours;

    // --- run time ---
    int32_t index = 0;
    char16_t value = 0;
    engine::Vector3 cardPosition{};
    engine::RoutineHandle c_cardScale;

    int32_t GetIndex() const { return index; }
    char16_t GetChar() const { return value; }
    engine::Vector3 GetCardPosition() const { return cardPosition; }
    // (face sorting order, letter canvas sorting order)
    engine::Vector2 GetOrderLayers() const;

    void SetValue(char16_t newValue);
    void SetIndex(int32_t newIndex) { index = newIndex; }
    void SetCardPosition(engine::Vector3 newPosition) { cardPosition = newPosition; }
    void IncreaseOrderLayer(int32_t index);
    void SetOrderLayer(int32_t card, int32_t text);

    // Why a card draws above the resting ones: it is picked, or it flies in a swap. Drawing only
    // (the card's DrawLift): the sorting orders above stay as the board keeps them.
    enum class Lift : uint8_t { Picked = 1, Flying = 2 };
    static constexpr int kLiftOrders = 1000;
    void SetLifted(Lift reason, bool on);
    bool lifted() const { return liftReasons_ != 0; }

    // The pulse of a picked card, repeating until StopAnimation eases it back to rest in 0.1 s.
    // The card shows the picked colours meanwhile.
    void PlayAnimation();
    void StopAnimation();
    // The card's word is spelled: it shows the solved colours from now on.
    void ShowSolved();
    engine::Routine C_CardScalePlay();
    engine::Routine C_CardScaleStop();

protected:
    void Start() override;
    // Taps count only while the settings screen is closed.
    static bool TapsAllowed();
    engine::Routine C_ScaleTowards(float duration, float to, bool limited, bool settle);

private:
    void ShowColours(const Colours& colours);

    uint8_t liftReasons_ = 0;
    Colours restColours_;
    bool solved_ = false;
    void SetFaceOrder(int32_t order);
    void SetLetterOrder(int32_t order);
};

}  // namespace game
