// The designer data of the currency: the currencies with their start amounts and caps, and the
// timings, curves, scales and colours of the coin animations, read from one JSON section.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "game/common/Currency.h"
#include "game/common/EasingType.h"

namespace game {

class ContentReader;

// The coin animations' timings, motions, scales and curves, as the currency manager holds them.
struct CoinMotionContent {
    engine::Vector2 randomDelayRange{0.05f, 0.15f};
    int32_t maxUnitsToShow = 10;
    float currencyAppearDuration = 1;
    float currencyMovementDuration = 0.5f;
    EasingType currencyAppearMotionType;
    EasingType currencyMovementMotionType;
    engine::Vector3 targetIconScale{1.1f, 1.1f, 1.1f};
    engine::Vector3 targetTextScale{1.5f, 1.5f, 1.5f};
    float scaleDuration = 0.1f;
    float coinTravelDuration = 0.5f;
    engine::AnimationCurve coinTravelCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::Constant(1);
    bool operator==(const CoinMotionContent&) const = default;
};

struct CoinContent : CoinMotionContent {
    engine::Color additionColor{1, 0.78f, 0.2f, 1};
    engine::Color defaultColor{0.22f, 0.17f, 0.27f, 1};
    std::string coinArriveSound = "coinArrive";  // a named sound of the game's audio content
    std::string coinSprite = "coin";
    engine::Vector2 coinSize{88, 88};            // reference-resolution pixels
    engine::Vector2 holderPosition{540, 1000};   // where earned coins pop up, screen pixels
    int32_t poolSize = 10;                       // earning coins made ahead, per currency
    bool operator==(const CoinContent&) const = default;
};

struct CurrencyContent {
    std::vector<Currency> currencies;
    CoinContent coins;
    bool operator==(const CurrencyContent&) const = default;
};

// Throws ContentError naming the field on any fault: missing, wrong type, out of range (curves
// included), a cap below the start amount, a repeated id, no currency of the id the game pays in (kGameCurrency).
CurrencyContent ParseCurrencyContent(const ContentReader& section);

}  // namespace game
