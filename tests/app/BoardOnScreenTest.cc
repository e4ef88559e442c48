// The real game's boards on every screen shape from a small phone to a landscape tablet, with and
// without a notch: every card at the height of its pulse, every clue, the solved word as it floats
// up and every button stay inside the safe area, and the play control stays clear of the board.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/StartAt.h"
#include "app/render/ScreenFit.h"
#include "app/render/SnapshotRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/WorldText.h"
#include "engine/ui/UIRect.h"
#include "game/autoplay/Autoplayer.h"
#include "game/board/BoardLayout.h"
#include "game/board/CardBase.h"
#include "game/board/ShuffleManager.h"
#include "game/board/TextPopup.h"
#include "game/scenes/WordLevelScene.h"
#include "support/GameHarness.h"

namespace {

struct Shape {
    int width, height;
    app::SafeInsets notch;  // output pixels
    std::string name() const {
        return std::to_string(width) + "x" + std::to_string(height) + (notch.top > 0 ? " with a notch" : "");
    }
};

// The shapes a player brings, each bare and with a notch and a home bar (about 44 and 24 css px on
// a phone, the same share of a tablet's side).
std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    for (auto [w, h] : {std::pair{360, 640}, {360, 800}, {390, 844}, {768, 1024}, {1024, 768}, {540, 960}}) {
        shapes.push_back({w, h, {}});
        shapes.push_back({w, h, {0, 44.0f * std::min(w, h) / 390, 0, 24.0f * std::min(w, h) / 390}});
    }
    return shapes;
}

struct Box {
    engine::Vector2 min, max;
};

std::string Show(const Box& b) {
    return "(" + std::to_string(b.min.x) + ", " + std::to_string(b.min.y) + ") - (" + std::to_string(b.max.x) + ", " +
           std::to_string(b.max.y) + ")";
}

