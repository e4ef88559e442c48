/*
 * Checks which object takes a tap and which ones let it through. A typical case builds a small
 * scene of canvases, buttons, images and tiles, queues a tap at a screen point and steps one
 * frame; whatever took the tap has then written its name into a log, which is compared. Canvas
 * elements come before tiles in the world, and an image can swallow a tap without writing
 * anything. An empty log can therefore mean swallowed, dropped or nothing hit, so many scenes keep
 * a tile underneath that would show a tap let through.
 */
#include "engine/TapDispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

constexpr float kFrame = 1 / 60.f;
// The default camera (at the origin, orthographic size 5) puts the world origin here.
constexpr Vector2 kCentre{540, 960};
constexpr Vector2 kFullScreen{1080, 1920};

// Writes its name into the log when its object is tapped.
class TapLog : public Component {
public:
    // Not owned: it points at the scene's log and has to be set before a tap arrives, as OnTapped
    // dereferences it unchecked.
    std::string* log = nullptr;
    std::string name;

protected:
    void OnTapped() override { *log += name + ";"; }
};

// A camera, and helpers that add canvases, buttons, images and tiles to an empty scene. Buttons and
// tiles write their names into `log` when they take a tap.
class TapScene {
public:
    TapScene() {
        engine.RegisterScene(0, "test", [](Scene&) {});
        engine.Boot();
        camera = &Object("camera").AddComponent<Camera>();
        camera->gameObject().SetTag("MainCamera");
        // With x and y at 0 the world origin falls on kCentre; z of -10 leaves the tiles, placed
        // at z from -1 to 5, in front of the camera.
        camera->transform().SetPosition({0, 0, -10});
    }

    GameObject& Object(std::string name, GameObject* parent = nullptr) {
        return engine.activeScene().CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
    }

    GameObject& AddCanvas(int sortingOrder) {
        GameObject& o = Object("canvas");
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }

    // The position is in screen pixels and not relative to the parent, so a nested button stands
    // where asked. No Image is added, so a button that takes no taps does not block them either.
    Button& AddButton(GameObject& parent, std::string name, Vector2 at, Vector2 size = {200, 200}) {
        GameObject& o = Object(name, &parent);
        o.transform().SetPosition({at.x, at.y, 0});
        o.AddComponent<UIRect>().size = size;
        Button& button = o.AddComponent<Button>();
        button.onClick.AddListener([this, name] { log += name + ";"; });
        return button;
    }

    // Images write nothing into the log: a tap that one swallows shows as an empty string.
    Image& AddImage(GameObject& parent, std::string name, Vector2 at, Vector2 size) {
        GameObject& o = Object(std::move(name), &parent);
        o.transform().SetPosition({at.x, at.y, 0});
        o.AddComponent<UIRect>().size = size;
        return o.AddComponent<Image>();
    }

    // The position is in world units here, not pixels. The collider keeps its default size, which
    // the cases rely on to cover the tap even when a tile is moved 0.2 aside.
    GameObject& AddTile(std::string name, Vector3 at, int sortingOrder = 0) {
        GameObject& o = Object(name);
        o.transform().SetPosition(at);
        o.AddComponent<SpriteRenderer>().sortingOrder = sortingOrder;
        o.AddComponent<BoxCollider2D>();
        TapLog& tap = o.AddComponent<TapLog>();
        tap.log = &log;
        tap.name = std::move(name);
        return o;
    }

    // Clearing first makes the result cover this tap alone. Delivery happens in the stepped frame,
    // which also moves any running fade on by 1/60 s.
    std::string Tap(Vector2 at) {
        log.clear();
        engine.input().QueueTap(at);
        engine.Step(kFrame);
        return log;
    }

    Engine engine;
    Camera* camera = nullptr;
    std::string log;
};

struct TapCase {
    const char* what;
    std::function<void(TapScene&)> build;
    Vector2 at;
    std::string taken;  // names that took the tap, "" when nothing did
};

