// Drawing the real game while it is played: the shipped level with the most cards, autoplayed from
// the deal to the win panel (cards fly on every swap, each spelled word waves and gathers), each
// frame composed and rasterised at 1080 x 1920 with the software back-end. Only frames whose draw
// list changed are timed; the others are not drawn at all. "whole" redraws every changed frame
// edge to edge, "changes" redraws only what changed, as the window does.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGoals.h"
#include "app/GameLauncher.h"
#include "app/render/FontLocator.h"
#include "app/render/ScreenFit.h"
#include "app/render/SdlFrameRenderer.h"
#include "engine/Composer.h"
#include "engine/render/DrawList.h"
#include "game/autoplay/Autoplayer.h"
#include "game/board/ShuffleManager.h"
#include "game/content/WordLevel.h"
#include "game/level/LevelManager.h"

namespace {

// The number the player sees on the level with the most cards.
int32_t BusiestLevelNumber(const game::GameContent& content) {
    std::size_t best = 0, cards = 0;
    const auto& levels = content.levels.levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::size_t n = 0;
        for (const game::WordSlot& slot : levels[i].words) n += game::BoardLetters(slot.word).size();
        if (n > cards) {
            cards = n;
            best = i;
        }
    }
    return (content.scenes.tutorialLevelAvailable ? 2 : 1) + static_cast<int32_t>(best);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void BM_BusiestBoardFrame(benchmark::State& state, bool changesOnly) {
    std::string error;
    auto fonts = app::FontLocator::Locate(app::FontLocator::SearchFolders(""), error);
    if (!fonts || TTF_Init() != 0) {
        state.SkipWithError(fonts ? TTF_GetError() : error.c_str());
        return;
    }
    constexpr int kWidth = 1080, kHeight = 1920;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<double> frames;  // seconds of drawing, one per changed frame
    std::size_t commands = 0;
    for (auto _ : state) {
        char folder[] = "/tmp/letterloft-raster-XXXXXX";
        if (!mkdtemp(folder)) {
            state.SkipWithError("cannot make a save folder");
            break;
        }
        app::FontFiles files = *fonts;
        app::SdlFrameRenderer frame(renderer, files);
        frame.SetQuickWhileMoving(changesOnly);
        app::LaunchOptions options;
        options.contentDir = app::FindContentDir("", nullptr);
        options.saveDir = folder;
        options.seed = 1;
        std::optional<app::LaunchedGame> game;
        if (auto content = app::ReadContent(options.contentDir))
            game = app::LaunchGame((options.startAt = app::StartAt{app::StartAt::Kind::Level, BusiestLevelNumber(*content), {}}, options));
        if (!game || !frame.Open(error)) {
            state.SkipWithError(game ? error.c_str() : "the game's content would not load");
            break;
        }
        engine::Engine& e = *game->engine;
        e.screen() = app::FitScreen(kWidth, kHeight, {});
        e.Boot();
        game::Autoplayer player(e, false, false);
        engine::Composer composer;
        engine::DrawList list;
        // From the first frame of the level (past the loading screen) to its win panel's next button.
        bool inLevel = false;
        for (int f = 0; f < 60 * 120 && player.levelsDone() == 0 && !player.stuck(); ++f) {
            player.Act();
            e.Step(1.0f / 60);
            composer.Compose(e, list);
            const bool counted = inLevel;
            inLevel = inLevel || (game::ShuffleManager::instance && game::LevelManager::Instance &&
                                  !game::LevelManager::Instance->isLoading());
            if (list.unchanged() && (!changesOnly || frame.settled())) continue;
            const auto start = std::chrono::steady_clock::now();
            if (changesOnly) frame.DrawChanges(list);
            else frame.Draw(list);
            SDL_RenderPresent(renderer);
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            if (counted) frames.push_back(spent.count());
            commands = std::max(commands, list.commands().size());
        }
        if (player.levelsDone() == 0) state.SkipWithError("the level was not won within two minutes of play");
        e.Quit();
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
    double sum = 0;
    for (double s : frames) sum += s;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["commands"] = static_cast<double>(commands);
    state.counters["mean_ms"] = frames.empty() ? 0 : 1e3 * sum / static_cast<double>(frames.size());
    state.counters["p95_ms"] = 1e3 * Percentile(frames, 0.95);
    state.counters["max_ms"] = 1e3 * Percentile(frames, 1.0);
}
BENCHMARK_CAPTURE(BM_BusiestBoardFrame, whole, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BusiestBoardFrame, changes, true)->Unit(benchmark::kMillisecond)->Iterations(1);
// "whole" is the yardstick (every changed frame redrawn edge to edge, as before the window drew
// changes only); the goals are the window's.
const bool kBusyGoals = bench::AddGoal({"BM_BusiestBoardFrame/changes/iterations:1", "mean_ms", 4,
                                        "a played frame of the busiest board takes at most 4 ms to draw on average"}) &&
                        bench::AddGoal({"BM_BusiestBoardFrame/changes/iterations:1", "p95_ms", 8,
                                        "19 of 20 played frames of the busiest board take at most 8 ms to draw"});

}  // namespace