class BoardOnScreenTest : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        fonts = app_test::Fonts(reason);
        if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
        if (!TTF_WasInit()) {
            ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        }
        font = TTF_OpenFont(fonts->text.string().c_str(), kMeasureSize);
        ASSERT_NE(font, nullptr) << TTF_GetError();
    }
    void TearDown() override {
        if (font) {
            TTF_CloseFont(font);
        }
    }

    // The game on `shape`, with `stored` progress, loaded and past the loading screen's fade.
    void Open(const Shape& shape, engine::PrefsValues stored) {
        game = std::make_unique<testing_support::GameHarness>(testing_support::ShippedContent(), std::move(stored));
        game->engine->random().Seed(4);
        game->engine->screen() = app::FitScreen(shape.width, shape.height, shape.notch);
        game->Boot();
        game->FramesUntilLoaded();
        game->Frames(60);
    }
    // Taps play and waits for the cards to land.
    void Deal(bool tutorial) {
        ::game::Autoplayer player(*game->engine);
        // The tutorial's shuffler keeps no state: its cards being there says it has dealt.
        auto dealt = [&] {
            if (tutorial) return !Cards().empty();
            return ::game::ShuffleManager::instance && ::game::ShuffleManager::instance->GetGameState();
        };
        for (int i = 0; i < 3600 && !dealt(); ++i) {
            player.Act();
            game->Frames(1);
        }
        ASSERT_TRUE(dealt());
        game->Frames(60);
    }

    const engine::ScreenInfo& Screen() { return game->engine->screen(); }
    Box Safe() {
        const engine::ScreenInfo& s = Screen();
        return {{s.safeX, s.safeY}, {s.safeX + s.safeWidth, s.safeY + s.safeHeight}};
    }
    void ExpectInside(const Box& b, const std::string& what) {
        const Box safe = Safe();
        constexpr float kHair = 0.01f;
        EXPECT_TRUE(b.min.x >= safe.min.x - kHair && b.min.y >= safe.min.y - kHair && b.max.x <= safe.max.x + kHair &&
                    b.max.y <= safe.max.y + kHair)
            << what << " at " << Show(b) << " leaves the safe area " << Show(safe);
    }

    Box OnScreen(engine::Vector3 center, engine::Vector2 worldSize) {
        const engine::Camera& camera = *engine::Camera::main(*game->engine);
        const engine::Vector2 low = camera.WorldToScreenPoint(center - engine::Vector3{worldSize.x / 2, worldSize.y / 2, 0}).xy();
        const engine::Vector2 high = camera.WorldToScreenPoint(center + engine::Vector3{worldSize.x / 2, worldSize.y / 2, 0}).xy();
        return {low, high};
    }
    Box Drawn(const engine::SpriteRenderer& sprite) {
        const engine::Vector3 scale = sprite.transform().lossyScale();
        return OnScreen(sprite.transform().position(), {sprite.size.x * std::fabs(scale.x), sprite.size.y * std::fabs(scale.y)});
    }
    Box UiBox(const char* name) {
        const engine::GameObject* object = game->engine->Find(name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) return {};
        const auto* rect = object->GetComponent<engine::UIRect>();
        return {rect->screenMin(), rect->screenMax()};
    }

    std::vector<engine::GameObject*> ObjectsWith(auto has) {
        std::vector<engine::GameObject*> found;
        for (const auto& object : game->engine->activeScene().objects())
            if (!object->destroyPending() && object->activeInHierarchy() && has(*object)) found.push_back(object.get());
        return found;
    }
    std::vector<engine::GameObject*> Cards() {
        return ObjectsWith([](const engine::GameObject& o) { return o.GetComponent<::game::CardBase>() != nullptr; });
    }

    // The board's plates (the collections' own sprites) before the deal: the play control is clear of them.
    void ExpectPlayControlClearOfTheBoard() {
        const Box play = UiBox("PlayButton");
        for (engine::GameObject* plate : ObjectsWith([](const engine::GameObject& o) {
                 return o.name().rfind("Collection", 0) == 0 || o.name().rfind("TutorialCollection", 0) == 0;
             })) {
            const auto* sprite = plate->GetComponent<engine::SpriteRenderer>();
            if (!sprite || sprite->transform().lossyScale().x == 0) continue;
            const Box b = Drawn(*sprite);
            constexpr float kHair = 0.01f;  // the board's room ends where the play control begins
            EXPECT_TRUE(b.max.x <= play.min.x + kHair || b.min.x >= play.max.x - kHair || b.min.y >= play.max.y - kHair ||
                        b.max.y <= play.min.y + kHair)
                << plate->name() << " at " << Show(b) << " meets the play control at " << Show(play);
        }
    }

    // The header's and the balance's, the hint button's in word levels, the play control's until the deal.
    void ExpectButtonsInside(bool withPlay, bool withHint) {
        for (const char* name : {"Gear", "CashBar"}) ExpectInside(UiBox(name), name);
        // The gear keeps to the top right corner as far in as on the reference frame, the balance to the top left.
        const Box safe = Safe(), gear = UiBox("Gear"), cash = UiBox("CashBar");
        EXPECT_NEAR(safe.max.x - gear.max.x, 35, 0.5f);
        EXPECT_NEAR(safe.max.y - gear.max.y, 25, 0.5f);
        EXPECT_NEAR(cash.min.x - safe.min.x, 32, 0.5f);
        EXPECT_NEAR(safe.max.y - cash.max.y, 196, 0.5f);
        if (withHint)
            for (const char* name : {"HintButton", "HintPrice"}) ExpectInside(UiBox(name), name);
        if (withPlay) ExpectInside(UiBox("PlayButton"), "PlayButton");
    }

    // Every card pulses at once, as a picked one does; every frame of a whole cycle, each card's
    // face and every clue stay inside.
    void ExpectCardsAndCluesInside() {
        std::vector<engine::GameObject*> cards = Cards();
        ASSERT_FALSE(cards.empty());
        for (engine::GameObject* card : cards) card->GetComponent<::game::CardBase>()->PlayAnimation();
        const float rest = cards.front()->transform().lossyScale().x;
        float largest = rest;
        for (int frame = 0; frame < 48; ++frame) {
            game->Frames(1);
            for (engine::GameObject* card : cards) {
                largest = std::max(largest, card->transform().lossyScale().x);
                ExpectInside(Drawn(*card->GetComponent<engine::SpriteRenderer>()), "a pulsing card");
            }
            if (HasFailure()) return;
        }
        EXPECT_GT(largest, rest * 1.1f) << "the cards pulsed";
        for (engine::GameObject* card : cards) card->GetComponent<::game::CardBase>()->StopAnimation();
        for (engine::GameObject* clue : ObjectsWith([](const engine::GameObject& o) { return o.name() == "Clue"; }))
            ExpectInside(Drawn(*clue->GetComponent<engine::SpriteRenderer>()), "a clue");
    }

    // The popup shows `word`; all along its motion the word, measured in the game's face, stays inside.
    void ExpectPopupInside(const std::string& word) {
        auto* popup = game->engine->Find("TextPopup")->GetComponent<::game::TextPopup>();
        ASSERT_NE(popup, nullptr);
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, word.c_str(), &w, &h), 0);
        const float em = static_cast<float>(w) / kMeasureSize;
        popup->OnPopupText.Invoke(::game::BoardLetters(word));
        const engine::Camera& camera = *engine::Camera::main(*game->engine);
        for (int frame = 0; frame < static_cast<int>(popup->animationDuration * 60); ++frame) {
            game->Frames(1);
            const engine::WorldText& label = *popup->popupText;
            const float size = label.fontSize * std::fabs(label.transform().lossyScale().y) * camera.pixelsPerUnit();
            const engine::Vector2 at = camera.WorldToScreenPoint(label.transform().position()).xy();
            ExpectInside({at - engine::Vector2{em * size / 2, size / 2}, at + engine::Vector2{em * size / 2, size / 2}}, "the word " + word);
            if (HasFailure()) return;
        }
    }

    // A line of UI text as wide as it is drawn in the game's face, about its box's middle.
    Box TextBox(const char* name) {
        const engine::GameObject* object = game->engine->Find(name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) return {};
        const auto& label = *object->GetComponent<engine::TextLabel>();
        int w = 0, h = 0;
        EXPECT_EQ(TTF_SizeUTF8(font, label.text.c_str(), &w, &h), 0);
        const Box rect = UiBox(name);
        const engine::Vector2 middle = (rect.min + rect.max) * 0.5f, half{static_cast<float>(w) / kMeasureSize * label.fontSize / 2, label.fontSize / 2};
        return {middle - half, middle + half};
    }
    // What the board draws at rest: its plates and clues, and the cards once dealt.
    Box BoardBox() {
        Box box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (engine::GameObject* part : ObjectsWith([](const engine::GameObject& o) {
                 return o.name().rfind("Collection", 0) == 0 || o.name().rfind("TutorialCollection", 0) == 0 || o.name() == "Clue" ||
                        o.GetComponent<::game::CardBase>() != nullptr;
             })) {
            const auto* sprite = part->GetComponent<engine::SpriteRenderer>();
            if (!sprite || sprite->transform().lossyScale().x == 0) continue;
            const Box b = Drawn(*sprite);
            box = {{std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y)}, {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y)}};
        }
        return box;
    }

    static constexpr int kMeasureSize = 100;
    std::optional<app::FontFiles> fonts;
    TTF_Font* font = nullptr;
    std::unique_ptr<testing_support::GameHarness> game;
};

