/*
 * Tests how a scene becomes an ordered list of draw commands in screen pixels, with world sprites
 * before canvas elements. Tests build objects with the Make helpers, refill one shared list
 * through Compose or Order, and look commands up by sprite name or text. Find reads the last
 * composed list, so a change to the scene shows there only after another Compose. Each test starts
 * from a newly booted engine holding one camera and one canvas.
 */
#include "engine/Composer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/DrawLift.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

// A camera 100 px a unit, centred on the world origin, so world (0, 0) is the screen's centre
// (540, 960); a screen-space canvas; and helpers to put things in them.
class ComposerTest : public testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene(0, "test", [](Scene&) {});
        engine.Boot();
        GameObject& cameraObject = engine.activeScene().CreateObject("camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 0, -10});
        Camera& camera = cameraObject.AddComponent<Camera>();
        // Half the view height in units: 1920 px over 19.2 units gives the 100 px a unit that the
        // expected values rest on.
        camera.orthographicSize = 9.6f;
        camera.backgroundColor = {0.2f, 0.3f, 0.4f, 1};
        canvas = &MakeCanvas("canvas", 0);
    }

    // Returns a new sprite on each call, so a test can change one without touching another. The
    // name is what Order and Find recognise it by.
    static SpriteRef Shape(std::string name, Sprite::Shape shape = Sprite::Shape::Rectangle) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::move(name);
        sprite->shape = shape;
        return sprite;
    }

    // Returns the object rather than its Canvas, because callers need it as a parent for images.
    GameObject& MakeCanvas(const char* name, int order) {
        GameObject& o = engine.activeScene().CreateObject(name);
        o.AddComponent<Canvas>().sortingOrder = order;
        return o;
    }
    SpriteRenderer& MakeSprite(const char* name, Vector3 at, int order = 0, Transform* parent = nullptr) {
        GameObject& o = engine.activeScene().CreateObject(name, parent);
        // Sets the world position, so a sprite made under a parent still lands at the given point.
        o.transform().SetPosition(at);
        SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
        r.sprite = Shape(name);
        r.sortingOrder = order;
        return r;
    }
    Image& MakeImage(const char* name, Vector2 at, Vector2 size, GameObject& parent) {
        GameObject& o = engine.activeScene().CreateObject(name, &parent.transform());
        // Canvas elements are placed in screen pixels, unlike the world units MakeSprite takes.
        o.transform().SetPosition({at.x, at.y, 0});
        o.AddComponent<UIRect>().size = size;
        Image& image = o.AddComponent<Image>();
        image.sprite = Shape(name);
        return image;
    }

    const std::vector<DrawCommand>& Compose() {
        // The returned reference is to the list's own commands, so the next Compose changes what
        // an earlier result shows.
        composer.Compose(engine, list);
        return list.commands();
    }
    // The names of the sprites drawn, in draw order.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        // Commands without a sprite are listed by their text instead.
        for (const DrawCommand& c : Compose()) names.push_back(c.sprite ? c.sprite->name : std::string(list.TextOf(c)));
        return names;
    }
    // Returns the first match in draw order, or null when nothing matches. The pointer is into the
    // list and should not be used after another Compose.
    const DrawCommand* Find(const std::string& name) {
        for (const DrawCommand& c : list.commands())
            if ((c.sprite && c.sprite->name == name) || list.TextOf(c) == name) return &c;
        return nullptr;
    }

public:
    // Public because the lambdas in HiddenThingsAreLeftOut reach members through a ComposerTest
    // reference, which protected access from a derived test class does not allow.
    Engine engine;
    Composer composer;
    DrawList list;
    GameObject* canvas = nullptr;
};

TEST_F(ComposerTest, WorldSortsByOrderThenDepthAndUiByCanvasThenHierarchy) {
    GameObject& top = MakeCanvas("top", 10);  // made before the others, drawn after them
    MakeImage("top-image", {100, 100}, {50, 50}, top);
    Image& parent = MakeImage("ui-parent", {100, 100}, {50, 50}, *canvas);
    MakeImage("ui-child", {100, 100}, {50, 50}, parent.gameObject());
    MakeImage("ui-sibling", {100, 100}, {50, 50}, *canvas);
    MakeSprite("front", {0, 0, -1}, 1);
    MakeSprite("back", {0, 0, 2}, 1);
    MakeSprite("low", {0, 0, -5}, 0);
    // "low" is nearest to the camera at z -10 but has the lowest order, so order is compared
    // before depth. Within order 1, "back" at z 2 is farther away and goes first. On a canvas a
    // child follows its parent and comes before the parent's next sibling.
    EXPECT_EQ(Order(), (std::vector<std::string>{"low", "back", "front", "ui-parent", "ui-child", "ui-sibling", "top-image"}));
    EXPECT_EQ(list.clearColor(), (Color{0.2f, 0.3f, 0.4f, 1}));
}

