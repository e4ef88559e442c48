// The screen canvases on screens of other shapes: which edge each element keeps to, the safe area,
// growth of frame-sized elements, and a resize that moves by the difference only.
#include "engine/ui/ScreenLayout.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/ui/UIRect.h"
#include "support/BootedEngineTest.h"

namespace engine {
namespace {

using ScreenLayoutTest = testing_support::BootedEngineTest;

TEST_F(ScreenLayoutTest, ElementsKeepToTheirEdgeOfATallerOrWiderScreen) {
    GameObject& canvas = Object();
    canvas.AddComponent<Canvas>();
    struct Element {
        const char* what;
        Vector2 at;
        std::optional<Vector2> anchor;
        Vector2 onTall, onWide;  // where it stands on 1080 x 2400 (notch of 100 at the top), on 1440 x 1920
    };
    const Element elements[] = {
        {"a header, by the thirds", {540, 1830}, {}, {540, 1830 + 480 - 100}, {720, 1830}},
        {"a bottom-right button", {960, 150}, {}, {960, 150}, {1320, 150}},
        {"a bar at the left in the middle", {200, 1000}, {}, {200, 1240}, {200, 1000}},
        {"a low button pinned to the centre", {540, 340}, Vector2{0.5f, 0.5f}, {540, 580}, {720, 340}},
    };
    std::vector<GameObject*> objects;
    for (const Element& e : elements) {
        GameObject& o = Object(&canvas);
        o.transform().SetPosition({e.at.x, e.at.y, 0});
        o.AddComponent<UIRect>().anchor = e.anchor;
        objects.push_back(&o);
    }
    GameObject& child = Object(objects[0]);  // moves with its element, not on its own
    child.transform().SetPosition({900, 1830, 0});
    child.AddComponent<UIRect>();

    engine.screen() = ScreenInfo::Fitted(9.0f / 20);
    engine.screen().SetSafeInsets(0, 100, 0, 0);
    LayOutScreenCanvases(engine);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(elements[i].what);
        EXPECT_EQ(objects[i]->transform().position().xy(), elements[i].onTall);
    }
    EXPECT_EQ(child.transform().position().xy(), Vector2(900, 1830 + 380));

    // The window turns into a tablet's shape: each moves by the difference, as if laid out afresh.
    engine.screen() = ScreenInfo::Fitted(3.0f / 4);
    LayOutScreenCanvases(engine);
    LayOutScreenCanvases(engine);  // a steady frame changes nothing
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(elements[i].what);
        EXPECT_EQ(objects[i]->transform().position().xy(), elements[i].onWide);
    }
    engine.screen() = ScreenInfo{};
    LayOutScreenCanvases(engine);
    for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(objects[i]->transform().position().xy(), elements[i].at);
}

TEST_F(ScreenLayoutTest, FrameSizedElementsCoverTheScreenAndShrinkBackWithIt) {
    GameObject& canvas = Object();
    canvas.AddComponent<Canvas>();
    GameObject& panel = Object(&canvas);
    panel.transform().SetPosition({540, 960, 0});
    UIRect& panelRect = panel.AddComponent<UIRect>();
    panelRect.size = {1080, 1920};
    GameObject& shade = Object(&panel);
    shade.transform().SetPosition({540, 960, 0});
    UIRect& shadeRect = shade.AddComponent<UIRect>();
    shadeRect.size = {1080, 1920};
    GameObject& card = Object(&panel);
    UIRect& cardRect = card.AddComponent<UIRect>();
    cardRect.size = {820, 980};

    engine.screen() = ScreenInfo::Fitted(9.0f / 20);
    engine.screen().SetSafeInsets(0, 100, 0, 50);  // the safe area does not cut the shade
    LayOutScreenCanvases(engine);
    EXPECT_EQ(shadeRect.screenMin(), Vector2(0, 0));
    EXPECT_EQ(shadeRect.screenMax(), Vector2(1080, 2400));
    EXPECT_EQ(cardRect.size, Vector2(820, 980));
    engine.screen() = ScreenInfo{};
    LayOutScreenCanvases(engine);
    EXPECT_EQ(shadeRect.size, Vector2(1080, 1920));
    EXPECT_EQ(panelRect.size, Vector2(1080, 1920));
}

}  // namespace
}  // namespace engine
