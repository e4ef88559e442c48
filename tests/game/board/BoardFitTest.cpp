// The real game's widest boards and its tutorial played on every screen shape from a small phone to
// a landscape tablet, bare and notched: every card at its largest (picked and pulsing, stepped aside
// behind a picked card, in a swap's flight) and the guide hands stay inside the screen's safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/autoplay/Autoplayer.h"
#include "game/board/BoardLayout.h"
#include "game/board/Card.h"
#include "game/board/Collection.h"
#include "game/board/HandPose.h"
#include "game/board/ShuffleManager.h"
#include "game/board/SwapingManager.h"
#include "game/hints/HintManager.h"
#include "game/tutorial/TutorialManager.h"
#include "support/GameHarness.h"

namespace {

using testing_support::GameHarness;
using testing_support::ShippedContent;

struct Shape {
    float width, height;  // css pixels
    bool notch;
    std::string name() const {
        return std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height)) + (notch ? " notched" : "");
    }
    // The screen as the front-end gives it: the reference frame fitted along one side; a notch and a
    // home bar of 44 and 24 css pixels of a phone, the same share of a tablet's side.
    engine::ScreenInfo Screen() const {
        engine::ScreenInfo screen = engine::ScreenInfo::Fitted(width / height);
        const float cssPixel = screen.width / width;
        const float share = std::min(width, height) / 390;
        if (notch) screen.SetSafeInsets(0, 44 * share * cssPixel, 0, 24 * share * cssPixel);
        return screen;
    }
};

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    for (auto [w, h] : {std::pair{360.0f, 640.0f}, {360, 800}, {390, 844}, {768, 1024}, {1024, 768}})
        for (bool notch : {false, true}) shapes.push_back({w, h, notch});
    return shapes;
}

// The shipped levels that reach furthest across: the widest board, and the widest for its height;
// the tallest for its width, whose columns step down; and the one with a column furthest out to
// its side, whose swaps inside the column bow sideways past it.
std::vector<std::size_t> WidestLevels() {
    const auto content = ShippedContent();
    const auto& levels = content.levels.levels;
    auto most = [&](auto measure) {
        std::size_t best = 0;
        for (std::size_t l = 0; l < levels.size(); ++l)
            if (measure(levels[l], game::BoardBounds(levels[l], content.board)) > measure(levels[best], game::BoardBounds(levels[best], content.board)))
                best = l;
        return best;
    };
    auto columnOut = [](const game::WordLevel& level, const game::WorldBox& box) {
        float out = 0;
        for (const game::WordSlot& slot : level.words)
            if (slot.vertical) out = std::max(out, std::fabs(slot.position.x - box.center().x) / box.size().x);
        return out;
    };
    std::vector<std::size_t> picked = {most([](const auto&, const game::WorldBox& b) { return b.size().x; }),
                                       most([](const auto&, const game::WorldBox& b) { return b.size().x / b.size().y; }),
                                       most([](const auto&, const game::WorldBox& b) { return b.size().y / b.size().x; }), most(columnOut)};
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    return picked;
}

class BoardFit : public testing::Test {
protected:
    void Open(const Shape& shape, engine::PrefsValues stored) {
        game = std::make_unique<GameHarness>(ShippedContent(), std::move(stored));
        game->engine->random().Seed(7);
        game->engine->screen() = shape.Screen();
        game->Boot();
        ASSERT_GE(game->FramesUntilLoaded(), 0);
    }

    // A sprite's drawn box on the screen, outside the safe area by how many pixels at most.
    float Outside(const engine::SpriteRenderer& sprite) const {
        const engine::Camera& camera = *engine::Camera::main(*game->engine);
        const engine::Vector3 scale = sprite.transform().lossyScale();
        const engine::Vector3 half{sprite.size.x * std::fabs(scale.x) / 2, sprite.size.y * std::fabs(scale.y) / 2, 0};
        const engine::Vector2 low = camera.WorldToScreenPoint(sprite.transform().position() - half).xy();
        const engine::Vector2 high = camera.WorldToScreenPoint(sprite.transform().position() + half).xy();
        const engine::ScreenInfo& s = game->engine->screen();
        return std::max({s.safeX - low.x, s.safeY - low.y, high.x - (s.safeX + s.safeWidth), high.y - (s.safeY + s.safeHeight), 0.0f});
    }

