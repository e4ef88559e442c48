/*
 * Copies the target's whole position, z included, when both flags are set, or just x or y with
 * one; without a flag or a target nothing moves.
 */
#include "game/toolkit/Follow.h"

namespace game {

void Follow::Update() {
    if (!target || (!horizontal && !vertical)) return;
    const engine::Vector3 to = target->transform().position();
    engine::Vector3 at = transform().position();
    if (horizontal && vertical) {
        at = to;
    } else if (horizontal) {
        at.x = to.x;
    } else {
        at.y = to.y;
    }
    transform().SetPosition(at);
}

}  // namespace game
