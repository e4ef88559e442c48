// How a guide hand shows a card: its fingertip on a point of the card, its art on one side of it.
// Where that art would pass the screen's safe edge, the hand shows the card from the opposite side
// instead, the whole pose mirrored across the card's middle, so that near the screen's edge it
// points back in rather than hanging off. The tutorial's guide and the hint's hand both pose so.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "game/board/BoardLayout.h"

namespace game {

// The world axis a pose mirrors along: sideways (its art left or right of the card) or up and
// down (above or below it).
enum class MirrorAxis { Sideways, Vertical };

struct HandPose {
    engine::Vector2 tip;  // the fingertip, from the card's middle
    engine::Vector2 art;  // the art's middle, from the fingertip
};

// The pose mirrored across the card's middle along `axis`.
HandPose Mirrored(HandPose pose, MirrorAxis axis);

// Whether a hand showing the card at `card` takes its mirrored pose: its own pose's art (of half
// extent `half`) passes the sides of `safe` that `axis` faces, and the mirrored art passes them less.
bool MirrorsAt(const WorldBox& safe, engine::Vector2 card, HandPose own, engine::Vector2 half, MirrorAxis axis);

// Draws the art turned by `turn` degrees, as its own pose has it, or mirrored along `axis`: its local
// scale flipped on that axis, and turned the other way (a turned picture seen in a mirror).
void MirrorArt(engine::Transform& art, float turn, bool mirrored, MirrorAxis axis);

}  // namespace game