    // Every card drawn now, and the guide hand of `pointerName` when `handCounts`; the worst is kept.
    void Look(bool handCounts = false, const char* pointerName = "TutorialPointer") {
        for (const auto& object : game->engine->activeScene().objects()) {
            if (object->destroyPending() || !object->activeInHierarchy() || !object->GetComponent<game::CardBase>()) continue;
            if (const auto* face = object->GetComponent<engine::SpriteRenderer>()) worstCard = std::max(worstCard, Outside(*face));
        }
        if (!handCounts) return;
        const engine::GameObject* pointer = game->engine->Find(pointerName);
        if (!pointer) return;
        for (engine::Transform* child : pointer->transform().children())
            if (const auto* art = child->gameObject().GetComponent<engine::SpriteRenderer>(); art && child->gameObject().activeInHierarchy())
                worstHand = std::max(worstHand, Outside(*art));
    }

    void Tap(const game::Card& card) {
        const engine::Camera& camera = *engine::Camera::main(*game->engine);
        game->engine->input().QueueTap(camera.WorldToScreenPoint(card.transform().position()).xy());
    }
    // Frames, looking at every one, until nothing is picked or swapped any more.
    void UntilTheSwapLands() {
        const auto* swapper = game::SwapingManager::instance.get();
        for (int i = 0; i < 120 && swapper->firstCard; ++i) {
            game->Frames(1);
            Look();
        }
        EXPECT_FALSE(swapper->firstCard) << "the swap landed";
    }

    // Opens word level `k` (from 0) with coins enough for every hint it takes, taps play and lets
    // the deal land.
    void OpenLevel(const Shape& shape, std::size_t k) {
        const auto content = ShippedContent();
        Open(shape, {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", static_cast<int>(k) + 1},
                     {"LEVEL_INDEX", content.scenes.firstLevelIndex + static_cast<int>(k)}, {"Cash", 100}});
        game::Autoplayer player(*game->engine);
        for (int i = 0; i < 600 && !(game::ShuffleManager::instance && game::ShuffleManager::instance->GetGameState()); ++i) {
            player.Act();
            game->Frames(1);
        }
        ASSERT_TRUE(game::ShuffleManager::instance && game::ShuffleManager::instance->GetGameState());
        game->Frames(60);  // the deal lands
    }

    std::unique_ptr<GameHarness> game;
    float worstCard = 0, worstHand = 0;
};

// Each word's first card picked through a whole pulse (the cards after it stepped aside) and swapped
// with its last, then its last card swapped with the next word's last, so that flights run along
// every word and cross between every pair of
// neighbouring words.
TEST_F(BoardFit, TheWidestBoardsKeepEveryCardAtItsLargestInsideTheSafeArea) {
    const auto content = ShippedContent();
    const std::vector<std::size_t> levels = WidestLevels();
    for (const Shape& shape : Shapes()) {
        for (std::size_t k : levels) {
            SCOPED_TRACE(shape.name() + ", level " + std::to_string(k + 1));
            OpenLevel(shape, k);
            if (HasFatalFailure()) return;
            worstCard = 0;
            const auto& collections = game::ShuffleManager::instance->collections;
            const int pulseFrames = static_cast<int>(std::ceil(content.board.card.scalingDuration * 60)) + 1;
            for (std::size_t c = 0; c < collections.size(); ++c) {
                const game::Collection& word = *collections[c];
                const game::Collection& next = *collections[(c + 1) % collections.size()];
                if (word.IsCompleted() || word.cards.empty()) continue;
                Tap(*word.cards.front());
                for (int f = 0; f < pulseFrames; ++f) {
                    game->Frames(1);
                    Look();
                }
                Tap(*word.cards.back());  // the word's ends swap places
                UntilTheSwapLands();
                if (word.IsCompleted() || next.IsCompleted() || next.cards.empty() || &next == &word) continue;
                Tap(*word.cards.back());
                game->Frames(2);
                Tap(*next.cards.back());
                UntilTheSwapLands();
            }
            EXPECT_LE(worstCard, 0.01f) << "a card passes the safe area's edge by this many pixels";
        }
    }
}

