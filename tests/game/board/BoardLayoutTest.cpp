#include "game/board/BoardLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/scenes/WordLevelScene.h"
#include "support/BoardTestHelpers.h"

using engine::Vector2;
using game::WordLevel;
using game::WordSlot;
using testing_support::ShippedContent;

namespace {

// The phones the sizes are meant for, each showing the reference frame's 1080 pixels across its
// width (a taller screen shows more world above and below), so a reference pixel spans the width
// in millimetres over 1080.
struct Phone {
    const char* name;
    float aspect;       // width over height
    double mmPerPixel;  // per reference pixel
};
// 6.1" at 1080 x 2340: one reference pixel is one of the phone's, and the diagonal of 2577 of them
// is 154.9 mm.
const Phone kSmallPhone{"6.1\" 1080 x 2340", 1080.0f / 2340.0f, 6.1 * 25.4 / std::hypot(1080.0, 2340.0)};
// 6.5" at 360 x 800 css pixels (device pixel ratio 3): its 360 css pixels hold 1080 reference pixels.
const Phone kNarrowPhone{"6.5\" 360 x 800 css px", 360.0f / 800.0f, 6.5 * 25.4 / std::hypot(360.0, 800.0) / (1080.0 / 360.0)};
// The size the game keeps cards and clues at, or above, on those phones: what the widest shipped
// board leaves them on the 6.1" one, its view holding room for a picked card's neighbours to step
// aside (8.78 mm); every other board gets more.
constexpr double kReadableMm = 8.75;

Vector2 OnScreen(const game::BoardView& view, Vector2 world) {
    return (world - view.center) * view.pixelsPerUnit() + Vector2{540, 960};
}

// A card's face grows no larger than a quarter of a phone's width.
constexpr float kLargestCard = 1080.0f / 4;

// Screens of phones and tablets, upright and on their side, bare and with a notch and a home bar.
std::vector<engine::ScreenInfo> Screens() {
    std::vector<engine::ScreenInfo> screens;
    for (float aspect : {360.0f / 640, 360.0f / 800, 390.0f / 844, 768.0f / 1024, 1024.0f / 768, kSmallPhone.aspect}) {
        engine::ScreenInfo screen = engine::ScreenInfo::Fitted(aspect);
        screens.push_back(screen);
        const float inset = std::min(screen.width, screen.height) / 390;  // a css pixel of a phone
        screen.SetSafeInsets(0, 44 * inset, 0, 24 * inset);
        screens.push_back(screen);
    }
    return screens;
}

bool TouchesACard(const WordLevel& level, Vector2 at, const game::BoardContent& board) {
    const Vector2 reach = board.card.size * (board.card.restScale / 2) + Vector2{game::kClueSize / 2, game::kClueSize / 2};
    for (const WordSlot& slot : level.words)
        for (const Vector2& card : game::CardSlots(slot, board))
            if (std::fabs(card.x - at.x) < reach.x && std::fabs(card.y - at.y) < reach.y) return true;
    return false;
}

TEST(BoardLayout, AClueSitsBeforeARowAndAboveAColumnUnlessACardIsThere) {
    const game::BoardContent& board = ShippedContent().board;  // one step 1.0 across, 0.9 down
    // As large as a card, the clue keeps clear of the cards' middles (0.84 across): 1.04 from one.
    EXPECT_GE(game::kClueSize, board.card.size.x);
    struct Case {
        const char* what;
        WordLevel level;
        Vector2 expected;
    };
    const Case cases[] = {
        {"a row: before its first card", WordLevel{{{"CAT", false, {0, 0}, "c"}}}, {-2.04f, 0}},
        {"a column: above its first card", WordLevel{{{"DOG", true, {0, 0}, "d"}}}, {0, 1.94f}},
        {"a row whose spot before it is a column's card: above it",
         WordLevel{{{"CAT", false, {0, 0}, "c"}, {"DOG", true, {-2.5f, 0}, "d"}}}, {-1, 1.04f}},
        {"a row boxed in before and above: after its last card",
         WordLevel{{{"CAT", false, {0, 0}, "c"}, {"DOG", true, {-2.5f, 0}, "d"}, {"EMU", false, {-1, 1.8f}, "e"}}}, {2.04f, 0}},
        {"a column under a row, its neighbour's card before it: under its last card",
         WordLevel{{{"DOG", true, {0, 0}, "d"}, {"CAT", false, {0, 1.8f}, "c"}}}, {0, -1.94f}},
    };
    for (const Case& c : cases) {
        const Vector2 at = game::ClueSpot(c.level, 0, board);
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.what;
    }
}

// Every shipped level, shown as the word level's camera shows it: each clue on no card, the whole
// board (cards, plates, clues, solved badges) inside the room between the bubbles and the play
// control and as large as that room allows, and cards and clues at least 8.75 mm on both phones.
TEST(BoardLayout, ShippedLevelsUseTheScreenAndKeepCluesOffTheCards) {
    const auto content = ShippedContent();
    const game::BoardContent& board = content.board;
    const float card = board.card.size.x;  // the face as drawn at its resting scale
    const float largest = game::LargestCardScale(board.card.restScale, board.card, board.collection);
    struct Smallest {
        double card = 1e9, clue = 1e9;
    };
    Smallest smallest[2];
    for (std::size_t l = 0; l < content.levels.levels.size(); ++l) {
        const WordLevel& level = content.levels.levels[l];
        SCOPED_TRACE("level " + std::to_string(l));
        bool clues = false;
        for (std::size_t w = 0; w < level.words.size(); ++w) {
            if (level.words[w].clue.empty()) continue;
            clues = true;
            EXPECT_FALSE(TouchesACard(level, game::ClueSpot(level, w, board), board)) << level.words[w].word;
        }
        // The board with every card at its largest, on every screen from a small phone to a
        // landscape tablet, bare and with a notch and a home bar.
        const game::WorldBox box = game::BoardReach(level, board, largest);
        const engine::ScreenInfo phone = engine::ScreenInfo::Fitted(kSmallPhone.aspect);
        for (const engine::ScreenInfo& screen : Screens()) {
            const game::BoardView view = game::WordLevelView(content, level, screen);
            const game::WorldBox area = game::WordLevelBoardArea(content, level, screen);
            const Vector2 low = OnScreen(view, box.min), high = OnScreen(view, box.max);
            EXPECT_GE(low.x, area.min.x - 0.01f);
            EXPECT_LE(high.x, area.max.x + 0.01f);
            EXPECT_GE(low.y, area.min.y - 0.01f);
            EXPECT_LE(high.y, area.max.y + 0.01f);
            // The room itself is inside the screen's safe area, in the frame's pixels.
            const Vector2 frame{(screen.width - 1080) / 2, (screen.height - 1920) / 2};
            EXPECT_GE(area.min.x + frame.x, screen.safeX);
            EXPECT_LE(area.max.x + frame.x, screen.safeX + screen.safeWidth);
            EXPECT_GE(area.min.y + frame.y, screen.safeY);
            EXPECT_LE(area.max.y + frame.y, screen.safeY + screen.safeHeight);
            const bool fillsWidth = std::fabs((high.x - low.x) - area.size().x) < 0.5f;
            const bool fillsHeight = std::fabs((high.y - low.y) - area.size().y) < 0.5f;
            const float cardPixels = card * view.pixelsPerUnit();
            EXPECT_LE(cardPixels, kLargestCard + 0.01f) << "cards larger than a phone shows";
            EXPECT_TRUE(fillsWidth || fillsHeight || cardPixels > kLargestCard - 0.01f) << "the board could be larger";
        }
        // On a phone the board also takes the height its taller screen leaves between the UI.
        const game::WorldBox reference = game::WordLevelBoardArea(content, level);
        EXPECT_LE(reference.max.y, content.levelScene.bubbleRowY - content.levelScene.bubbleSize.y / 2);
        EXPECT_GE(reference.min.y, content.board.playControl.position.y + content.board.playControl.size.y / 2);
        const game::WorldBox onPhone = game::WordLevelBoardArea(content, level, phone);
        EXPECT_LT(onPhone.min.y, reference.min.y);
        EXPECT_GT(onPhone.max.y, reference.max.y);
        for (int p = 0; p < 2; ++p) {
            const Phone& on = p == 0 ? kSmallPhone : kNarrowPhone;
            const double mmPerUnit = game::WordLevelView(content, level, engine::ScreenInfo::Fitted(on.aspect)).pixelsPerUnit() * on.mmPerPixel;
            const double cardMm = card * mmPerUnit, clueMm = game::kClueSize * mmPerUnit;
            EXPECT_GE(cardMm, kReadableMm) << "cards on the " << on.name << " phone";
            smallest[p].card = std::min(smallest[p].card, cardMm);
            if (!clues) continue;
            EXPECT_GE(clueMm, kReadableMm) << "clues on the " << on.name << " phone";
            smallest[p].clue = std::min(smallest[p].clue, clueMm);
        }
    }
    for (int p = 0; p < 2; ++p)
        std::printf("the smallest on a %s phone: cards %.2f mm, clues %.2f mm\n", (p == 0 ? kSmallPhone : kNarrowPhone).name,
                    smallest[p].card, smallest[p].clue);
}

// The largest scale a card reaches: the pulse's peak, the wave's, or a curve's overshoot.
TEST(BoardLayout, ACardsLargestScaleIsThePeakOfItsPulseOrOfTheWave) {
    const game::BoardContent& shipped = ShippedContent().board;
    EXPECT_NEAR(game::LargestCardScale(0.7f, shipped.card, shipped.collection), game::kWaveScaleTo, 1e-4f) << "the shipped wave";
    using engine::AnimationCurve;
    const AnimationCurve bump{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
    const AnimationCurve overshoot{{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 0, 0, 0}};
    const AnimationCurve flat{{0, 0, 0, 0}, {1, 0, 0, 0}};
    struct Case {
        const char* what;
        float target;
        AnimationCurve pulse, wave;
        float expected;
    };
    const Case cases[] = {
        {"a pulse above the wave", 1.0f, bump, flat, 1.0f},
        {"a pulse that overshoots its target", 0.9f, overshoot, flat, 0.7f + 0.2f * 1.5f},
        {"a wave that overshoots", 0.75f, bump, overshoot, game::kWaveScaleFrom + (game::kWaveScaleTo - game::kWaveScaleFrom) * 1.5f},
        {"a pulse that shrinks and no wave", 0.5f, bump, flat, 0.7f},
    };
    for (const Case& c : cases) {
        game::CardPulseContent pulse;
        pulse.targetScale = c.target;
        pulse.scalingCurve = c.pulse;
        game::CollectionMotionContent motion;
        motion.waveScalingCurve = c.wave;
        EXPECT_NEAR(game::LargestCardScale(0.7f, pulse, motion), c.expected, 1e-3f) << c.what;
    }
}

// A pulse that carries a card past its plate: the level's view keeps the card, at its peak, inside
// the board's room on a small phone, and so on screen.
TEST(BoardLayout, APickedCardAtItsPeakStaysInsideTheBoardsRoom) {
    auto content = ShippedContent();
    content.board.card.targetScale = 1.0f;  // 1.43 times the resting size: well past the plate's margin
    const WordLevel level{{{"BOOK", false, {0, 0}, ""}}};
    const engine::ScreenInfo phone = engine::ScreenInfo::Fitted(360.0f / 640);
    const game::BoardView view = game::WordLevelView(content, level, phone);
    const game::WorldBox area = game::WordLevelBoardArea(content, level, phone);
    const float half = content.board.card.size.x / 2 * (1.0f / content.board.card.restScale);
    const std::vector<Vector2> cards = game::CardSlots(level.words[0], content.board);
    EXPECT_GE(OnScreen(view, cards.front() - Vector2{half, half}).x, area.min.x - 0.01f);
    EXPECT_LE(OnScreen(view, cards.back() + Vector2{half, half}).x, area.max.x + 0.01f);
    EXPECT_GE(area.min.x, 0);
    EXPECT_LE(area.max.x, 1080);
}

}  // namespace
