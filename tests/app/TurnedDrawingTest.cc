// Turned shapes and letters in the window's quick drawing: drawn from images at steps of turn,
// they must land where their own turn puts them, and a shape that holds still is drawn exactly.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "AppTestSupport.h"
#include "app/render/SdlFrameRenderer.h"

namespace {

using engine::DrawCommand;
using engine::DrawPrimitive;

constexpr SDL_Color kClear{0, 0, 255, 255};

// A software renderer on its own 540 x 960 surface: reference pixels at half size.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<app::SdlFrameRenderer> frame;
    Target(const app::FontFiles& fonts, bool quick) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        frame = std::make_unique<app::SdlFrameRenderer>(renderer, fonts);
        frame->SetQuickWhileMoving(quick);
    }
    ~Target() {
        frame.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Draw(engine::DrawList& list) {
        frame->Draw(list);
        SDL_RenderPresent(renderer);
    }
};

// What one frame shows: a shape or a text run at the screen's centre, turned.
struct Look {
    const char* name;
    DrawPrimitive primitive;
    engine::Vector2 size;
    const char* text;
};

void PrintTo(const Look& look, std::ostream* os) { *os << look.name; }

void Build(engine::DrawList& list, const Look& look, float rotation) {
    list.Begin({1080, 1920}, {0, 0, 1, 1});
    DrawCommand& c = list.Add({1, 0, 0});
    c.primitive = look.primitive;
    c.center = {540, 960};
    c.size = look.size;
    c.rotation = rotation;
    c.color = {1, 0.2f, 0.1f, 1};
    if (look.primitive == DrawPrimitive::Text) {
        list.SetText(c, look.text);
        c.fontSize = 200;
    } else {
        c.cornerRadius = 0.16f * std::min(look.size.x, look.size.y);
        c.outlineColor = {0.3f, 0.1f, 0.1f, 1};
        c.outlineWidth = 8;
    }
    list.Finish();
}

// Pixels where the two differ by more than `by` in some channel.
int Differing(SDL_Surface* a, SDL_Surface* b, int by) {
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) n += app_test::ChannelDistance(app_test::PixelAt(a, x, y), app_test::PixelAt(b, x, y)) > by;
    return n;
}

// The centre of the ink (whatever differs from the clear colour), from the output's centre.
engine::Vector2 InkCentre(SDL_Surface* s) {
    double sx = 0, sy = 0, total = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const double ink = app_test::ChannelDistance(app_test::PixelAt(s, x, y), kClear);
            sx += ink * (x + 0.5), sy += ink * (y + 0.5), total += ink;
        }
    return {static_cast<float>(sx / total - s->w / 2.0), static_cast<float>(sy / total - s->h / 2.0)};
}

class TurnedDrawingTest : public testing::TestWithParam<Look> {
protected:
    void SetUp() override {
        std::string reason;
        fonts = app_test::Fonts(reason);
        if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
        ASSERT_EQ(TTF_Init(), 0);
        quick = std::make_unique<Target>(*fonts, true);
        exact = std::make_unique<Target>(*fonts, false);
        ASSERT_TRUE(quick->frame->Open(reason)) << reason;
        ASSERT_TRUE(exact->frame->Open(reason)) << reason;
    }
    void TearDown() override {
        quick.reset();
        exact.reset();
        if (TTF_WasInit()) TTF_Quit();
    }
    std::optional<app::FontFiles> fonts;
    std::unique_ptr<Target> quick, exact;
    engine::DrawList list;
};

// Past a quarter turn, so that a square's shared images and a bar's half-turn ones both show.
TEST_P(TurnedDrawingTest, AStepOfTurnDiffersOnlyAlongTheEdgesAndAShapeHoldingStillIsExact) {
    const Look& look = GetParam();
    constexpr float kTurn = 100.3f;
    Build(list, look, 0);
    quick->Draw(list);  // upright first, as a card at rest before it spins
    Build(list, look, kTurn);
    exact->Draw(list);
    quick->Draw(list);
    EXPECT_TRUE(quick->frame->drewStandIns());
    // Both are copied onto whole pixels, so the two may lie a pixel apart either way: they differ
    // along their edges (the outline's inner edge too), a band a few pixels wide; a wrong turn
    // would differ over whole corners.
    const int perimeter = static_cast<int>(look.size.x + look.size.y);  // output pixels, at half size
    EXPECT_LE(Differing(quick->surface, exact->surface, 32), 3 * perimeter);
    // Asked for again: it holds still, and its own image is drawn.
    Build(list, look, kTurn);
    quick->Draw(list);
    EXPECT_FALSE(quick->frame->drewStandIns());
    EXPECT_EQ(Differing(quick->surface, exact->surface, 0), 0);
}

