// One currency of the manager's list, as authored: the currency itself, its bar and its coin
// objects. The wallet reads only the currency; the coin flights use the rest.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"
#include "game/common/Currency.h"
#include "game/currency/CurrencyBar.h"

namespace game {

struct CurrencyItem {
    CurrencyRef currency;
    engine::Ref<CurrencyBar> currencyBar;
    engine::ObjectTemplate currencyTemplate;  // one coin, a UI object
    engine::Ref<engine::GameObject> poolHolder;  // parent of every coin made for this currency
    std::vector<engine::Ref<engine::GameObject>> currencyPool;  // earning coins; free while inactive
    engine::Color additionColor;
    engine::Color defaultColor;
};

}  // namespace game
