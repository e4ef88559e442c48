#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "monkey/BoardWatch.h"
#include "monkey/Monkey.h"
#include "monkey/RoomWatch.h"
#include "support/BoardTestHelpers.h"

using testing_support::GameHarness;

namespace {

struct SeedRun {
    uint64_t seed = 0;
    int levelsWon = 0;
    int acts = 0;
    int frames = 0;
    int rooms = 0;
    int roomsCompleted = 0;
    std::string fault;  // empty when every check held and every level was won
};

// Opens the game on a word level the seed picks, with a balance the seed picks, and, for `levels`
// word levels in a row, does anything at random for a while from the level's first frame, lets the
// solver win it through taps, then keeps at it through the win panel, the room (buying parts as
// it goes) and the loads until the next word level is up; after the last level it goes on into
// the room once more, so that a room left behind is seen again. The board, the coins and the rooms
// are checked after every frame.
SeedRun RunSeed(const game::GameContent& content, uint64_t seed, int levels) {
    SeedRun run;
    run.seed = seed;
    const int levelCount = static_cast<int>(content.levels.levels.size());
    engine::PrefsValues stored = testing_support::StoredAtWordLevel(content, static_cast<int>(seed % static_cast<uint64_t>(levelCount)));
    stored["Cash"] = static_cast<int32_t>(seed % 3) * 25;
    GameHarness h(content, std::move(stored));
    h.engine->random().Seed(seed);
    h.Boot();
    engine::Engine& engine = *h.engine;
    monkey::Monkey player(engine, seed);
    monkey::BoardWatch board(engine);
    monkey::RoomWatch rooms(engine);
    auto ok = [&] { return board.ok() && rooms.ok(); };
    auto watch = [&] {
        board.AfterFrame();
        rooms.AfterFrame();
    };
    auto frame = [&] {
        engine.Step(1.0f / 60.0f);
        watch();
    };
    auto finish = [&](const std::string& fault) {
        player.Calm();
        run.acts = player.acts();
        run.frames = board.frames();
        run.rooms = rooms.roomsVisited();
        run.roomsCompleted = rooms.roomsCompleted();
        run.fault = !fault.empty() ? fault : !board.ok() ? board.fault() : rooms.fault();
        if (!run.fault.empty()) run.fault += " [after " + player.Describe() + "]";
        return run;
    };
    auto inRoom = [&] { return game::RoomManager::instance && &game::RoomManager::instance->gameObject().scene() == &engine.activeScene(); };
    // How often, per frame, the player takes the tap that moves on: seldom in a room with parts
    // for sale, so that there is time to shop, and soon once nothing is left to buy.
    auto moveOnOdds = [&]() -> uint32_t {
        if (!inRoom()) return 20;
        for (const auto& button : game::RoomManager::instance->purchaseButtons)
            if (button && !button->sold) return 90;
        return 30;
    };

    for (int level = 0; level < levels; ++level) {
        const int busy = 30 + static_cast<int>(player.Below(400));
        const int every = 2 + static_cast<int>(player.Below(8));
        for (int i = 0; i < busy && ok(); ++i) {
            player.Act(every);
            frame();
        }
        player.Calm();
        if (!ok()) return finish("");
        if (!testing_support::WinThroughTaps(engine, 60 * 120, watch))
            return finish(ok() ? "the solver could not win word level " + std::to_string(level + 1) : "");
        if (!ok()) return finish("");
        ++run.levelsWon;
        const bool last = level + 1 == levels;

        // On to the next word level: random acts all the way, and now and then the tap that moves
        // on. After the last level, up to the room and a while in it.
        const engine::Ref<game::ShuffleManager> won = testing_support::ActiveBoard(engine);
        int left = 60 * 90, inRoomFrames = 0;
        for (; left > 0 && ok(); --left) {
            game::ShuffleManager* active = testing_support::ActiveBoard(engine);
            const bool loading = game::LevelManager::Instance && game::LevelManager::Instance->isLoading();
            if (active && active != won.get() && !loading) break;
            // A player who stays sees a room they have filled complete.
            if (last && inRoom() && ++inRoomFrames > 90 && (moveOnOdds() != 30 || game::RoomManager::instance->completed())) break;
            const uint32_t moveOn = moveOnOdds();
            player.shopping = moveOn == 90;
            player.Act(inRoom() ? 3 : 4);
            if (player.Below(moveOn) == 0) {
                if (game::GameSettingsManager::Instance && game::GameSettingsManager::Instance->GetSettingsState()) {
                    if (auto* close = engine.Find("CloseButton")) testing_support::QueueUiTap(engine, *close);
                } else if (active && testing_support::WinPanelShown()) {
                    const auto* keeper = game::GameLevelManager::instance.get();
                    if (auto* next = keeper->winningScreenElement->gameObject().GetComponentInChildren<engine::Button>())
                        testing_support::QueueUiTap(engine, next->gameObject());
                } else if (!active && !last) {
                    if (auto* next = engine.Find("NextButton")) testing_support::QueueUiTap(engine, *next);
                }
            }
            frame();
        }
        player.Calm();
        player.shopping = false;
        if (!ok()) return finish("");
        if (left == 0) return finish(last ? "the room never came up after the last word level, or did not complete when full"
                                          : "no next word level came up after word level " + std::to_string(level + 1));
    }
    return finish("");
}

std::string Summary(const SeedRun& r) {
    std::ostringstream s;
    s << "seed " << r.seed << ": " << r.levelsWon << " levels won, " << r.rooms << " room visits (" << r.roomsCompleted << " rooms completed), " << r.acts << " random acts, "
      << r.frames << " frames";
    if (!r.fault.empty()) s << "; " << r.fault;
    return s.str();
}

// A few seeds, three levels each: part of every run of the suite, sanitizers included.
TEST(Monkey, RandomTapsNeverBreakTheBoardAndEveryLevelIsStillWon) {
    const auto content = testing_support::ShippedContent();
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        const SeedRun run = RunSeed(content, seed, 3);
        if (std::getenv("LETTERLOFT_MONKEY_TRACE")) std::cout << Summary(run) << "\n";
        EXPECT_TRUE(run.fault.empty()) << Summary(run);
        EXPECT_EQ(run.levelsWon, 3) << Summary(run);
    }
}

// The long run: LETTERLOFT_MONKEY_SEEDS=500 plays seeds 1 to 500, three levels each
// (LETTERLOFT_MONKEY_LEVELS changes that).
TEST(Monkey, LongRunOverManySeeds) {
    const char* seeds = std::getenv("LETTERLOFT_MONKEY_SEEDS");
    if (!seeds) GTEST_SKIP() << "set LETTERLOFT_MONKEY_SEEDS to run";
    const char* levelsText = std::getenv("LETTERLOFT_MONKEY_LEVELS");
    const int levels = levelsText ? std::atoi(levelsText) : 3;
    const auto count = static_cast<uint64_t>(std::strtoull(seeds, nullptr, 10));
    const auto content = testing_support::ShippedContent();
    uint64_t failed = 0;
    long acts = 0, won = 0;
    for (uint64_t seed = 1; seed <= count; ++seed) {
        const SeedRun run = RunSeed(content, seed, levels);
        acts += run.acts;
        won += run.levelsWon;
        if (!run.fault.empty() || run.levelsWon != levels) {
            ++failed;
            ADD_FAILURE() << Summary(run);
        }
    }
    std::cout << "monkey: " << count << " seeds, " << won << " levels won, " << acts << " random acts, " << failed << " seeds failed\n";
}

}  // namespace