TEST(TapDispatchTest, TapGoesToTheTopmostTarget) {
    const TapCase cases[] = {
        {"a button takes the tap before the tile below it",
         [](TapScene& s) {
             s.AddTile("tile", {0, 0, 0});
             s.AddButton(s.AddCanvas(0), "button", kCentre);
         },
         kCentre, "button;"},
        {"beside the button the tile takes it",
         [](TapScene& s) {
             s.AddTile("tile", {0, 0, 0});
             // 200 wide about x 740, the button spans 640 to 840, and the tap at 540 misses it.
             s.AddButton(s.AddCanvas(0), "button", {kCentre.x + 200, kCentre.y});
         },
         kCentre, "tile;"},
        {"the higher canvas wins although built first",
         [](TapScene& s) {
             s.AddButton(s.AddCanvas(5), "high", kCentre);
             s.AddButton(s.AddCanvas(1), "low", kCentre);
         },
         kCentre, "high;"},
        {"within a canvas the button later in the hierarchy wins",
         [](TapScene& s) {
             GameObject& canvas = s.AddCanvas(0);
             GameObject& first = s.Object("group", &canvas);
             // This button lies one level deeper, but its group comes before the other button in
             // the canvas: order in the hierarchy counts, not depth.
             s.AddButton(first, "nested", kCentre);
             s.AddButton(canvas, "later", kCentre);
         },
         kCentre, "later;"},
        {"a child button draws over its parent button",
         [](TapScene& s) {
             Button& parent = s.AddButton(s.AddCanvas(0), "parent", kCentre);
             s.AddButton(parent.gameObject(), "child", kCentre, {50, 50});
         },
         kCentre, "child;"},
        {"a button that is not interactable lets the tap through",
         [](TapScene& s) {
             s.AddTile("tile", {0, 0, 0});
             s.AddButton(s.AddCanvas(0), "button", kCentre).interactable = false;
         },
         kCentre, "tile;"},
        {"a locked canvas group lets the tap through to the button below",
         [](TapScene& s) {
             s.AddButton(s.AddCanvas(0), "below", kCentre);
             GameObject& top = s.AddCanvas(1);
             top.AddComponent<CanvasGroup>().interactable = false;
             s.AddButton(top, "locked", kCentre);
         },
         kCentre, "below;"},
        {"a switched-off canvas takes nothing",
         [](TapScene& s) {
             s.AddTile("tile", {0, 0, 0});
             GameObject& canvas = s.AddCanvas(0);
             s.AddButton(canvas, "button", kCentre);
             // With both a button and a blocking image present, the tile is reached only if the
             // canvas drops out of taking and swallowing alike.
             s.AddImage(canvas, "backdrop", kCentre, kFullScreen);
             canvas.GetComponent<Canvas>()->SetEnabled(false);
         },
         kCentre, "tile;"},
        {"a full-screen image swallows the tap",
         [](TapScene& s) {
             s.AddTile("tile", {0, 0, 0});
             s.AddImage(s.AddCanvas(0), "backdrop", kCentre, kFullScreen);
         },
         kCentre, ""},
        {"an image that is no raycast target does not",
         [](TapScene& s) {
             s.AddTile("tile", {0, 0, 0});
             s.AddImage(s.AddCanvas(0), "backdrop", kCentre, kFullScreen).raycastTarget = false;
         },
         kCentre, "tile;"},
        {"an image in a group that does not block raycasts does not",
         [](TapScene& s) {
             s.AddTile("tile", {0, 0, 0});
             GameObject& canvas = s.AddCanvas(0);
             canvas.AddComponent<CanvasGroup>().blocksRaycasts = false;
             s.AddImage(canvas, "backdrop", kCentre, kFullScreen);
         },
         kCentre, "tile;"},
        {"a full-screen image on a higher canvas covers a button",
         [](TapScene& s) {
             s.AddButton(s.AddCanvas(0), "button", kCentre);
             s.AddImage(s.AddCanvas(1), "modal", kCentre, kFullScreen);
         },
         kCentre, ""},
        {"a button's own icon does not cover it",
         [](TapScene& s) {
             Button& button = s.AddButton(s.AddCanvas(0), "button", kCentre);
             // Two images lie over the button, one on its own object and one on a child that comes
             // later in the hierarchy. A hit on either has to count for the button they belong to.
             button.gameObject().AddComponent<Image>();
             s.AddImage(button.gameObject(), "icon", kCentre, {50, 50});
         },
         kCentre, "button;"},
        {"a higher sorting order wins over the nearer tile",
         [](TapScene& s) {
             // The 0.2 shift leaves the other tile's centre right under the tap, so closeness of
             // centres cannot decide. At z 5 this tile is also farther from the camera than the
             // one at -1; only its sorting order of 2 puts it on top.
             s.AddTile("top", {0.2f, 0, 5}, 2);
             s.AddTile("near", {0, 0, -1}, 0);
         },
         kCentre, "top;"},
        {"with equal sorting orders the smaller z wins",
         [](TapScene& s) {
             // Built first, so the rule for later tiles would pick the other one if z were not
             // compared before it.
             s.AddTile("near", {0.2f, 0, -1});
             s.AddTile("far", {0, 0, 0});
         },
         kCentre, "near;"},
        {"with equal order and z the later tile wins",
         [](TapScene& s) {
             s.AddTile("first", {0.2f, 0, 0});
             s.AddTile("second", {0, 0, 0});
         },
         kCentre, "second;"},
        {"a disabled collider is passed over",
         [](TapScene& s) {
             s.AddTile("below", {0, 0, 0});
             s.AddTile("top", {0, 0, 0}, 3).GetComponent<BoxCollider2D>()->SetEnabled(false);
         },
         kCentre, "below;"},
        {"an inactive tile is passed over",
         [](TapScene& s) {
             s.AddTile("below", {0, 0, 0});
             s.AddTile("top", {0, 0, 0}, 3).SetActive(false);
         },
         kCentre, "below;"},
        {"a tile follows the camera",
         [](TapScene& s) {
             // The screen centre now maps to x 10. Half the view is 5 * 1080 / 1920, about 2.8
             // units wide, so the tile at the origin is out of sight.
             s.camera->transform().SetPosition({10, 0, -10});
             s.AddTile("origin", {0, 0, 0});
             s.AddTile("shifted", {10, 0, 0});
         },
         kCentre, "shifted;"},
        {"without a camera the world takes no taps",
         [](TapScene& s) {
             s.camera->gameObject().SetActive(false);
             s.AddTile("tile", {0, 0, 0});
         },
         kCentre, ""},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        TapScene scene;
        c.build(scene);
        EXPECT_EQ(scene.Tap(c.at), c.taken);
    }
}

