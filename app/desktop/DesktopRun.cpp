#include "app/desktop/DesktopRun.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/desktop/DesktopInput.h"
#include "app/desktop/EventScript.h"
#include "app/desktop/WindowIcon.h"
#include "app/render/FontLocator.h"
#include "app/render/SdlFrameRenderer.h"
#include "app/render/SnapshotRenderer.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/Composer.h"
#include "engine/render/DrawList.h"
#include "game/scenes/GameFacade.h"

#ifdef LETTERLOFT_DESKTOP_AUDIO
#include "app/desktop/audio/DesktopAudio.h"
#endif

namespace app {
namespace {

// A frame that took longer than this (a stall, a breakpoint, a dragged window) counts as this long,
// so the game does not leap ahead.
constexpr double kLongestFrame = 1.0 / 3.0;

volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }

std::unique_ptr<engine::AudioDevice> MakeAudio(game::GameAssets& assets) {
#ifdef LETTERLOFT_DESKTOP_AUDIO
    return MakeDesktopAudio(assets);
#else
    (void)assets;
    return std::make_unique<engine::SilentAudioDevice>();
#endif
}

// Owns what SDL hands out, and gives it back in the right order.
struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlFrameRenderer> frame;
    bool video = false, ttf = false;
    ~SdlSession() {
        frame.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        // All of SDL, not just video: its session-bus connection only closes with SDL_Quit.
        SDL_Quit();
    }
};

bool OutputLost(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) return true;
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: return true;
        default: return false;
    }
}

double Seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    std::string error;
    ok = ok && SnapshotRenderer::SavePng(surface, file, error);
    SDL_FreeSurface(surface);
    if (ok) engine::Log::Info("screenshot written to " + file.string());
    else engine::Log::Error("screenshot " + file.string() + " failed: " + (error.empty() ? SDL_GetError() : error));
    return ok;
}

}  // namespace