// The level the player sees as `number`, stored as a player who reached it.
engine::PrefsValues LevelSave(int number) {
    std::string error;
    app::StartAt at;
    at.level = number;
    auto save = app::StartAtSave(testing_support::ShippedContent(), at, error);
    EXPECT_TRUE(save) << error;
    return save ? *save : engine::PrefsValues{};
}

// The longest word of a level.
std::string Longest(const ::game::WordLevel& level) {
    std::string longest;
    for (const ::game::WordSlot& slot : level.words)
        if (::game::BoardLetters(slot.word).size() > ::game::BoardLetters(longest).size()) longest = slot.word;
    return longest;
}

TEST_F(BoardOnScreenTest, EveryShapeKeepsTheBoardThePopupAndTheButtonsInsideTheSafeArea) {
    const auto content = testing_support::ShippedContent();
    const auto& levels = content.levels.levels;
    // Level 40, and the boards that reach furthest across and down for their size: the widest and
    // the tallest of the pack (numbers as the player sees them: the tutorial is level 1).
    auto extreme = [&](auto measure) {
        std::size_t best = 0;
        for (std::size_t l = 0; l < levels.size(); ++l)
            if (measure(levels[l]) > measure(levels[best])) best = l;
        return static_cast<int>(best) + 2;
    };
    auto reach = [&](const ::game::WordLevel& level) { return ::game::BoardBounds(level, content.board).size(); };
    // And the board whose middle lies furthest from the world's origin, where the popup rises.
    auto offCentre = [&](const ::game::WordLevel& level) {
        const ::game::WorldBox box = ::game::BoardBounds(level, content.board);
        return std::fabs(box.center().x) / box.size().x;
    };
    const int numbers[] = {40, extreme([&](const auto& l) { return reach(l).x / reach(l).y; }),
                           extreme([&](const auto& l) { return reach(l).y / reach(l).x; }), extreme(offCentre)};
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name());
        Open(shape, {});  // a fresh player: the tutorial
        ExpectPlayControlClearOfTheBoard();
        ExpectButtonsInside(true, false);
        Deal(true);
        ExpectCardsAndCluesInside();
        ExpectPopupInside(content.tutorial.levelTwo.empty() ? content.tutorial.levelOne.front().word : content.tutorial.levelTwo.front().word);
        for (int number : numbers) {
            SCOPED_TRACE("level " + std::to_string(number));
            Open(shape, LevelSave(number));
            ExpectPlayControlClearOfTheBoard();
            ExpectButtonsInside(true, true);
            Deal(false);
            ExpectButtonsInside(false, true);
            ExpectCardsAndCluesInside();
            ExpectPopupInside(Longest(levels.at(number - 2)));
        }
    }
}

