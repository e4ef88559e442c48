// Frame costs of the draw list; each case's goal is registered next to it and checked after the run.
// A busy frame: 40 letter cards (sprite + world text), 30 coins, a header, a panel with text, and
// a progress bar, as a word level with a coin burst shows them.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchGoals.h"
#include "app/render/FontLocator.h"
#include "app/render/SdlFrameRenderer.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/Composer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/scenes/ArtLibrary.h"

namespace {

// Builds still scenes in an engine and times three things on them: composing a draw list, drawing
// that list with SDL's software renderer, and drawing turned cards against upright ones. The
// engine's scene is composed into a DrawList, and the frame renderer then draws that list. Warm-up
// passes come before the timed loops, so these measure a repeated frame and not a first one. The
// goals are registered by namespace-scope initialisers, which run before main hands over to
// RunWithGoals, and they find their case by its full benchmark name.
engine::SpriteRef Art(const char* name) { return std::make_shared<engine::Sprite>(game::ArtLibrary::Describe(name)); }

// A letter card as the board shows one: the card's sprite and, on it, its letter.
engine::Transform& AddLetterCard(engine::Scene& scene, std::string name, const engine::SpriteRef& card, engine::Vector3 at, char letter) {
    auto& o = scene.CreateObject(std::move(name));
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = card;
    r.size = {1.3f, 1.3f};
    r.sortingOrder = 1;
    // The letter hangs under the card's transform, so a caller that turns the returned transform
    // turns card and letter as one.
    auto& face = scene.CreateObject("Letter", &o.transform());
    face.transform().SetPosition(o.transform().position());
    auto& text = face.AddComponent<engine::WorldText>();
    text.text = std::string(1, letter);
    text.fontSize = 0.8f;
    text.color = {0.22f, 0.17f, 0.27f, 1};
    // One above the card's 1, so the letter lies over its card; the busy scene's coins take 5.
    text.sortingOrder = 2;
    return o.transform();
}

// World objects are placed in the camera's units around the origin, canvas objects in pixels of a
// 1080 x 1920 screen.
void BuildBusyScene(engine::Scene& scene) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 9.6f;

    const auto card = Art("card"), coin = Art("coin"), panel = Art("rounded_panel"), bar = Art("rounded_bar"),
               button = Art("rounded_button"), gear = Art("icon_gear");
    // Exactly 40 letters, one for each card of the loop below; more cards need a longer string, or
    // letters[i] runs past its end.
    const char* letters = "WORDSWAPLETTERLOFTCARDSPUZZLEROOMSCOINSX";
    // Six columns, so seven rows with four cards in the last. Card 7 is in column 1, row 1, at x
    // -2.25, y 3.0. The tilt cycles through -2 to 2 degrees, which leaves one card in five
    // upright.
    for (int i = 0; i < 40; ++i)
        AddLetterCard(scene, "Card" + std::to_string(i), card,
                      {-3.75f + static_cast<float>(i % 6) * 1.5f, 4.5f - static_cast<float>(i / 6) * 1.5f, 0}, letters[i])
            .SetLocalEulerAngles({0, 0, static_cast<float>(i % 5) - 2});
    // Ten columns by three rows: coin 29 lands at x 4.1, y -5.1. The top row of coins overlaps the
    // lowest cards a little, so their sorting order matters.
    for (int i = 0; i < 30; ++i) {
        auto& o = scene.CreateObject("Coin" + std::to_string(i));
        o.transform().SetPosition({-4 + static_cast<float>(i % 10) * 0.9f, -6.5f + static_cast<float>(i / 10) * 0.7f, -1});
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.sprite = coin;
        r.size = {0.6f, 0.6f};
        r.sortingOrder = 5;
    }

    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().sortingOrder = 100;
    // Positions are absolute, even under a parent: the gear is given x 980 inside a header centred
    // on 540. Without a parent the image goes directly under the canvas. The returned reference
    // lets the caller hang children on it or set its fill.
    auto image = [&](const char* name, engine::Vector2 at, engine::Vector2 size, engine::SpriteRef sprite, engine::Color color,
                     engine::Transform* parent = nullptr) -> engine::Image& {
        auto& o = scene.CreateObject(name, parent ? parent : &canvas.transform());
        o.transform().SetPosition({at.x, at.y, 0});
        o.AddComponent<engine::UIRect>().size = size;
        auto& img = o.AddComponent<engine::Image>();
        img.sprite = std::move(sprite);
        img.color = color;
        return img;
    };
    // The text box follows from the font size: 12 times as wide and 1.4 times as high, so size 60
    // gives 720 x 84.
    auto label = [&](const char* name, engine::Vector2 at, const char* text, float size, engine::Transform& parent) {
        auto& o = scene.CreateObject(name, &parent);
        o.transform().SetPosition({at.x, at.y, 0});
        o.AddComponent<engine::UIRect>().size = {size * 12, size * 1.4f};
        auto& l = o.AddComponent<engine::TextLabel>();
        l.text = text;
        l.fontSize = size;
        l.color = {0.22f, 0.17f, 0.27f, 1};
    };
    auto& header = image("Header", {540, 1830}, {1080, 180}, panel, {1, 0.98f, 0.94f, 1});
    label("Coins", {300, 1830}, "1250", 60, header.transform());
    label("Level", {700, 1830}, "Level 12", 60, header.transform());
    image("Gear", {980, 1830}, {130, 130}, gear, {0.96f, 0.55f, 0.26f, 1}, &header.transform());
    auto& dialog = image("Dialog", {540, 700}, {820, 420}, panel, {1, 0.98f, 0.94f, 1});
    // Sits on the dialog's own object, above the title, body and button parented to it, so the
    // frame includes a see-through group.
    dialog.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.9f;
    label("Title", {540, 820}, "Well spelled!", 72, dialog.transform());
    label("Body", {540, 720}, "Three words, one swap to spare", 40, dialog.transform());
    image("Next", {540, 580}, {360, 120}, button, {0.96f, 0.55f, 0.26f, 1}, &dialog.transform());
    label("NextLabel", {540, 580}, "Next", 54, dialog.transform());
    image("BarBack", {540, 1650}, {700, 56}, bar, {0.90f, 0.84f, 0.76f, 1});
    image("BarFill", {540, 1650}, {700, 56}, bar, {0.96f, 0.55f, 0.26f, 1}).SetFillAmount(0.6f);
}