// A new player who taps where the guide hand shows, through both levels: the cards and, while it
// shows a card, the hand.
TEST_F(BoardFit, TheTutorialKeepsItsCardsAndItsHandInsideTheSafeArea) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name());
        Open(shape, {});
        const game::TutorialManager* guide = game::TutorialManager::instance.get();
        ASSERT_NE(guide, nullptr);
        game::Autoplayer player(*game->engine);
        worstCard = worstHand = 0;
        const auto spots = static_cast<int32_t>(guide->pointerTransforms.size());
        engine::Vector3 last{};
        int32_t lastShown = -1;
        for (int i = 0; i < 3600 && guide->currentPointerTransform < spots; ++i) {
            player.Act();
            game->Frames(1);
            // The hand counts while it shows a card: resting on it, or on its way there from another
            // card (it glides in from its resting places beside the board).
            const engine::Vector3 at = guide->pointer->transform().position();
            const int32_t shown = guide->currentPointerTransform - 1;
            const bool resting = shown == lastShown && engine::Vector3::Distance(at, last) < 1e-5f;
            last = at;
            lastShown = shown;
            auto onCard = [&](int32_t spot) {
                return spot >= 0 && static_cast<std::size_t>(spot) < guide->spotCards.size() && guide->spotCards[spot].collection;
            };
            Look(onCard(shown) && (resting || onCard(shown - 1)));
        }
        EXPECT_EQ(guide->currentPointerTransform, spots) << "the script ran to its end";
        EXPECT_LE(worstCard, 0.01f) << "a card passes the safe area's edge by this many pixels";
        EXPECT_LE(worstHand, 0.01f) << "the hand passes the safe area's edge by this many pixels";
    }
}

// The hint's two points, hint after hint until the level is solved: the hand glides to the
// misplaced card, the player picks it, the hand glides to the card with the right letter, the
// player picks that too and the swap lands. While the hand shows either card, resting or on its
// way, its art stays inside the safe area, and at rest its drawn fingertip lies on the card. The
// levels are ones where the hand in its own pose passed the edge on these phones: 9, setting out
// from its home by the hint button for a row's card; 22 and 23, resting beside a column's card at the
// board's right; 25, turning for a column's card at the right while still at a card on the left.
TEST_F(BoardFit, TheHintsHandStaysInsideTheSafeAreaAtBothOfItsPoints) {
    const std::vector<Shape> phones = {{360, 800, false}, {360, 800, true}, {390, 844, false}, {390, 844, true}};
    const auto content = ShippedContent();
    int mirrored = 0;
    for (const Shape& shape : phones) {
        for (std::size_t k : {8, 21, 22, 24}) {
            SCOPED_TRACE(shape.name() + ", level " + std::to_string(k + 1));
            OpenLevel(shape, k);
            if (HasFatalFailure()) return;
            game::HintManager& hints = *game::HintManager::instance;
            const int glide = static_cast<int>(std::ceil(hints.pointerDuration * 60)) + 1;
            // Every frame of a glide to `card`, and its rest there.
            auto watch = [&](const game::Card& card) {
                for (int f = 0; f < glide; ++f) {
                    game->Frames(1);
                    Look(true, "HintPointer");
                }
                // The drawn fingertip, from the point the pointer shows (the card where it was when
                // the hand headed for it: a picked card's neighbours step aside after).
                const engine::Vector3 shown = hints.pointerTransform->transform().position() - game::HintManager::kPointerLead;
                const engine::Vector3 tip = hints.hand->transform().TransformPoint(engine::Vector3{hints.handTip.x, hints.handTip.y, 0}) - shown;
                const engine::Vector3 pose = hints.TipOn(card) - card.transform().position();
                EXPECT_NEAR(tip.x, pose.x, 1e-4f) << "the drawn fingertip shows the card";
                EXPECT_NEAR(tip.y, pose.y, 1e-4f) << "the drawn fingertip shows the card";
                EXPECT_LT(std::max(std::fabs(pose.x), std::fabs(pose.y)), content.board.card.size.x * content.board.card.restScale / 2);
                mirrored += hints.hand->transform().localScale().x < 0 || hints.hand->transform().localScale().y < 0 ? 1 : 0;
            };
            worstHand = 0;
            for (int asked = 0; asked < 40 && !std::all_of(hints.collections.begin(), hints.collections.end(),
                                                             [](const auto& c) { return c->IsCompleted(); });
                 ++asked) {
                hints.GetHint();
                ASSERT_TRUE(hints.incorrectCard && hints.correctCard) << "the hint found its cards";
                watch(*hints.incorrectCard);
                Tap(*hints.incorrectCard);  // taken in the first frame watched
                watch(*hints.correctCard);
                ASSERT_EQ(hints.hintState, game::HintState::ChoosingCorrectChar);
                Tap(*hints.correctCard);
                UntilTheSwapLands();
                game->Frames(30);  // the solved word gathers before the next hint
            }
            EXPECT_TRUE(std::all_of(hints.collections.begin(), hints.collections.end(), [](const auto& c) { return c->IsCompleted(); }))
                << "the hints solved the level";
            EXPECT_LE(worstHand, 0.01f) << "the hand passes the safe area's edge by this many pixels";
        }
    }
    EXPECT_GT(mirrored, 0) << "the levels still bring the hand to the screen's edge";
}

