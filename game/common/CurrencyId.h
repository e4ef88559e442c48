// The id of the currency the game pays and charges in everywhere, and the stored key of its
// balance; content/tuning.json must define a currency of this id.
#pragma once

namespace game {

inline constexpr const char* kGameCurrency = "Cash";

}  // namespace game