// A lift raises what its object and the objects below it draw, and nothing else; the renderers'
// own orders stay as they are.
TEST_F(ComposerTest, ADrawLiftRaisesItsSubtreeOnlyWhenEnabled) {
    SpriteRenderer& card = MakeSprite("card", {0, 0, 0}, 5);
    MakeSprite("letter", {0, 0, 0}, 6, &card.transform());
    MakeSprite("neighbour", {0.5f, 0, 0}, 9);
    DrawLift& lift = card.gameObject().AddComponent<DrawLift>();
    EXPECT_EQ(Order(), (std::vector<std::string>{"card", "letter", "neighbour"}));
    lift.lift = 10;
    // The lift takes the card from 5 to 15 and the letter from 6 to 16, past the neighbour's 9,
    // and keeps the two in their own order.
    EXPECT_EQ(Order(), (std::vector<std::string>{"neighbour", "card", "letter"}));
    EXPECT_EQ(card.sortingOrder, 5);
    lift.SetEnabled(false);
    EXPECT_EQ(Order(), (std::vector<std::string>{"card", "letter", "neighbour"}));
}

TEST_F(ComposerTest, WorldObjectsLandInScreenPixelsThroughTheCamera) {
    SpriteRenderer& r = MakeSprite("card", {2, -1, 0});
    r.size = {1.5f, 2};
    r.transform().SetLocalScale({2, -1, 1});  // a mirror keeps the drawn size positive
    r.transform().SetLocalEulerAngles({0, 0, 30});
    WorldText& letter = r.gameObject().AddComponent<WorldText>();
    letter.text = "Q";
    letter.fontSize = 0.5f;
    Compose();
    const DrawCommand* card = Find("card");
    ASSERT_NE(card, nullptr);
    // 540 + 2 x 100 across and 960 - 1 x 100 up: screen y grows upwards, like world y.
    EXPECT_FLOAT_EQ(card->center.x, 740);
    EXPECT_FLOAT_EQ(card->center.y, 860);
    // Size times scale times pixels a unit: 1.5 x 2 x 100 wide and 2 x 1 x 100 tall. The sign of
    // the scale goes into flipY instead.
    EXPECT_NEAR(card->size.x, 300, 1e-3);
    EXPECT_NEAR(card->size.y, 200, 1e-3);
    EXPECT_NEAR(card->rotation, 30, 1e-3);
    EXPECT_TRUE(card->flipY);
    const DrawCommand* text = Find("Q");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->primitive, DrawPrimitive::Text);
    // 0.5 units at 100 px a unit; the x scale of 2 does not enlarge the font.
    EXPECT_NEAR(text->fontSize, 50, 1e-3);
    // Text on the card draws over it: same order and depth, emitted after.
    EXPECT_GT(text, card);
}

TEST_F(ComposerTest, UiElementsCoverTheirRectAroundThePivot) {
    Image& image = MakeImage("bar", {100, 200}, {400, 60}, *canvas);
    image.GetComponent<UIRect>()->pivot = {0, 0};
    image.transform().SetLocalScale({0.5f, 0.5f, 1});
    TextLabel& label = image.gameObject().AddComponent<TextLabel>();
    label.text = "Go";
    label.fontSize = 40;
    label.align = TextLabel::Align::Right;
    Compose();
    const DrawCommand* bar = Find("bar");
    ASSERT_NE(bar, nullptr);
    // With the pivot at the lower left corner, the rect starts at (100, 200) and the half scale
    // makes it 200 x 30, so its centre is (200, 215).
    EXPECT_FLOAT_EQ(bar->center.x, 200);
    EXPECT_FLOAT_EQ(bar->center.y, 215);
    EXPECT_FLOAT_EQ(bar->size.x, 200);
    const DrawCommand* text = Find("Go");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->fontSize, 20);
    EXPECT_EQ(text->align, TextAlign::Right);
    // The label has no rect of its own; it shares the image's, scaled the same way.
    EXPECT_FLOAT_EQ(text->size.x, 200);
}

TEST_F(ComposerTest, AlphaMultipliesDownTheCanvasGroupChain) {
    Image& outer = MakeImage("outer", {500, 500}, {100, 100}, *canvas);
    Image& inner = MakeImage("inner", {500, 500}, {100, 100}, outer.gameObject());
    outer.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    inner.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    inner.color = {1, 0, 0, 0.8f};
    CanvasGroup& ignored = canvas->AddComponent<CanvasGroup>();
    ignored.alpha = 0.1f;
    ignored.SetEnabled(false);  // a disabled group has no say
    Compose();
    EXPECT_FLOAT_EQ(Find("outer")->color.a, 0.5f);
    // 0.8 of its own colour x 0.5 x 0.5 from the two groups. The disabled group on the canvas
    // would have brought it down to 0.02.
    EXPECT_FLOAT_EQ(Find("inner")->color.a, 0.2f);
    // Group alpha leaves the colour channels alone; they are not premultiplied.
    EXPECT_FLOAT_EQ(Find("inner")->color.r, 1);

    // A fully transparent group hides its whole subtree.
    outer.GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Order().empty());
}