// On a screen wider than tall the title, bubbles, theme line and play control stand in a column
// beside the board, so the board takes the safe area's height: its cards grow well past the
// portrait frame's (or to their cap), and nothing the level shows overlaps anything else.
TEST_F(BoardOnScreenTest, OnALandscapeTabletTheBoardGrowsBesideTheLevelsUi) {
    const float cap = 1080.0f / 4;
    // A card's width on the reference frame's own shape.
    auto frameCard = [&](bool tutorial, int number) {
        Open({1080, 1920, {}}, tutorial ? engine::PrefsValues{} : LevelSave(number));
        Deal(tutorial);
        const Box card = Drawn(*Cards().front()->GetComponent<engine::SpriteRenderer>());
        return card.max.x - card.min.x;
    };
    const float frameCards[] = {frameCard(true, 1), frameCard(false, 40)};
    for (const Shape& shape : {Shape{1024, 768, {}}, Shape{1024, 600, {}}, Shape{1024, 768, {0, 44.0f * 768 / 390, 0, 24.0f * 768 / 390}}}) {
        SCOPED_TRACE(shape.name());
        for (int number : {1, 40}) {
            SCOPED_TRACE("level " + std::to_string(number));
            const bool tutorial = number == 1;
            Open(shape, tutorial ? engine::PrefsValues{} : LevelSave(number));
            ASSERT_TRUE(::game::IsWide(Screen()));
            std::vector<std::pair<std::string, Box>> parts = {{"the title", TextBox("LevelText")},
                                                              {tutorial ? "the caption" : "the theme", TextBox(tutorial ? "Caption" : "Theme")},
                                                              {"the play control", UiBox("PlayButton")},
                                                              {"the balance", UiBox("CashBar")},
                                                              {"the gear", UiBox("Gear")}};
            if (!tutorial) parts.push_back({"the hint button", UiBox("HintButton")});
            for (const auto& object : game->engine->activeScene().objects())
                if (object->name().rfind("BubbleSocket", 0) == 0) parts.push_back({object->name(), UiBox(object->name().c_str())});
            Deal(tutorial);
            parts.push_back({"the board", BoardBox()});
            for (const auto& [name, box] : parts) ExpectInside(box, name);
            for (std::size_t a = 0; a < parts.size(); ++a)
                for (std::size_t b = a + 1; b < parts.size(); ++b) {
                    const Box &p = parts[a].second, &q = parts[b].second;
                    EXPECT_TRUE(p.max.x <= q.min.x || q.max.x <= p.min.x || p.max.y <= q.min.y || q.max.y <= p.min.y)
                        << parts[a].first << " at " << Show(p) << " overlaps " << parts[b].first << " at " << Show(q);
                }
            // The cards against those of the reference frame, where the UI stands above and below the board.
            const std::vector<engine::GameObject*> cards = Cards();
            ASSERT_FALSE(cards.empty());
            const Box card = Drawn(*cards.front()->GetComponent<engine::SpriteRenderer>());
            const float wide = card.max.x - card.min.x;
            EXPECT_LE(wide, cap + 0.5f);
            const float inFrame = frameCards[tutorial ? 0 : 1];
            EXPECT_GE(wide, std::min(1.5f * inFrame, cap - 0.5f)) << "cards of " << inFrame << " px in the frame";
            // And a word level's board fills the safe area's height, or the room right of the
            // column (the tutorial's view holds the columns of its second level as well).
            if (tutorial) continue;
            float column = 0;
            for (const auto& [name, box] : parts)
                if (name != "the board" && box.max.x < Screen().width / 2) column = std::max(column, box.max.x);
            const Box board = BoardBox(), safe = Safe();
            EXPECT_GE(std::max((board.max.x - board.min.x) / (safe.max.x - column), (board.max.y - board.min.y) / (safe.max.y - safe.min.y)), 0.6f)
                << "the board at " << Show(board) << " fills little of the safe area " << Show(safe) << " right of " << column;
        }
    }
}

