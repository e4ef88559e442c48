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

namespace game {

class PartTag : public engine::Component {
public:
    engine::Ref<engine::GameObject> paidRow;
    engine::Ref<engine::WorldText> paidText;
    engine::Ref<engine::SpriteRenderer> paidFill;  // grows from the bar's left end
    float barWidth = 1;                             // the full bar, in the row's units

    void ShowRemaining(int32_t remaining, int32_t price);

    static std::string PaidLine(int32_t paid, int32_t price) { return std::to_string(paid) + " of " + std::to_string(price); }
};

}  // namespace game
