/*
 * Chooses the side of a card on which a guide hand is drawn, and turns its art to match. The
 * choice compares how far the art overruns the safe box in its own pose and in the mirrored one;
 * drawing is a separate call that needs the same axis and the result.
 */
#include "game/board/HandPose.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

engine::Vector2 Flip(engine::Vector2 v, MirrorAxis axis) { return axis == MirrorAxis::Sideways ? engine::Vector2{-v.x, v.y} : engine::Vector2{v.x, -v.y}; }

// How far a box of half extent `half` round `middle` passes the sides of `safe` that `axis` faces.
float Past(const WorldBox& safe, engine::Vector2 middle, engine::Vector2 half, MirrorAxis axis) {
    // With a right side at 5, a middle at 4.5 and a half width of 1, the art passes by 0.5; inside
    // the box the result is 0.
    if (axis == MirrorAxis::Sideways) return std::max({0.0f, safe.min.x - (middle.x - half.x), middle.x + half.x - safe.max.x});
    return std::max({0.0f, safe.min.y - (middle.y - half.y), middle.y + half.y - safe.max.y});
}

}  // namespace

HandPose Mirrored(HandPose pose, MirrorAxis axis) { return {Flip(pose.tip, axis), Flip(pose.art, axis)}; }

bool MirrorsAt(const WorldBox& safe, engine::Vector2 card, HandPose own, engine::Vector2 half, MirrorAxis axis) {
    const float past = Past(safe, card + own.tip + own.art, half, axis);
    const HandPose other = Mirrored(own, axis);
    // The comparison is strict, so a tie keeps the hand's own pose.
    return past > 0 && Past(safe, card + other.tip + other.art, half, axis) < past;
}

void MirrorArt(engine::Transform& art, float turn, bool mirrored, MirrorAxis axis) {
    engine::Vector3 scale = art.localScale();
    // Dropping the old signs first lets repeated calls give the same result instead of flipping
    // back and forth.
    scale.x = std::fabs(scale.x);
    scale.y = std::fabs(scale.y);
    if (mirrored) (axis == MirrorAxis::Sideways ? scale.x : scale.y) *= -1;
    art.SetLocalScale(scale);
    art.SetLocalEulerAngles({0, 0, mirrored ? -turn : turn});
}

}  // namespace game
