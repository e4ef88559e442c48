/*
 * Derives the paid share from the price still due and sizes the row's bar to match.
 */
#include "game/rooms/PartTag.h"

#include <algorithm>

namespace game {

void PartTag::ShowRemaining(int32_t remaining, int32_t price) {
    // A price of 0 or less gives 0, so the division below is not reached.
    const int32_t paid = std::clamp(price - remaining, 0, std::max(price, 0));
    if (paidRow) paidRow->SetActive(paid > 0);
    if (paid <= 0) return;
    if (paidText) paidText->SetText(PaidLine(paid, price));
    if (paidFill) {
        const float share = static_cast<float>(paid) / static_cast<float>(price);
        paidFill->size.x = barWidth * share;
        const engine::Vector3 at = paidFill->transform().localPosition();
        // Holds the left end still: width 1, half paid, puts the centre at -0.25.
        paidFill->transform().SetLocalPosition({-barWidth * (1 - share) / 2, at.y, at.z});
    }
}

}  // namespace game
