/*
 * Plays a booted engine through the autoplayer and prints what it gets done. Each pass of the loop
 * lets the player act, then steps the engine by a sixtieth of a second; the callbacks for rooms
 * and the tutorial print at once, while a level's report is parked until that pass's step is over.
 * A stop flag, a stuck board or a spent frame budget also ends the loop, and the closing total is
 * printed whichever way it ended.
 */
#include "app/headless/AutoplayRun.h"

#include <cstdio>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/autoplay/Autoplayer.h"
#include "game/scenes/GameFacade.h"

namespace app {
namespace {

void PrintStoredKeys(engine::Engine& e) {
    std::string line = "stored:";
    for (const auto& [key, value] : e.prefs().Values()) line += " " + key + "=" + std::to_string(value);
    std::printf("%s\n", line.c_str());
}

}  // namespace

void RunAutoplay(engine::Engine& e, int levels, bool hints, const volatile std::sig_atomic_t* stop) {
    game::Autoplayer player(e, hints);
    const game::GameFacade front(e);
    // Reported after the frame that handles the next button's tap, so the award is in the balance.
    std::optional<game::Autoplayer::LevelReport> done;
    player.onLevelDone = [&done](const game::Autoplayer::LevelReport& r) { done = r; };
    player.onRoomDone = [&e, &front](const game::Autoplayer::RoomReport& r) {
        std::printf("room %s (scene %d): %d of %d parts bought, %d purchase(s) this visit%s, coins %d\n", r.roomID.c_str(),
                    r.sceneIndex, r.partsBought, r.parts, r.purchases, r.completed ? ", completed" : "", front.StoredBalance());
        PrintStoredKeys(e);
        std::fflush(stdout);
    };
    player.onTutorialDone = [&front](const game::Autoplayer::LevelReport& r) {
        std::printf("tutorial (scene %d): %d swaps, %.1f s, coins %d\n", r.sceneIndex, r.swaps, static_cast<double>(r.frames) / 60.0,
                    front.StoredBalance());
        std::fflush(stdout);
    };
    auto report = [&e, &front](const game::Autoplayer::LevelReport& r) {
        std::printf("level %d (scene %d): %d swaps, %d hints, %.1f s, coins %d\n", r.levelNumber, r.sceneIndex, r.swaps, r.hints,
                    static_cast<double>(r.frames) / 60.0, front.StoredBalance());
        PrintStoredKeys(e);
        std::fflush(stdout);
    };
    // Five minutes of play is 60 * 60 * 5 = 18000 frames. The budget is one pool with two levels'
    // worth to spare: 3 levels allow 18000 * 5 = 90000 frames, or 25 minutes, however unevenly the
    // levels use them.
    constexpr long long kFrameLimitPerLevel = 60LL * 60 * 5;
    long long frames = 0;
    for (; !(stop && *stop) && !player.stuck() && frames < kFrameLimitPerLevel * (levels + 2); ++frames) {
        // Done once the next word level after the last one played is up: its index is stored.
        if (player.levelsDone() >= levels && front.LevelWaiting()) break;
        player.Act();
        e.Step(1.0f / 60.0f);
        if (done) {
            report(*done);
            // Emptied so the next frame does not report the same level again.
            done.reset();
        }
    }
    if (player.stuck()) engine::Log::Error("autoplay: the board's letters cannot spell its words");
    std::printf("autoplay: %d level(s) played\n", player.levelsDone());
    PrintStoredKeys(e);
}

}  // namespace app
