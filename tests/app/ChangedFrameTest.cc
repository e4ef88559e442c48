// The window draws only what changed since its last frame; every such frame must be the very
// frame a whole redraw makes. The real game is played (the deal, swaps, solved words waving and
// gathering, the win panel, the coins, the room), each frame drawn both ways and compared byte for
// byte.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "AppTestSupport.h"
#include "app/render/ScreenFit.h"
#include "app/render/SdlFrameRenderer.h"
#include "engine/Composer.h"
#include "game/autoplay/Autoplayer.h"
#include "support/GameHarness.h"

namespace {

// A software renderer on its own surface, as the snapshots draw.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<app::SdlFrameRenderer> frame;
    Target(int w, int h, const app::FontFiles& fonts) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        frame = std::make_unique<app::SdlFrameRenderer>(renderer, fonts);
    }
    ~Target() {
        frame.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// The box around every pixel where the two surfaces differ; empty when they are the same.
SDL_Rect Differences(SDL_Surface* a, SDL_Surface* b) {
    int x0 = a->w, y0 = a->h, x1 = -1, y1 = -1;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        if (std::memcmp(ra, rb, static_cast<std::size_t>(a->w) * 4) == 0) continue;
        for (int x = 0; x < a->w; ++x)
            if (std::memcmp(ra + x * 4, rb + x * 4, 3) != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST(ChangedFrameTest, DrawingOnlyTheChangesGivesTheWholeFrame) {
    std::string reason;
    auto fonts = app_test::Fonts(reason);
    if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
    ASSERT_EQ(TTF_Init(), 0);
    {
        constexpr int kW = 360, kH = 640;
        Target changes(kW, kH, *fonts), whole(kW, kH, *fonts);
        ASSERT_TRUE(changes.frame->Open(reason)) << reason;
        ASSERT_TRUE(whole.frame->Open(reason)) << reason;
        changes.frame->SetQuickWhileMoving(true);

        testing_support::GameHarness game(testing_support::ShippedContent(),
                                          engine::PrefsValues{{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}});
        game.engine->screen() = app::FitScreen(kW, kH);
        game.Boot();
        game::Autoplayer player(*game.engine);
        engine::Composer composer;
        engine::DrawList list;
        int drawn = 0, partial = 0, compared = 0;
        // Through the first level and its room, and into the next level.
        for (int f = 0; f < 60 * 90 && player.levelsDone() < 2; ++f) {
            player.Act();
            game.Frames(1);
            composer.Compose(*game.engine, list);
            if (list.unchanged() && changes.frame->settled()) continue;
            changes.frame->DrawChanges(list);
            whole.frame->Draw(list);
            SDL_RenderPresent(changes.renderer);
            SDL_RenderPresent(whole.renderer);
            ++drawn;
            partial += changes.frame->lastDrawnShare() < 1;
            // A moving shape is drawn from a stand-in image until it holds still, and a frame with
            // more new turned shapes than a frame renders turns some by the renderer; such frames
            // differ where those are, by design.
            if (changes.frame->drewStandIns() || whole.frame->drewStandIns()) continue;
            ++compared;
            const SDL_Rect at = Differences(changes.surface, whole.surface);
            if (!SDL_RectEmpty(&at)) {
                std::string error;
                app::SnapshotRenderer::SavePng(changes.surface, std::filesystem::temp_directory_path() / "letterloft-changes.png", error);
                app::SnapshotRenderer::SavePng(whole.surface, std::filesystem::temp_directory_path() / "letterloft-whole.png", error);
                FAIL() << "frame " << f << " differs in " << at.w << " x " << at.h << " pixels at (" << at.x << ", " << at.y << "), having drawn "
                       << changes.frame->lastDrawnShare() * 100 << "% of it; both are in " << std::filesystem::temp_directory_path();
            }
        }
        EXPECT_EQ(player.levelsDone(), 2);
        // Most played frames change a little: were they all drawn whole, the test would show nothing.
        EXPECT_GT(partial, drawn / 2) << partial << " of " << drawn << " frames were drawn in patches";
        EXPECT_GT(compared, drawn / 3) << "only " << compared << " of " << drawn << " frames were exact enough to compare";
    }
    TTF_Quit();
}

}  // namespace