// One step is run after boot so that the scene has lived through a frame. The benchmarks never
// step it again, so each compose sees the same scene.
std::unique_ptr<engine::Engine> MakeBusyEngine() {
    auto e = std::make_unique<engine::Engine>();
    e->RegisterScene(0, "busy", BuildBusyScene);
    e->Boot();
    e->Step(1.0f / 60);
    return e;
}

// Times Compose alone, into one list that is reused from frame to frame, as the allocation goal
// requires.
void BM_ComposeBusyFrame(benchmark::State& state) {
    auto e = MakeBusyEngine();
    engine::Composer composer;
    engine::DrawList list;
    for (int i = 0; i < 3; ++i) composer.Compose(*e, list);  // warm up the list's storage
    uint64_t frames = 0;
    // Taken after the warm-up; storage grown there would otherwise count against the goal of zero.
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        composer.Compose(*e, list);
        // Keeps the compiler from dropping work whose result nobody reads.
        benchmark::DoNotOptimize(list.commands().data());
        ++frames;
    }
    // Read before the counters are filled in, because adding an entry to state.counters can itself
    // allocate.
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["commands"] = static_cast<double>(list.commands().size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_ComposeBusyFrame)->Unit(benchmark::kMicrosecond);
const bool kComposeGoal = bench::AddGoal({"BM_ComposeBusyFrame", bench::kTime, 50e-6, "composing a busy frame costs at most 50 us"});
// The limit is zero, so a single allocation in 1000 frames, a share of 0.001, already exceeds it.
const bool kComposeAllocationGoal =
    bench::AddGoal({"BM_ComposeBusyFrame", "allocs_per_frame", 0, "composing a warmed-up list allocates nothing"});

// At the sizes the game draws: the window's default and the snapshots' full size.
void BM_RasteriseBusyFrame(benchmark::State& state, int width, int height) {
    std::string error;
    auto fonts = app::FontLocator::Locate(app::FontLocator::SearchFolders(""), error);
    // TTF_Init is not reached without fonts, so the message comes from the locator in that case
    // and from SDL_ttf otherwise. Nothing has been created yet, so returning here leaves nothing
    // to release.
    if (!fonts || TTF_Init() != 0) {
        state.SkipWithError(fonts ? TTF_GetError() : error.c_str());
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);  // as snapshots draw
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // Has a block of its own so that it is destroyed before the renderer it draws with and
        // before TTF_Quit; anything it holds from either must go first.
        app::SdlFrameRenderer frame(renderer, *fonts);
        if (!frame.Open(error)) {
            state.SkipWithError(error.c_str());
        } else {
            auto e = MakeBusyEngine();
            engine::Composer composer;
            engine::DrawList list;
            // Composed once, outside the loop: the timed part draws the same finished list again
            // and again.
            composer.Compose(*e, list);
            frame.Draw(list);  // fills the glyph cache
            for (auto _ : state) {
                frame.Draw(list);
                // SDL may queue draw calls until the present, so the present belongs inside the
                // timed part.
                SDL_RenderPresent(renderer);
            }
            state.counters["commands"] = static_cast<double>(list.commands().size());
        }
    }
    // The software renderer draws into the surface, so it goes before the surface does.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
}
BENCHMARK_CAPTURE(BM_RasteriseBusyFrame, 540x960, 540, 960)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RasteriseBusyFrame, 1080x1920, 1080, 1920)->Unit(benchmark::kMillisecond);
// The larger size has four times the pixels but is allowed twice the time. With &&, the second
// goal is registered if the first call returns true.
const bool kRasterGoal = bench::AddGoal({"BM_RasteriseBusyFrame/540x960", bench::kTime, 4e-3,
                                         "drawing a busy frame at 540 x 960 with the software back-end takes at most 4 ms"}) &&
                         bench::AddGoal({"BM_RasteriseBusyFrame/1080x1920", bench::kTime, 8e-3,
                                         "drawing a busy frame at 1080 x 1920 with the software back-end takes at most 8 ms"});

