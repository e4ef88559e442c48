// The on-screen balance of one currency: the icon that earned coins fly to and spent coins leave
// from, and the text that shows the balance as a plain integer. Data only; the manager animates it.
#pragma once

#include "engine/core/Component.h"
#include "engine/base/Ref.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UIRect.h"

namespace game {

class CurrencyBar : public engine::Component {
public:
    engine::Ref<engine::UIRect> currencyIcon;
    engine::Ref<engine::TextLabel> currencyText;
};

}  // namespace game