TEST_P(TurnedDrawingTest, TurnedInkLandsWhereTheTurnPutsTheUprightInk) {
    const Look& look = GetParam();
    Build(list, look, 0);
    exact->Draw(list);
    const engine::Vector2 upright = InkCentre(exact->surface);
    quick->Draw(list);
    for (float turn : {30.0f, -75.0f, 180.0f}) {
        SCOPED_TRACE(turn);
        // Output pixels are y down: a counter-clockwise turn on screen.
        const float a = turn * 3.14159265f / 180;
        const engine::Vector2 expected{upright.x * std::cos(a) + upright.y * std::sin(a), -upright.x * std::sin(a) + upright.y * std::cos(a)};
        Build(list, look, turn);
        exact->Draw(list);
        quick->Draw(list);
        for (Target* t : {exact.get(), quick.get()}) {
            const engine::Vector2 at = InkCentre(t->surface);
            // Copies land on whole pixels, and a step of turn moves no point by more than half one.
            EXPECT_NEAR(at.x, expected.x, 1.0f);
            EXPECT_NEAR(at.y, expected.y, 1.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, TurnedDrawingTest,
                         testing::Values(Look{"SquareCard", DrawPrimitive::RoundedRect, {260, 260}, nullptr},
                                         Look{"WideBar", DrawPrimitive::RoundedRect, {420, 140}, nullptr},
                                         Look{"Letter", DrawPrimitive::Text, {600, 240}, "L"}),
                         [](const testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

TEST(TurnedShapesTest, ABarPastAQuarterTurnStandsUpright) {
    std::string reason;
    auto fonts = app_test::Fonts(reason);
    if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
    ASSERT_EQ(TTF_Init(), 0);
    {
        Target quick(*fonts, true), exact(*fonts, false);
        ASSERT_TRUE(quick.frame->Open(reason)) << reason;
        ASSERT_TRUE(exact.frame->Open(reason)) << reason;
        engine::DrawList list;
        const Look bar{"WideBar", DrawPrimitive::RoundedRect, {420, 140}, nullptr};
        Build(list, bar, 0);
        quick.Draw(list);
        Build(list, bar, 100.3f);
        for (Target* t : {&exact, &quick}) {
            t->Draw(list);
            // 180 reference pixels above the centre is on the bar, as far beside it is not.
            EXPECT_GT(app_test::ChannelDistance(app_test::PixelAt(t->surface, 270, 480 - 90), kClear), 200);
            EXPECT_EQ(app_test::ChannelDistance(app_test::PixelAt(t->surface, 270 + 90, 480), kClear), 0);
        }
    }
    TTF_Quit();
}

TEST(TurnedShapesTest, ASpinningCardRendersEachOfItsTurnsOnce) {
    std::string reason;
    auto fonts = app_test::Fonts(reason);
    if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
    ASSERT_EQ(TTF_Init(), 0);
    {
        Target quick(*fonts, true);
        ASSERT_TRUE(quick.frame->Open(reason)) << reason;
        engine::DrawList list;
        const Look card{"SquareCard", DrawPrimitive::RoundedRect, {260, 260}, nullptr};
        Build(list, card, 0);
        quick.Draw(list);
        // Round and round in steps of 9 degrees: a square looks the same a quarter turn on, so one
        // turn renders ten images and the next none.
        const uint64_t before = quick.frame->shapeCache().renders();
        uint64_t afterFirst = 0;
        for (int f = 0; f < 80; ++f) {
            if (f == 40) afterFirst = quick.frame->shapeCache().renders();
            Build(list, card, static_cast<float>(f % 40) * 9 + 0.3f);
            quick.Draw(list);
        }
        EXPECT_LE(afterFirst - before, 10u);
        EXPECT_EQ(quick.frame->shapeCache().renders(), afterFirst);
    }
    TTF_Quit();
}

}  // namespace