TEST(TapDispatchTest, HiddenPanelNeitherTakesNorBlocksTaps) {
    TapScene s;
    s.AddTile("tile", {0, 0, 0});
    GameObject& canvas = s.AddCanvas(0);
    GameObject& panelObject = s.Object("panel", &canvas);
    // Left in its default start state, hidden. The backdrop and the button added below would both
    // stop the tap if the panel did not keep its children out of it.
    AnimatedPanel& panel = panelObject.AddComponent<AnimatedPanel>();
    s.AddImage(panelObject, "backdrop", kCentre, kFullScreen);
    s.AddButton(panelObject, "close", kCentre);

    EXPECT_EQ(s.Tap(kCentre), "tile;");
    panel.Show();
    // Shown but still fading in: the panel takes taps from the moment it is asked to show.
    EXPECT_EQ(s.Tap(kCentre), "close;");
    EXPECT_EQ(s.Tap({100, 100}), "");  // the backdrop swallows taps beside the button
    // Two frames of a 15-frame show leave the panel 2/15 shown, and hiding that much takes 1.6
    // frames, so the next tap falls within the fade.
    panel.Hide();
    // Fading out: the tap goes straight through.
    EXPECT_EQ(s.Tap(kCentre), "tile;");
}

// Once input is back on, the frame is stepped directly: Tap would clear the log and queue a tap of
// its own, so a held-back one could not be told apart.
TEST(TapDispatchTest, DisabledInputDropsTaps) {
    TapScene s;
    s.AddTile("tile", {0, 0, 0});
    s.engine.input().enabled = false;
    EXPECT_EQ(s.Tap(kCentre), "");
    s.engine.input().enabled = true;
    // Dropped, not held back for later.
    s.engine.Step(kFrame);
    EXPECT_EQ(s.log, "");
    EXPECT_EQ(s.Tap(kCentre), "tile;");
}

TEST(TapDispatchTest, TapsOfOneFrameGoOutInOrderUntilInputIsSwitchedOff) {
    TapScene s;
    s.AddTile("tile", {0, 0, 0});
    GameObject& canvas = s.AddCanvas(0);
    s.AddButton(canvas, "left", {100, 100});
    // AddButton's logging listener was added first, so this button writes its name before input
    // goes off. The fourth tap, on the left button again, is then dropped although it was already
    // queued for the same frame.
    s.AddButton(canvas, "off", {900, 100}).onClick.AddListener([&] { s.engine.input().enabled = false; });
    s.engine.input().QueueTap({100, 100});
    s.engine.input().QueueTap(kCentre);
    s.engine.input().QueueTap({900, 100});
    s.engine.input().QueueTap({100, 100});
    s.engine.Step(kFrame);
    EXPECT_EQ(s.log, "left;tile;off;");
}

// Counts taps; also the component that is switched off on the tapped object.
class TapCounter : public Component {
public:
    int taps = 0;

protected:
    void OnTapped() override { ++taps; }
};

TEST(TapDispatchTest, EveryComponentInEffectOnTheTappedObjectHearsOfIt) {
    TapScene s;
    GameObject& tile = s.AddTile("tile", {0, 0, 0});
    TapCounter& on = tile.AddComponent<TapCounter>();
    TapCounter& off = tile.AddComponent<TapCounter>();
    off.SetEnabled(false);
    // The child has a counter but no collider; a tap on its parent is not passed down to it.
    GameObject& child = s.Object("child", &tile);
    TapCounter& onChild = child.AddComponent<TapCounter>();

    EXPECT_EQ(s.Tap(kCentre), "tile;");
    EXPECT_EQ(on.taps, 1);
    EXPECT_EQ(off.taps, 0);
    EXPECT_EQ(onChild.taps, 0);
}

TEST(TapDispatchTest, ColliderWaitingToBeDestroyedTakesNoTap) {
    TapScene s;
    s.AddTile("below", {0, 0, 0});
    GameObject& top = s.AddTile("top", {0, 0, 0}, 3);
    // Only the collider is destroyed. The object keeps its sprite and its log, and its sorting
    // order of 3 would win, so the pending destroy alone has to rule it out.
    s.engine.Destroy(*top.GetComponent<BoxCollider2D>());
    // Queued in the same frame the destroy was asked for, before it is carried out.
    s.engine.input().QueueTap(kCentre);
    s.engine.Step(kFrame);
    EXPECT_EQ(s.log, "below;");
}

}  // namespace
}  // namespace engine
