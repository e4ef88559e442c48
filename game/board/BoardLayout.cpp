#include "game/board/BoardLayout.h"

#include <algorithm>
#include <cmath>

#include "game/common/StepAside.h"

namespace game {
namespace {

constexpr engine::Vector2 kReference{1080, 1920};
// What a clue keeps clear of the card middle beside it, so that rounding never puts it on it.
constexpr float kClueGap = 0.02f;

// Half the card's face as the clue placement measures it: its middle, so a clue may sit where a
// neighbouring card's edge overlaps, as cards overlap each other.
engine::Vector2 CardHalf(const BoardContent& content) { return content.card.size * (content.card.restScale / 2); }

// Whether a clue at `at` would touch a card slot of the level.
bool OnACard(const WordLevel& level, engine::Vector2 at, const BoardContent& content) {
    const engine::Vector2 reach = CardHalf(content) + engine::Vector2{kClueSize / 2, kClueSize / 2};
    for (const WordSlot& slot : level.words)
        for (const engine::Vector2& card : CardSlots(slot, content))
            if (std::fabs(card.x - at.x) < reach.x && std::fabs(card.y - at.y) < reach.y) return true;
    return false;
}

void Grow(WorldBox& box, engine::Vector2 center, engine::Vector2 half) {
    box.min = {std::min(box.min.x, center.x - half.x), std::min(box.min.y, center.y - half.y)};
    box.max = {std::max(box.max.x, center.x + half.x), std::max(box.max.y, center.y + half.y)};
}

}  // namespace

engine::Vector2 SolvedBadgeSize(std::size_t letters) {
    constexpr float kHeight = 0.74f, kPerLetter = 0.36f;
    return {kHeight * 0.8f + static_cast<float>(letters) * kPerLetter, kHeight};
}

engine::Vector2 ClueSpot(const WordLevel& level, std::size_t word, const BoardContent& content) {
    const WordSlot& slot = level.words.at(word);
    const std::vector<engine::Vector2> cards = CardSlots(slot, content);
    const engine::Vector2 first = cards.empty() ? slot.position : cards.front();
    const engine::Vector2 last = cards.empty() ? slot.position : cards.back();
    const engine::Vector2 reach = CardHalf(content) + engine::Vector2{kClueSize / 2, kClueSize / 2};
    const engine::Vector2 before{-std::max(content.collection.rowSpacing, reach.x + kClueGap), 0};
    const engine::Vector2 above{0, std::max(content.collection.columnSpacing, reach.y + kClueGap)};
    const engine::Vector2 candidates[] = {
        first + (slot.vertical ? above : before),
        first + (slot.vertical ? before : above),
        last - (slot.vertical ? above : before),
        first - (slot.vertical ? before : above),
    };
    for (const engine::Vector2& at : candidates)
        if (!OnACard(level, at, content)) return at;
    return candidates[0];
}

namespace {

// The cards with their plates and the clues.
WorldBox RestingBounds(const WordLevel& level, const BoardContent& content) {
    WorldBox box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    // The face as drawn (its size at the card's resting scale) with the plate around it.
    const engine::Vector2 card = content.card.size * 0.5f + engine::Vector2{kPlateMargin, kPlateMargin};
    for (std::size_t w = 0; w < level.words.size(); ++w) {
        const WordSlot& slot = level.words[w];
        for (const engine::Vector2& at : CardSlots(slot, content)) Grow(box, at, card);
        if (!slot.clue.empty()) Grow(box, ClueSpot(level, w, content), {kClueSize / 2, kClueSize / 2});
    }
    return box;
}

}  // namespace

engine::Vector2 SolvedBadgeSpot(const WordLevel& level, std::size_t word, const BoardContent& content) {
    const WordSlot& slot = level.words.at(word);
    const float half = SolvedBadgeSize(BoardLetters(slot.word).size()).x / 2;
    const WorldBox box = RestingBounds(level, content);
    engine::Vector2 at = slot.position;
    if (box.max.x - box.min.x >= 2 * half) at.x = std::clamp(at.x, box.min.x + half, box.max.x - half);
    return at;
}

WorldBox BoardBounds(const WordLevel& level, const BoardContent& content) {
    WorldBox box = RestingBounds(level, content);
    if (box.min.x > box.max.x) return {{-1, -1}, {1, 1}};  // nothing on the board: any view will do
    for (std::size_t w = 0; w < level.words.size(); ++w)
        Grow(box, SolvedBadgeSpot(level, w, content), SolvedBadgeSize(BoardLetters(level.words[w].word).size()) * 0.5f);
    return box;
}

float LargestCardScale(float restScale, const CardPulseContent& pulse, const CollectionMotionContent& motion) {
    // The curves are sampled finely enough for a peak between keys to count within a hair.
    constexpr int kSamples = 256;
    float largest = restScale;
    for (int i = 0; i <= kSamples; ++i) {
        const float t = static_cast<float>(i) / kSamples;
        largest = std::max({largest, restScale + (pulse.targetScale - restScale) * pulse.scalingCurve.Evaluate(t),
                            kWaveScaleFrom + (kWaveScaleTo - kWaveScaleFrom) * motion.waveScalingCurve.Evaluate(t)});
    }
    return largest;
}

WorldBox BoardReach(const WordLevel& level, const BoardContent& content, float largestScale) {
    WorldBox box = BoardBounds(level, content);
    const engine::Vector2 half = content.card.size * (0.5f * largestScale / content.card.restScale);
    for (const WordSlot& slot : level.words) {
        const std::vector<engine::Vector2> cards = CardSlots(slot, content);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            Grow(box, cards[i], half);
            // Every card but the first may stand aside behind a picked one, on the side it steps to.
            if (i > 0) Grow(box, cards[i] + StepAside(slot.vertical), half);
        }
    }
    return box;
}

BoardView FitBoardView(const WorldBox& box, const WorldBox& area, float maxPixelsPerUnit) {
    const engine::Vector2 world = box.size(), room = area.size();
    const float ppu = std::min({room.x / std::max(world.x, 1e-3f), room.y / std::max(world.y, 1e-3f), maxPixelsPerUnit});
    // The area's centre shows the box's centre.
    const engine::Vector2 offset = (area.center() - kReference * 0.5f) * (1 / ppu);
    return {box.center() - offset, kReference.y / (2 * ppu)};
}

engine::Vector2 ScreenToView(const BoardView& view, engine::Vector2 screen) {
    return view.center + (screen - kReference * 0.5f) * (1 / view.pixelsPerUnit());
}

}  // namespace game