// A hand posed beside a card near the safe edge: it keeps its own pose while that fits, shows the
// card from the other side where its own would pass the edge and the other passes it less, and the
// art drawn mirrored (turned or upright) puts its fingertip where the mirrored pose says.
TEST(HandPose, ShowsACardFromTheOtherSideWhereItsOwnWouldPassTheSafeEdge) {
    const game::WorldBox safe{{-3, -5}, {3, 5}};
    const engine::Vector2 half{0.44f, 0.44f};
    // A column's card, the hand turned to point left from its right; a row's, hanging below it.
    const game::HandPose beside{{0.3f, 0}, {0.4f, 0}}, below{{0, -0.28f}, {0, -0.4f}};
    struct Case {
        const char* what;
        engine::Vector2 card;
        game::HandPose own;
        game::MirrorAxis axis;
        bool mirrors;
    } cases[] = {
        {"room on the right", {1, 0}, beside, game::MirrorAxis::Sideways, false},
        {"at the right edge", {2.5f, 0}, beside, game::MirrorAxis::Sideways, true},
        {"too narrow for either side", {0, 0}, {{0.3f, 0}, {2.8f, 0}}, game::MirrorAxis::Sideways, false},
        {"past the top only: no sideways help", {2.5f, 4.9f}, {{0, 0.3f}, {0, 0.4f}}, game::MirrorAxis::Sideways, false},
        {"room below", {0, 0}, below, game::MirrorAxis::Vertical, false},
        {"at the bottom edge", {0, -4.5f}, below, game::MirrorAxis::Vertical, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(game::MirrorsAt(safe, c.card, c.own, half, c.axis), c.mirrors);
    }
    const game::HandPose mirrored = game::Mirrored(beside, game::MirrorAxis::Sideways);
    EXPECT_TRUE(engine::ApproxEqual(mirrored.tip, engine::Vector2{-0.3f, 0}));
    EXPECT_TRUE(engine::ApproxEqual(mirrored.art, engine::Vector2{-0.4f, 0}));

    // The upright art's fingertip lies 0.4 above its middle; turned a quarter it points left.
    GameHarness game(ShippedContent());
    game.Boot();
    engine::Transform& art = game.engine->activeScene().CreateObject("Art").transform();
    const engine::Vector3 fingertip{0, 0.4f, 0};
    struct Drawn {
        float turn;
        game::MirrorAxis axis;
        engine::Vector3 tip;  // from the art's middle, drawn
    } drawn[] = {
        {90, game::MirrorAxis::Sideways, {0.4f, 0, 0}},   // pointing right, from a column card's left
        {0, game::MirrorAxis::Vertical, {0, -0.4f, 0}},    // pointing down, from above a row's card
    };
    for (const Drawn& d : drawn) {
        game::MirrorArt(art, d.turn, false, d.axis);
        EXPECT_TRUE(engine::ApproxEqual(art.TransformPoint(fingertip), d.axis == game::MirrorAxis::Sideways ? engine::Vector3{-0.4f, 0, 0} : fingertip));
        game::MirrorArt(art, d.turn, true, d.axis);
        EXPECT_TRUE(engine::ApproxEqual(art.TransformPoint(fingertip), d.tip)) << "turned " << d.turn;
    }
}

}  // namespace
