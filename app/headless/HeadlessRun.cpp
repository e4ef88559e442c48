/*
 * Boots the launched game, steps it for a set time or hands it to autoplay, then quits and
 * reports, with SIGINT and SIGTERM only raising a flag that both loops poll, so an interrupted run
 * still goes through Quit and EndRun.
 */
#include "app/headless/HeadlessRun.h"

#include "app/headless/AutoplayRun.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "game/scenes/GameFacade.h"

namespace app {
namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }

}  // namespace

int RunHeadless(LaunchedGame& game, const HeadlessOptions& options) {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    engine::Engine& e = *game.engine;
    e.Boot();

    // Make the sequencer's events visible in the log.
    game::GameFacade(e).LogLevelEvents();

    constexpr float kFrame = 1.0f / 60.0f;
    if (options.autoplayLevels > 0) {
        RunAutoplay(e, options.autoplayLevels, options.autoplayHints, &stopRequested);
    } else {
        // Rounds to the nearest frame: 0.99 s is 59.4 frames, so 59 are stepped; zero or less
        // steps none.
        const auto frames = static_cast<long long>(options.seconds * 60.0 + 0.5);
        for (long long i = 0; i < frames && !stopRequested; ++i) e.Step(kFrame);
    }
    e.Quit();
    return EndRun(game, "headless run ended after " + SecondsText(e.clock().time()) + " s of game time");
}

}  // namespace app