// A board of `cards` letter cards drawn whole, frame after frame, alternately upright and at rest
// and turning (each card a little further round every frame, as a card does while it spins on its
// way), so both boards meet the same load on the machine. The window's renderer draws them, moving
// shapes quickly. The goal is on the ratio of the two.
void BM_TurningAgainstRestingCards(benchmark::State& state, int cards) {
    std::string error;
    auto fonts = app::FontLocator::Locate(app::FontLocator::SearchFolders(""), error);
    if (!fonts || TTF_Init() != 0) {
        state.SkipWithError(fonts ? TTF_GetError() : error.c_str());
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        app::SdlFrameRenderer frame(renderer, *fonts);
        frame.SetQuickWhileMoving(true);
        if (!frame.Open(error)) {
            state.SkipWithError(error.c_str());
        } else {
            auto e = std::make_unique<engine::Engine>();
            e->RegisterScene(0, "cards", [cards](engine::Scene& scene) {
                auto& cameraObject = scene.CreateObject("Main Camera");
                cameraObject.SetTag("MainCamera");
                cameraObject.transform().SetPosition({0, 0, -10});
                cameraObject.AddComponent<engine::Camera>().orthographicSize = 9.6f;
                const auto card = Art("card");
                for (int i = 0; i < cards; ++i)
                    AddLetterCard(scene, "Card", card, {-3.75f + static_cast<float>(i % 6) * 1.5f, 6.5f - static_cast<float>(i / 6) * 1.6f, 0},
                                  static_cast<char>('A' + i % 26));
            });
            e->Boot();
            // Cards are found by the name given above; their letters are called "Letter" and are
            // left out, as they turn with their card. The pointers stay good while the engine
            // keeps this scene.
            std::vector<engine::Transform*> turning;
            for (const auto& o : e->activeScene().objects())
                if (o->name() == "Card") turning.push_back(&o->transform());
            engine::Composer composer;
            engine::DrawList list;
            double rest = 0, turned = 0;
            int frameNumber = 0;
            // Poses the cards, composes, then draws, and returns the seconds spent on drawing and
            // presenting alone. Composing stays off the clock, so a difference between the two
            // poses comes from the renderer.
            const auto drawn = [&](bool turn) {
                // Cards stand 7 degrees apart and move on 2.71828 degrees a frame: card 3 in frame
                // 10 is at 21 + 27.18 = 48.18 degrees. Upright cards get an explicit 0, which
                // undoes the previous turned draw.
                for (std::size_t i = 0; i < turning.size(); ++i)
                    turning[i]->SetLocalEulerAngles({0, 0, turn ? static_cast<float>(i) * 7 + static_cast<float>(frameNumber) * 2.71828f : 0});
                composer.Compose(*e, list);
                const auto start = std::chrono::steady_clock::now();
                frame.Draw(list);
                SDL_RenderPresent(renderer);
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            };
            // Ten untimed pairs fill what the renderer caches. frameNumber runs on to 10, so the
            // measured frames continue with new angles.
            for (int warm = 0; warm < 10; ++warm, ++frameNumber) drawn(false), drawn(true);
            for (auto _ : state) {
                // The benchmark's own time covers both draws and both composes, so the goal goes
                // by the counter below instead.
                rest += drawn(false);
                turned += drawn(true);
                ++frameNumber;
            }
            const double n = static_cast<double>(state.iterations());
            // Mean per draw: 0.8 s over 200 iterations gives 4 ms.
            state.counters["rest_ms"] = 1e3 * rest / n;
            state.counters["turning_ms"] = 1e3 * turned / n;
            // Both sums cover the same number of draws, so they divide directly: 0.88 s against
            // 0.80 s is 1.10, just at the limit.
            state.counters["turning_over_rest"] = turned / rest;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
}
// The first 10 is the case's name, the second its card count. Iterations(200) becomes part of the
// full name, so the goals below must change with it.
BENCHMARK_CAPTURE(BM_TurningAgainstRestingCards, 10, 10)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_TurningAgainstRestingCards, 40, 40)->Unit(benchmark::kMillisecond)->Iterations(200);
const bool kTurningGoal = bench::AddGoal({"BM_TurningAgainstRestingCards/10/iterations:200", "turning_over_rest", 1.10,
                                          "10 turning cards cost at most 10% more to draw than the same cards at rest"}) &&
                          bench::AddGoal({"BM_TurningAgainstRestingCards/40/iterations:200", "turning_over_rest", 1.10,
                                          "40 turning cards cost at most 10% more to draw than the same cards at rest"});

}  // namespace

int main(int argc, char** argv) { return bench::RunWithGoals(argc, argv); }
