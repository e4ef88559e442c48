// Where a word level's board puts what is not a card (each word's clue) and how much of the world
// it covers, and the camera view that shows that as large as the screen allows. Pure layout from
// the content: the scene builder applies it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vector.h"
#include "game/content/BoardContent.h"
#include "game/content/WordLevel.h"

namespace game {

// A clue's drawn size, in world units: its disc as large as a card's face (tuning's card.size), so
// that its picture reads on a phone wherever the cards do.
inline constexpr float kClueSize = 1.2f;
// A word's plate reaches this far beyond its cards on every side.
inline constexpr float kPlateMargin = 0.12f;

// The badge a solved word shows over its gathered cards, spelling it whole.
engine::Vector2 SolvedBadgeSize(std::size_t letters);

struct WorldBox {
    engine::Vector2 min, max;
    engine::Vector2 center() const { return (min + max) * 0.5f; }
    engine::Vector2 size() const { return max - min; }
};

// Where word `word`'s clue sits: one step before a row's first card, one step above a column's,
// the step long enough for the clue to clear that card's middle (its rim may pass under the card's
// edge, as cards overlap each other). When that spot is on a card slot of the level (or the clue
// would touch one), it tries the other side (above a row's first card, before a column's), then
// the step after the last card, then the far side of the first (below a row, after a column); if
// all are taken it keeps the first.
engine::Vector2 ClueSpot(const WordLevel& level, std::size_t word, const BoardContent& content);

// Where word `word`'s solved badge sits: over its gathered cards, slid along x (by no more than it
// must) so that it stays within the board's cards, plates and clues when it is wider than a
// column near the board's edge.
engine::Vector2 SolvedBadgeSpot(const WordLevel& level, std::size_t word, const BoardContent& content);

// Everything the board draws at rest: the cards, their plates, the clues of the words that have
// one and the badges of solved words.
WorldBox BoardBounds(const WordLevel& level, const BoardContent& content);

// The solved word's wave pulses each card between these absolute scales, whatever its resting one.
inline constexpr float kWaveScaleFrom = 0.7f, kWaveScaleTo = 0.8f;
// The largest uniform scale a card reaches: the selection pulse and the hint's pop-up head for
// `pulse.targetScale` along its curve from the resting scale, the wave goes from kWaveScaleFrom
// towards kWaveScaleTo along its own; curves that overshoot count.
float LargestCardScale(float restScale, const CardPulseContent& pulse, const CollectionMotionContent& motion);
// BoardBounds with every card face at `largestScale` as well, at its slot and, for every card but
// a word's first, stepped aside behind a picked card, so that a picked, pulsing or stepped card
// stays inside whatever holds the board.
WorldBox BoardReach(const WordLevel& level, const BoardContent& content, float largestScale);

// A camera view: where it looks and half the height of the 1080 x 1920 reference frame it shows.
struct BoardView {
    engine::Vector2 center;
    float orthographicSize;
    float pixelsPerUnit() const { return 1920.0f / (2 * orthographicSize); }
};
// The view that shows `box` as large as fits inside `area` (reference pixels, origin bottom left),
// centred in it, with no more than `maxPixelsPerUnit` reference pixels to a world unit.
BoardView FitBoardView(const WorldBox& box, const WorldBox& area, float maxPixelsPerUnit = 1e9f);

// The world point a view shows at reference pixel `screen`.
engine::Vector2 ScreenToView(const BoardView& view, engine::Vector2 screen);

}  // namespace game
