// The SDL rasteriser on hand-made draw lists, read back pixel by pixel from a software surface.
#include "app/render/SdlFrameRenderer.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "AppTestSupport.h"

namespace {

using engine::DrawCommand;
using engine::DrawPrimitive;

// Draws small command lists with app::SdlFrameRenderer into a software surface and compares single
// pixels with the expected colours. A test calls BeginList, adds and adjusts commands, then calls
// Draw, and only then samples with At or Is, which map reference coordinates through the
// renderer's own fit. Surface, SDL renderer and frame renderer depend on one another in that
// order, so they are built in it and released in reverse.
constexpr SDL_Color kClear{0, 0, 255, 255};
constexpr SDL_Color kRed{255, 0, 0, 255};

// A 108 x 192 surface: the reference resolution at a tenth, so reference pixel (x, y) is output
// pixel (x / 10, 191 - y / 10).
class FrameRendererTest : public testing::Test {
protected:
    // A skip or failed assertion here leaves the later members null; gtest still runs TearDown,
    // which is why that tests the pointers and TTF_WasInit first.
    void SetUp() override {
        std::string reason;
        auto fonts = app_test::Fonts(reason);
        if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
        ASSERT_EQ(TTF_Init(), 0);
        Resize(108, 192);
        frame = std::make_unique<app::SdlFrameRenderer>(renderer, *fonts);
        ASSERT_TRUE(frame->Open(reason)) << reason;
    }
    void TearDown() override {
        frame.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (TTF_WasInit()) TTF_Quit();
    }
    // Overwrites both pointers without releasing what they held, so a caller with live ones must
    // destroy them first.
    void Resize(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }

    // The reference points into the list; the tests finish adjusting one command before they add
    // the next.
    DrawCommand& Add(DrawPrimitive primitive, engine::Vector2 center, engine::Vector2 size) {
        DrawCommand& c = list.Add({1, 0, 0});
        c.primitive = primitive;
        c.center = center;
        c.size = size;
        c.color = {1, 0, 0, 1};
        return c;
    }
    void Draw() {
        list.Finish();
        frame->Draw(list);
        // SDL may queue draw calls; presenting flushes them to the surface, so the pixels can be
        // read.
        SDL_RenderPresent(renderer);
    }
    // The colour at reference pixel (x, y).
    SDL_Color At(float x, float y) {
        const engine::Vector2 out = frame->fit().ToOutput({x, y});
        return app_test::PixelAt(surface, static_cast<int>(out.x), static_cast<int>(out.y));
    }
    bool Is(float x, float y, SDL_Color c) { return app_test::ChannelDistance(At(x, y), c) <= 8; }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<app::SdlFrameRenderer> frame;
    engine::DrawList list;