// A level of three words with its clues, at the height of a picked card's pulse, on a tall phone
// and a landscape tablet.
TEST_F(BoardOnScreenTest, ALevelWithAPickedCardOnATallPhoneAndALandscapeTablet) {
    for (const Shape& shape : {Shape{360, 800, {}}, Shape{1024, 768, {}}}) {
        SCOPED_TRACE(shape.name());
        app::SnapshotRenderer renderer(shape.width, shape.height, *fonts);
        std::string reason;
        ASSERT_TRUE(renderer.Open(reason)) << reason;
        Open(shape, LevelSave(40));
        Deal(false);
        std::vector<engine::GameObject*> cards = Cards();
        ASSERT_FALSE(cards.empty());
        // The card furthest right, picked: the pulse's height comes at half its cycle.
        engine::GameObject* picked = *std::max_element(cards.begin(), cards.end(), [](auto* a, auto* b) {
            return a->transform().position().x < b->transform().position().x;
        });
        picked->GetComponent<::game::CardBase>()->PlayAnimation();
        game->Frames(24);
        ExpectInside(Drawn(*picked->GetComponent<engine::SpriteRenderer>()), "the picked card");
        app_test::ExpectMatchesReference(renderer.Render(*game->engine), "board-level40-" + std::to_string(shape.width) + "x" + std::to_string(shape.height));
    }
}

}  // namespace