TEST_F(ComposerTest, HiddenThingsAreLeftOut) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture; what they need comes in
        // as arguments.
        void (*hide)(ComposerTest&, Image&, SpriteRenderer&);
    };
    const Case cases[] = {
        {"inactive parent", [](ComposerTest&, Image& i, SpriteRenderer&) { i.gameObject().transform().parent()->gameObject().SetActive(false); }},
        {"disabled image", [](ComposerTest&, Image& i, SpriteRenderer&) { i.SetEnabled(false); }},
        {"disabled canvas", [](ComposerTest& t, Image&, SpriteRenderer&) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); }},
        {"transparent colour", [](ComposerTest&, Image& i, SpriteRenderer&) { i.color.a = 0; }},
        {"empty fill", [](ComposerTest&, Image& i, SpriteRenderer&) { i.SetFillAmount(0); }},
        {"ui off screen", [](ComposerTest&, Image& i, SpriteRenderer&) { i.transform().SetPosition({-200, 500, 0}); }},
        {"no sprite", [](ComposerTest&, Image&, SpriteRenderer& r) { r.sprite = nullptr; }},
        {"world off screen", [](ComposerTest&, Image&, SpriteRenderer& r) { r.transform().SetPosition({7, 0, 0}); }},
        {"inactive sprite", [](ComposerTest&, Image&, SpriteRenderer& r) { r.gameObject().SetActive(false); }},
        {"destroyed sprite", [](ComposerTest& t, Image&, SpriteRenderer& r) { t.engine.Destroy(r.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& holder = engine.activeScene().CreateObject("holder", &canvas->transform());
        Image& image = MakeImage("image", {500, 500}, {100, 100}, holder);
        SpriteRenderer& sprite = MakeSprite("sprite", {4, 0, 0});
        // Shows that both things are drawn before one is hidden; otherwise the count of one below
        // would prove nothing. At x 4 the sprite is centred on pixel 940, while the off-screen
        // case moves it to 1240 on a 1080 px screen.
        ASSERT_EQ(Order(), (std::vector<std::string>{"sprite", "image"}));
        c.hide(*this, image, sprite);
        const auto drawn = Order();
        EXPECT_EQ(drawn.size(), 1u);
        // The canvas outlives the loop, so the disabled canvas case has to be undone or later
        // images would not be drawn.
        if (canvas->GetComponent<Canvas>()) canvas->GetComponent<Canvas>()->SetEnabled(true);
        engine.Destroy(holder);
        // In the destroyed sprite case this is the second Destroy of the same object, so the loop
        // needs it to stay alive until the Step below.
        engine.Destroy(sprite.gameObject());
        // Lets the pending destruction finish, so the next case starts without leftovers.
        engine.Step(1.0f / 60);
    }
}

TEST_F(ComposerTest, FillAmountAndMethodComeFromTheImageAndItsSprite) {
    Image& bar = MakeImage("bar", {540, 500}, {700, 56}, *canvas);
    // A copy keeps the name "bar", so Find still works after the swap, and changing its fill
    // method leaves the first sprite as it was.
    auto ring = std::make_shared<Sprite>(*bar.sprite);
    bar.SetFillAmount(0.25f);
    Compose();
    EXPECT_FLOAT_EQ(Find("bar")->fillAmount, 0.25f);
    EXPECT_EQ(Find("bar")->fillMethod, Sprite::FillMethod::Horizontal);
    ring->fillMethod = Sprite::FillMethod::Radial;
    bar.sprite = ring;
    Compose();
    EXPECT_EQ(Find("bar")->fillMethod, Sprite::FillMethod::Radial);
}

TEST_F(ComposerTest, AProceduralSpriteBecomesShadowBodyAndGlyph) {
    auto icon = std::make_shared<Sprite>();
    icon->name = "icon";
    icon->shape = Sprite::Shape::RoundedRectangle;
    icon->cornerRadius = 0.25f;
    icon->tint = {1, 1, 1, 0.5f};
    icon->outlineColor = {0, 0, 0, 0.5f};
    icon->outlineWidth = 0.05f;
    icon->shadowColor = {0, 0, 0, 0.4f};
    icon->shadowOffset = {0, -0.1f};
    icon->glyph = "\u2699";
    Image& image = MakeImage("holder", {300, 400}, {200, 100}, *canvas);
    image.sprite = icon;
    image.color = {1, 0, 0, 1};
    const auto& drawn = Compose();
    ASSERT_EQ(drawn.size(), 3u);
    const DrawCommand &shadow = drawn[0], &body = drawn[1], &glyph = drawn[2];
    EXPECT_EQ(body.primitive, DrawPrimitive::RoundedRect);
    // The sprite's lengths are scaled by the shorter side, here 100 px: 0.25 gives a radius of 25,
    // 0.05 an outline of 5 and -0.1 a shadow 10 px lower.
    EXPECT_FLOAT_EQ(body.cornerRadius, 25);  // a share of the shorter side
    EXPECT_FLOAT_EQ(body.outlineWidth, 5);
    EXPECT_FLOAT_EQ(body.color.a, 0.5f);
    // The outline is laid over the body: half way from red to black.
    EXPECT_FLOAT_EQ(body.outlineColor.r, 0.5f);
    EXPECT_FLOAT_EQ(body.outlineColor.a, 0.5f);
    EXPECT_FLOAT_EQ(shadow.center.y, 390);
    // The shadow's own 0.4 times the tint's 0.5, so it fades with the body.
    EXPECT_FLOAT_EQ(shadow.color.a, 0.2f);
    EXPECT_EQ(glyph.primitive, DrawPrimitive::Glyph);
    EXPECT_EQ(list.TextOf(glyph), "\u2699");
    // The image's red is not applied to the glyph, but the tint's alpha is.
    EXPECT_EQ(glyph.color, (Color{1, 1, 1, 0.5f}));  // emoji keep their colours
    EXPECT_NEAR(glyph.fontSize, 62, 1e-3);

    // The image holds this same sprite, so the change reaches it without being assigned again.
    icon->shape = Sprite::Shape::Glyph;
    ASSERT_EQ(Compose().size(), 1u);
    // Read afresh from the list, because shadow, body and glyph refer to the contents of the
    // earlier Compose.
    EXPECT_EQ(list.commands()[0].primitive, DrawPrimitive::Glyph);
}

TEST_F(ComposerTest, APlayingParticleEffectDrawsOutlinedConfettiThatFades) {
    SpriteRenderer& r = MakeSprite("burst", {0, 0, 0}, 3);
    r.transform().SetLocalScale({2, 2, 1});
    ParticleEffect& effect = r.gameObject().AddComponent<ParticleEffect>();
    effect.duration = 1;
    // An effect that has not been played adds nothing; the one command is the sprite.
    EXPECT_EQ(Compose().size(), 1u);
    effect.Play();
    engine.Step(0.25f);
    engine.Step(0.25f);
    const auto& drawn = Compose();
    ASSERT_EQ(drawn.size(), 1u + Composer::kParticleCount);
    ParticleEffect::Sparkle pieces[ParticleEffect::kSparkleCount];
    // No step happens between Compose and this call, so both describe the pieces at the same
    // playback time and can be compared one to one.
    ASSERT_EQ(effect.Sparkles(pieces), Composer::kParticleCount);
    // Half way through its run every piece is solid, rimmed and placed by the effect's scale.
    for (int p = 0; p < Composer::kParticleCount; ++p) {
        const DrawCommand& piece = drawn[1 + static_cast<std::size_t>(p)];
        EXPECT_EQ(piece.primitive, DrawPrimitive::RoundedRect);
        EXPECT_FLOAT_EQ(piece.color.a, 1);
        EXPECT_GT(piece.outlineWidth, 0);
        // One effect unit is 200 px: the object's scale of 2 times 100 px a unit.
        EXPECT_NEAR(piece.center.x, 540 + pieces[p].offset.x * 200, 1e-2);
        EXPECT_NEAR(piece.size.x, pieces[p].size.x * 200, 1e-2);
        EXPECT_EQ(piece.rotation, pieces[p].rotation);
    }
    engine.Step(0.25f);
    engine.Step(0.2f);
    // 0.95 s into a run of 1 s. The last command is a piece, since the sprite comes first.
    EXPECT_LT(Compose().back().color.a, 0.5f);  // fading near the end
}

TEST_F(ComposerTest, TheListKeepsItsStorageFromFrameToFrame) {
    // Eight columns and five rows, all within the view, so none is culled and the count stays 40.
    // The mixed orders give the sort work to do.
    for (int i = 0; i < 40; ++i) MakeSprite("card", {static_cast<float>(i % 8) - 4, static_cast<float>(i / 8), 0}, i % 3);
    Compose();
    const DrawCommand* storage = list.commands().data();
    for (int i = 0; i < 5; ++i) Compose();
    EXPECT_EQ(list.commands().data(), storage);
    // Still 40 after six frames: Compose refills the list rather than adding to it.
    EXPECT_EQ(list.commands().size(), 40u);
}

}  // namespace
}  // namespace engine