    void BeginList() { list.Begin({1080, 1920}, {0, 0, 1, 1}); }
};

TEST_F(FrameRendererTest, ShapesLandWhereTheListSaysWithOriginBottomLeft) {
    BeginList();
    Add(DrawPrimitive::RoundedRect, {200, 300}, {200, 200});
    // Unturned, the bar would span x 600 to 1000 and cover (950, 1500). Turned, it spans x 750 to
    // 850 and y 1300 to 1700, so (800, 1650) is red instead.
    DrawCommand& tall = Add(DrawPrimitive::RoundedRect, {800, 1500}, {400, 100});
    tall.rotation = 90;  // a wide bar turned upright
    Draw();
    EXPECT_TRUE(Is(200, 300, kRed));
    EXPECT_TRUE(Is(200, 1600, kClear));  // nothing mirrored to the top
    EXPECT_TRUE(Is(800, 1650, kRed));
    EXPECT_TRUE(Is(950, 1500, kClear));
}

TEST_F(FrameRendererTest, FillAmountCutsTheShape) {
    struct Case {
        engine::Sprite::FillMethod method;
        float fill;
        engine::Vector2 filled, empty;  // offsets from the centre
    };
    // The box spans 200 either way from its centre. Vertical 0.3 fills the lowest 120, offsets
    // -200 to -80, so -150 is red and 50 is clear. Radial 0.75 leaves just the upper left quarter
    // empty.
    const Case cases[] = {
        {engine::Sprite::FillMethod::Horizontal, 0.5f, {-100, 0}, {100, 0}},
        {engine::Sprite::FillMethod::Vertical, 0.3f, {0, -150}, {0, 50}},
        {engine::Sprite::FillMethod::Radial, 0.25f, {100, 100}, {-100, 100}},  // clockwise from twelve
        {engine::Sprite::FillMethod::Radial, 0.75f, {-100, -100}, {-100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.fill);
        BeginList();
        DrawCommand& box = Add(DrawPrimitive::RoundedRect, {540, 960}, {400, 400});
        box.fillMethod = c.method;
        box.fillAmount = c.fill;
        Draw();
        EXPECT_TRUE(Is(540 + c.filled.x, 960 + c.filled.y, kRed));
        EXPECT_TRUE(Is(540 + c.empty.x, 960 + c.empty.y, kClear));
    }
}

TEST_F(FrameRendererTest, OutlinesCirclesAndAlphaBlend) {
    BeginList();
    DrawCommand& ring = Add(DrawPrimitive::Circle, {540, 960}, {600, 600});
    ring.outlineColor = {0, 1, 0, 1};
    ring.outlineWidth = 60;
    DrawCommand& veil = Add(DrawPrimitive::RoundedRect, {540, 300}, {400, 200});
    veil.color = {1, 1, 1, 0.5f};
    Draw();
    EXPECT_TRUE(Is(540, 960, kRed));
    // The circle's radius is 300, so 270 is the middle of a 60 wide band drawn inwards. The corner
    // sample below is about 410 from the centre.
    EXPECT_TRUE(Is(540, 960 + 270, SDL_Color{0, 255, 0, 255}));  // in the outline band
    EXPECT_TRUE(Is(540 + 290, 960 + 290, kClear));               // outside the circle, inside its box
    EXPECT_TRUE(Is(540, 300, SDL_Color{128, 128, 255, 255}));    // half white over blue
}

TEST_F(FrameRendererTest, ShapesAreRenderedOnceAndAFadeOnlyAFewTimes) {
    auto frameWith = [&](float alpha) {
        BeginList();
        DrawCommand& card = Add(DrawPrimitive::RoundedRect, {540, 960}, {600, 400});
        card.cornerRadius = 60;
        card.color.a = alpha;
        Draw();
    };
    frameWith(1);
    const uint64_t first = frame->shapeCache().renders();
    EXPECT_EQ(first, 1u);
    frameWith(1);
    EXPECT_EQ(frame->shapeCache().renders(), first);
    // Two seconds of fade at 60 frames a second.
    for (int i = 0; i <= 120; ++i) frameWith(static_cast<float>(i) / 120);
    // The fade draws 121 different alphas, so a render for each would break this bound: close
    // alphas have to share a cached shape.
    EXPECT_LE(frame->shapeCache().renders(), first + 64);
    EXPECT_TRUE(Is(540, 960, kRed));
}

TEST_F(FrameRendererTest, TextAndEmojiDrawInkInTheirBox) {
    BeginList();
    DrawCommand& text = Add(DrawPrimitive::Text, {540, 1400}, {1000, 200});
    list.SetText(text, "WW");
    text.fontSize = 300;
    text.color = {1, 1, 1, 1};
    DrawCommand& glyph = Add(DrawPrimitive::Glyph, {540, 500}, {400, 400});
    list.SetText(glyph, "\U0001FA99");  // a coin: gold, whatever colour the command says
    glyph.fontSize = 400;
    glyph.color = {1, 1, 1, 1};
    Draw();
    int white = 0, gold = 0;
    for (float x = 300; x <= 780; x += 10) {
        white += app_test::ChannelDistance(At(x, 1400), {255, 255, 255, 255}) < 40;
        const SDL_Color c = At(x, 500);
        // White ink fails the blue limit and the blue backdrop fails the red one, so neither
        // counts as gold.
        gold += c.r > 150 && c.g > 90 && c.b < 110;
    }
    EXPECT_GT(white, 8);
    EXPECT_GT(gold, 8);
    EXPECT_TRUE(Is(540, 1800, kClear));
}

TEST_F(FrameRendererTest, AnOutputOfAnotherShapeShowsTheClearColourBesideTheScreen) {
    // The fixture's objects belong to the old surface and go in TearDown's order before Resize
    // replaces the pointers.
    frame.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    Resize(300, 192);  // the frame is 108 wide in the middle
    std::string reason;
    frame = std::make_unique<app::SdlFrameRenderer>(renderer, *app_test::Fonts(reason));
    ASSERT_TRUE(frame->Open(reason));
    BeginList();
    Add(DrawPrimitive::RoundedRect, {540, 960}, {200, 200});
    Draw();
    // No bars: the backdrop reaches the output's edges.
    EXPECT_LE(app_test::ChannelDistance(app_test::PixelAt(surface, 10, 96), kClear), 8);
    EXPECT_LE(app_test::ChannelDistance(app_test::PixelAt(surface, 290, 96), kClear), 8);
    EXPECT_TRUE(Is(540, 960, kRed));
    // (300 - 108) / 2 = 96, so columns 10 and 290 sampled above lie outside the screen.
    EXPECT_FLOAT_EQ(frame->fit().origin().x, 96);
}

}  // namespace
