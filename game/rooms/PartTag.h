// The paid share on the tag of a part paid in instalments: "3 of 9" over a bar filled that far,
// under the price still to pay. It follows the price label as each coin arrives and is hidden
// while nothing has been paid.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/content/Strings.h"

namespace game {

class PartTag : public engine::Component {
public:
    engine::Ref<engine::GameObject> paidRow;
    engine::Ref<engine::WorldText> paidText;
    engine::Ref<engine::SpriteRenderer> paidFill;  // grows from the bar's left end
    float barWidth = 1;                             // the full bar, in the row's units
    std::string paidLine = "{0} of {1}";            // the paid share's words, in the player's language

    void ShowRemaining(int32_t remaining, int32_t price);

    std::string PaidLine(int32_t paid, int32_t price) const { return FillSlots(paidLine, {std::to_string(paid), std::to_string(price)}); }
};

}  // namespace game
