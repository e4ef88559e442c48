// Builds the currency UI and its manager below a parent: one balance bar per currency (coin icon
// and counter, at the top of the screen below the header), the holder that earned coins pop up
// around, the coin template with its pool made ahead, and the CurrencyManager with every field of
// the content. The manager is long-lived: give it the persistent global object as parent.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Transform.h"
#include "game/content/CurrencyContent.h"
#include "game/currency/CurrencyBar.h"
#include "game/currency/CurrencyManager.h"
#include "game/scenes/GameAssets.h"

namespace game {

struct CurrencyObjects {
    engine::Ref<CurrencyManager> manager;
    engine::Ref<engine::GameObject> canvas;      // the overlay canvas that holds the bars and coins
    std::vector<engine::Ref<CurrencyBar>> bars;  // one per currency, in the content's order
    engine::Ref<engine::GameObject> poolHolder;  // every coin lives below it
};

CurrencyObjects BuildCurrency(engine::Transform& parent, GameAssets& assets, const CurrencyContent& content);

}  // namespace game
