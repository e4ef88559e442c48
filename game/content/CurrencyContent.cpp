/*
 * Turns the currency section of the tuning JSON into a CurrencyContent, checking each value as it
 * is read. ParseCurrencyContent reads the currency list first, then the coin animation settings,
 * and the small Read helpers fix the ranges that several fields share. The code keeps no state
 * between calls. A failed check throws at the field at fault, so the first fault ends the parse
 * and no partly filled content is returned.
 */
#include "game/content/CurrencyContent.h"

#include <limits>
#include <string>

#include "game/content/ContentReader.h"
#include "game/common/CurrencyId.h"

namespace game {
namespace {

constexpr int32_t kMaxAmount = std::numeric_limits<int32_t>::max();
constexpr float kMaxSeconds = 60;

engine::Vector2 ReadVector2(const ContentReader& r, float min, float max) { return r.Vector2(min, max); }

engine::Vector3 ReadVector3(const ContentReader& r, float min, float max) { return r.Vector3(min, max); }

engine::Color ReadColor(const ContentReader& r) { return r.Colour(); }

float ReadSeconds(const ContentReader& r) { return r.Float(0, kMaxSeconds); }

// Both the name lookup and the list of valid names in the error message come from this table, so a
// new motion type needs a row here, plus a case in the switch of ReadEasing if it has parameters.
struct MotionName {
    const char* name;
    engine::MotionType type;
};
constexpr MotionName kMotionTypes[] = {
    {"Custom", engine::MotionType::Custom},
    {"Linear", engine::MotionType::Linear},
    {"EaseIn", engine::MotionType::EaseIn},
    {"EaseOut", engine::MotionType::EaseOut},
    {"EaseInOut", engine::MotionType::EaseInOut},
    {"EaseInElastic", engine::MotionType::EaseInElastic},
    {"EaseOutElastic", engine::MotionType::EaseOutElastic},
    {"EaseInOutElastic", engine::MotionType::EaseInOutElastic},
    {"EaseInBounce", engine::MotionType::EaseInBounce},
    {"EaseOutBounce", engine::MotionType::EaseOutBounce},
    {"EaseInOutBounce", engine::MotionType::EaseInOutBounce},
};

// {"motionType": "EaseOut", "easingPower": 3}: the parameter fields set the group of the chosen
// motion type ("easingPower" for the power eases, "elasticityPower" for the elastic ones, "curve"
// for Custom); every other group keeps its defaults.
EasingType ReadEasing(const ContentReader& r) {
    EasingType easing;
    // Kept as a reader of its own, so that an unknown name is reported at motionType and not at
    // the whole easing object.
    auto typeField = r.Field("motionType");
    const std::string name = typeField.String();
    bool known = false;
    for (const auto& m : kMotionTypes)
        if (name == m.name) {
            easing.MotionType = m.type;
            known = true;
        }
    if (!known) {
        std::string names;
        for (const auto& m : kMotionTypes) names += std::string(names.empty() ? "" : ", ") + m.name;
        typeField.Fail(ContentReader::Quote(name) + " is no motion type (one of " + names + ")");
    }
    auto& p = easing.easingEquationsParameters;
    // Parameters are optional: without the key, the group keeps the default that EasingType gave
    // it.
    auto power = [&](engine::EaseInOutParameters& group) {
        if (r.Has("easingPower")) group.EasingPower = r.Field("easingPower").Int(1, 20);
    };
    auto elasticity = [&](engine::EaseInOutElasticParameters& group) {
        // The wobble period is 1 - elasticityPower and must stay above zero.
        if (r.Has("elasticityPower")) group.ElasticityPower = r.Field("elasticityPower").Float(0, 0.95f);
    };
    switch (easing.MotionType) {
        case engine::MotionType::Custom:
            if (r.Has("curve")) p.Custom.Curve = r.Field("curve").Curve(kShare);
            break;
        case engine::MotionType::EaseIn: power(p.EaseIn); break;
        case engine::MotionType::EaseOut: power(p.EaseOut); break;
        case engine::MotionType::EaseInOut: power(p.EaseInOut); break;
        case engine::MotionType::EaseInElastic: elasticity(p.EaseInElastic); break;
        case engine::MotionType::EaseOutElastic: elasticity(p.EaseOutElastic); break;
        case engine::MotionType::EaseInOutElastic: elasticity(p.EaseInOutElastic); break;
        // Linear and the bounce eases end here, since no parameters are read for them.
        default: break;
    }
    return easing;
}

std::vector<Currency> ReadCurrencies(const ContentReader& list) {
    std::vector<Currency> currencies;
    const std::size_t count = list.Size();
    for (std::size_t i = 0; i < count; ++i) {
        auto r = list.At(i);
        Currency c;
        auto id = r.Field("id");
        c.id = id.String();
        if (c.id.empty()) id.Fail("must not be empty");
        // Every earlier pass either added one currency or threw, so currencies[j] came from list
        // entry j, and list.At(j) gives the path of the first use of the id.
        for (std::size_t j = 0; j < currencies.size(); ++j)
            if (currencies[j].id == c.id)
                id.Fail(ContentReader::Quote(c.id) + " is listed twice (also " + list.At(j).path() + ")");
        c.startAmount = r.Field("startAmount").Int(0, kMaxAmount);
        c.isCapped = r.Field("isCapped").Bool();
        c.maxCap = r.Field("maxCap").Int(0, kMaxAmount);
        // The cap counts only when isCapped is set: a start of 100 with a cap of 50 fails if
        // capped but passes if not. A cap equal to the start amount is allowed. maxCap itself is
        // read either way, so uncapped currencies must list it too.
        if (c.isCapped && c.maxCap < c.startAmount)
            r.Field("maxCap").Fail("lies below startAmount (" + std::to_string(c.startAmount) + ")");
        currencies.push_back(std::move(c));
    }
    // Checked once the whole list is read, as the game's currency may stand at any place in it. An
    // empty list fails here as well.
    bool hasGameCurrency = false;
    for (const auto& c : currencies) hasGameCurrency |= c.id == kGameCurrency;
    if (!hasGameCurrency) list.Fail(std::string("lists no currency \"") + kGameCurrency + "\", which the game pays and charges in");
    return currencies;
}

CoinContent ReadCoins(const ContentReader& r) {
    CoinContent c;
    auto range = r.Field("randomDelayRange");
    c.randomDelayRange = ReadVector2(range, 0, 10);
    // x is the low end and y the high end. Equal ends pass, giving a range of a single value.
    if (c.randomDelayRange.y < c.randomDelayRange.x) range.Fail("the high end lies below the low end");
    c.maxUnitsToShow = r.Field("maxUnitsToShow").Int(0, 1000);
    c.currencyAppearDuration = ReadSeconds(r.Field("currencyAppearDuration"));
    c.currencyMovementDuration = ReadSeconds(r.Field("currencyMovementDuration"));
    c.currencyAppearMotionType = ReadEasing(r.Field("currencyAppearMotionType"));
    c.currencyMovementMotionType = ReadEasing(r.Field("currencyMovementMotionType"));
    c.targetIconScale = ReadVector3(r.Field("targetIconScale"), 0, 10);
    c.targetTextScale = ReadVector3(r.Field("targetTextScale"), 0, 10);
    c.scaleDuration = ReadSeconds(r.Field("scaleDuration"));
    c.coinTravelDuration = ReadSeconds(r.Field("coinTravelDuration"));
    c.coinTravelCurve = r.Field("coinTravelCurve").Curve(kClampedShare);
    c.scaleCurve = r.Field("scaleCurve").Curve(kClampedShare);
    c.additionColor = ReadColor(r.Field("additionColor"));
    c.defaultColor = ReadColor(r.Field("defaultColor"));
    // Not checked against the known sounds here, because those belong to the audio section;
    // GameContent::Load compares the two once both have been read.
    c.coinArriveSound = r.Field("coinArriveSound").String();
    auto sprite = r.Field("coinSprite");
    c.coinSprite = sprite.String();
    if (c.coinSprite.empty()) sprite.Fail("must not be empty");
    c.coinSize = ReadVector2(r.Field("coinSize"), 1, 1080);
    auto holder = r.Field("holderPosition");
    c.holderPosition = ReadVector2(holder, 0, 1920);
    // One range covers both coordinates, so it has to allow the 1920 of the height; x needs this
    // tighter limit. An x of 1500 passes the read above and is refused here, reported at the first
    // element of the pair.
    if (c.holderPosition.x > 1080) holder.At(0).Fail("lies off the 1080 px wide screen");
    c.poolSize = r.Field("poolSize").Int(0, 1000);
    return c;
}

}  // namespace

CurrencyContent ParseCurrencyContent(const ContentReader& section) {
    CurrencyContent content;
    content.currencies = ReadCurrencies(section.Field("currencies"));
    content.coins = ReadCoins(section.Field("coins"));
    return content;
}

}  // namespace game
