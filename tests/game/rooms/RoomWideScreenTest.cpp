// On a screen wider than tall the room grows to fill the safe area beside a column with its counter,
// title, bar and Next button, and the room tutorial's pointer still shows that button.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "game/rooms/PurchaseButton.h"
#include "game/rooms/RoomManager.h"
#include "game/rooms/RoomTutorialManager.h"
#include "support/GameHarness.h"

namespace {

// A rectangle in screen pixels with y pointing up, so min is the lower left corner.
struct Box {
    engine::Vector2 min, max;
    float width() const { return max.x - min.x; }
    // Half a pixel of slack on each side keeps rounding in the projection from failing an element
    // that sits exactly on the edge.
    bool Inside(const Box& o) const { return min.x >= o.min.x - 0.5f && min.y >= o.min.y - 0.5f && max.x <= o.max.x + 0.5f && max.y <= o.max.y + 0.5f; }
    // One axis without overlap is enough, and touching edges count as apart.
    bool Apart(const Box& o) const { return max.x <= o.min.x || o.max.x <= min.x || max.y <= o.min.y || o.max.y <= min.y; }
};

Box OnScreen(engine::Engine& engine, const std::string& sprite) {
    const auto& object = *engine.activeScene().Find(sprite);
    const auto& renderer = *object.GetComponent<engine::SpriteRenderer>();
    const auto* camera = engine::Camera::main(engine);
    const engine::Vector3 at = object.transform().position();
    // Takes the sprite's size as world units; the object's own scale does not enter.
    const engine::Vector3 half{renderer.size.x / 2, renderer.size.y / 2, 0};
    return {camera->WorldToScreenPoint(at - half).xy(), camera->WorldToScreenPoint(at + half).xy()};
}

// A UI element's box; a text's is what its letters cover (its rect is much wider), at about 0.62
// of their height apart.
Box OfUi(engine::Engine& engine, const std::string& name) {
    const engine::GameObject& object = *engine.Find(name);
    const auto* rect = object.GetComponent<engine::UIRect>();
    const Box box{rect->screenMin(), rect->screenMax()};
    const auto* text = object.GetComponent<engine::TextLabel>();
    if (!text) return box;
    // Assumes the text is centred in its rect. Six letters at font size 50 then reach 6 * 0.62 *
    // 50 / 2 = 93 pixels to each side and 35 up and down.
    const engine::Vector2 middle = (box.min + box.max) * 0.5f;
    const engine::Vector2 half{static_cast<float>(text->text.size()) * 0.62f * text->fontSize / 2, text->fontSize * 0.7f};
    return {middle - half, middle + half};
}

TEST(RoomOnAWideScreen, TheRoomFillsTheSafeAreaBesideItsColumn) {
    struct Case {
        const char* name;
        float aspect;
        float left, top, right, bottom;  // unsafe insets, screen pixels
        float share;                     // of the safe width the room takes at least
    };
    const Case cases[] = {{"1024x768", 1024.0f / 768, 0, 0, 0, 0, 0.6f}, {"960x540 with a notch", 960.0f / 540, 120, 0, 60, 40, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::GameHarness h(testing_support::ShippedContent(), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}});
        // The shape is set before Boot, so the game starts on this screen, and before the insets,
        // because the assignment replaces the whole screen info and would wipe them.
        h.engine->screen() = engine::ScreenInfo::Fitted(c.aspect);
        h.engine->screen().SetSafeInsets(c.left, c.top, c.right, c.bottom);
        h.Boot();
        h.FramesUntilLoaded();
        h.levels().LoadSpceficLevel(h.assets->content().scenes.firstRoomIndex);
        h.FramesUntilLoaded();
        const engine::ScreenInfo& s = h.engine->screen();
        const Box safe{{s.safeX, s.safeY}, {s.safeX + s.safeWidth, s.safeY + s.safeHeight}};

        // The room is drawn as two sprites: the wall gives its sides and top, the floor its lower
        // edge.
        Box room = OnScreen(*h.engine, "Wall");
        room.min.y = OnScreen(*h.engine, "Floor").min.y;
        EXPECT_TRUE(room.Inside(safe)) << room.min.x << "," << room.min.y << " " << room.max.x << "," << room.max.y;
        EXPECT_GE(room.width(), c.share * s.safeWidth);
        for (const char* ui : {"RoomCounter", "RoomTitle", "RoomBarBack", "NextButton", "Gear"}) {
            const Box box = OfUi(*h.engine, ui);
            EXPECT_TRUE(box.Inside(safe)) << ui;
            // The gear has to stay in the safe area but may lie over the room, unlike the parts of
            // the column.
            if (std::string(ui) != "Gear") {
                EXPECT_TRUE(box.Apart(room)) << ui << " over the room";
            }
        }
        for (const auto& button : game::RoomManager::instance->purchaseButtons) {
            const engine::Vector2 at = engine::Camera::main(*h.engine)->WorldToScreenPoint(button->transform().position()).xy();
            // A box without size stands for the tag's middle, so this checks where the tag is
            // placed, not its full width.
            EXPECT_TRUE((Box{at, at}).Inside(room)) << button->gameObject().name();
        }
        // The tutorial's last spot is the Next button's, wherever the button stands.
        auto& tutorial = *game::RoomTutorialManager::instance;
        // The spot lies in the world and the button on the screen, so the spot is projected before
        // the two are compared.
        const engine::Vector2 spot =
            engine::Camera::main(*h.engine)->WorldToScreenPoint(tutorial.pointerTransforms.back()->transform().position()).xy();
        const Box next = OfUi(*h.engine, "NextButton");
        EXPECT_NEAR(spot.x, (next.min.x + next.max.x) / 2, 1.0f);
        // The height may differ by a fifth of the button's own, so the limit grows and shrinks
        // with the button.
        EXPECT_NEAR(spot.y, next.min.y, 0.2f * (next.max.y - next.min.y)) << "the fingertip at the button's foot";
    }
}

}  // namespace