int RunDesktop(LaunchedGame& game, const DesktopOptions& options) {
    std::string error;
    std::optional<EventScript> script;
    if (!options.script.empty() && !(script = EventScript::Load(options.script, error))) {
        std::fprintf(stderr, "letterloft: %s\n", error.c_str());
        return 1;
    }
    SdlSession sdl;
    // Touches are handled as touches; SDL must not also turn mouse clicks into touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL would fall back to its invisible offscreen driver where there is no display; a window
    // nobody can see is no window, so only drivers that show something are tried, unless the
    // player names one in SDL_VIDEODRIVER.
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        std::string drivers;
        if (SDL_getenv("WAYLAND_DISPLAY")) drivers += "wayland,";
        if (SDL_getenv("DISPLAY")) drivers += "x11,";
        drivers += "kmsdrm";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    sdl.video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (sdl.video)
        sdl.window = SDL_CreateWindow("Letterloft", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) {
        std::fprintf(stderr, "letterloft: cannot open a window (%s); run with --headless to play without a display\n",
                     SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(sdl.window, 270, 480);
    SetWindowIcon(sdl.window);
    if (!options.softwareRenderer)
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        std::fprintf(stderr, "letterloft: cannot draw into the window (%s); run with --headless to play without a display\n",
                     SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl.renderer, &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    engine::Log::Info(std::string("window: ") + info.name + " renderer" + (vsync ? " with vsync" : ""));

    auto fonts = FontLocator::Locate(FontLocator::SearchFolders(options.fontDir), error);
    if (!fonts) {
        std::fprintf(stderr, "letterloft: cannot draw the game: %s\n", error.c_str());
        return 1;
    }
    sdl.ttf = TTF_Init() == 0;
    sdl.frame = std::make_unique<SdlFrameRenderer>(sdl.renderer, *fonts);
    // Things in motion are drawn from stand-in images until they hold still (see ShapeCache).
    sdl.frame->SetQuickWhileMoving(true);
    if (!sdl.ttf || !sdl.frame->Open(error)) {
        std::fprintf(stderr, "letterloft: cannot draw the game: %s\n", sdl.ttf ? error.c_str() : TTF_GetError());
        return 1;
    }

    engine::Engine& e = *game.engine;
    e.SetAudioDevice(MakeAudio(*game.assets));
    // The game's screen takes the window's shape; a resize reshapes it and the engine lays the
    // screen canvases out again at its next frame.
    DesktopInput input;
    auto measureWindow = [&] {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(sdl.window, &ww, &wh);
        SDL_GetRendererOutputSize(sdl.renderer, &ow, &oh);
        const float basis = options.safeBasisWidth > 0 ? options.safeBasisWidth : static_cast<float>(options.width);
        const float toOutput = static_cast<float>(ow) / basis;
        const SafeInsets& in = options.safeInsets;
        engine::ScreenInfo& screen = e.screen();
        screen = FitScreen(ow, oh, {in.left * toOutput, in.top * toOutput, in.right * toOutput, in.bottom * toOutput});
        input.SetWindow(ww, wh, ow, oh, ScreenFit({screen.width, screen.height}, ow, oh));
    };
    measureWindow();
    e.Boot();

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    std::vector<SnapshotRequest> shots = options.screenshots;
    std::stable_sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::size_t nextShot = 0;

    engine::Composer composer;
    engine::DrawList list;
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    bool running = true, paused = false;
    while (running && !stopRequested) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const double elapsed = Seconds(start, frameStart);
        if (script) script->PushDue(elapsed, input);

        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // The window's pixels may be gone (uncovered, resized, a lost device): draw it all again.
            if (OutputLost(event)) sdl.frame->Invalidate();
            switch (input.Handle(event, e.input())) {
                case DesktopInput::Action::Quit: running = false; break;
                case DesktopInput::Action::ToggleSettings: if (!paused) game::GameFacade(e).ToggleSettings(); break;
                case DesktopInput::Action::Resized: measureWindow(); break;
                case DesktopInput::Action::Pause:
                    if (!paused) {
                        paused = true;
                        e.SetApplicationPaused(true);  // saves the progress
                    }
                    break;
                case DesktopInput::Action::Resume:
                    if (paused) {
                        paused = false;
                        e.SetApplicationPaused(false);
                        last = SDL_GetPerformanceCounter();  // time away is not game time
                    }
                    break;
                case DesktopInput::Action::None: break;
            }
        }
        if (options.quitAfter > 0 && elapsed >= options.quitAfter) running = false;
        if (!running) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        if (!paused) e.Step(static_cast<float>(std::min(Seconds(last, now), kLongestFrame)));
        last = now;

        composer.Compose(e, list);
        // A frame that shows what the last one showed is neither drawn nor presented: a board
        // waiting for a tap costs the composing alone. A screenshot wants the frame on the output.
        const bool shotDue = nextShot < shots.size() && elapsed >= shots[nextShot].time;
        if (!list.unchanged() || !sdl.frame->settled() || shotDue) {
            sdl.frame->DrawChanges(list);
            while (nextShot < shots.size() && elapsed >= shots[nextShot].time) SaveScreenshot(sdl.renderer, shots[nextShot++].file);
            SDL_RenderPresent(sdl.renderer);
        }

        // Keep to the game's frame rate where vsync does not already hold us to it; a minimised
        // window only waits for events.
        const int fps = e.targetFrameRate() > 0 ? e.targetFrameRate() : 60;
        const double spent = Seconds(frameStart, SDL_GetPerformanceCounter());
        const double budget = 1.0 / fps;
        if (paused && (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_MINIMIZED)) SDL_WaitEventTimeout(nullptr, 100);
        else if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
    }
    // Screenshots asked for after the last frame are taken of it, so a script can end with one.
    if (nextShot < shots.size()) sdl.frame->Draw(list);
    for (; nextShot < shots.size(); ++nextShot) SaveScreenshot(sdl.renderer, shots[nextShot].file);
    e.Quit();
    // The sound device goes before SDL does.
    e.SetAudioDevice(std::make_unique<engine::SilentAudioDevice>());
    return EndRun(game, "window closed after " + SecondsText(Seconds(start, SDL_GetPerformanceCounter())) + " s");
}

}  // namespace app
