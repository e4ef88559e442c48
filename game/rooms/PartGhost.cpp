#include "game/rooms/PartGhost.h"

#include <algorithm>

namespace game {

void PartGhost::Follow() {
    // A part restored at full scale, or one whose pop-in has nearly covered it, needs no ghost (a
    // pop-in keeps the scale of its last frame, which need not be exactly 1).
    const float grown = part ? std::clamp(part->transform().localScale().x, 0.0f, 1.0f) : 1.0f;
    if (grown >= kGoneAt) {
        gameObject().SetActive(false);
        return;
    }
    if (look) look->color.a = kAlpha * (1 - grown);
}

}  // namespace game
