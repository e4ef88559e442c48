#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "monkey/BoardWatch.h"
#include "monkey/Monkey.h"
#include "support/BoardTestHelpers.h"

using testing_support::GameHarness;

namespace {

struct SeedRun {
    uint64_t seed = 0;
    int levelsWon = 0;
    int taps = 0;
    int frames = 0;
    std::string fault;  // empty when every check held and every level was won
};

std::string Taps(const monkey::Monkey& m) {
    std::ostringstream s;
    s << m.taps() << " taps (" << m.cardTaps << " on cards, " << m.buttonTaps << " on buttons, " << m.spaceTaps << " on empty space)";
    return s.str();
}

// Opens the game on a word level the seed picks and, for `levels` word levels in a row, taps at
// random for a while from the level's first frame, lets the solver win it through taps, then taps at
// random through the win panel, the room and the loads until the next word level is up. The board
// is checked after every frame.
SeedRun RunSeed(const game::GameContent& content, uint64_t seed, int levels) {
    SeedRun run;
    run.seed = seed;
    const int levelCount = static_cast<int>(content.levels.levels.size());
    GameHarness h(content, testing_support::StoredAtWordLevel(content, static_cast<int>(seed % static_cast<uint64_t>(levelCount))));
    h.engine->random().Seed(seed);
    h.Boot();
    engine::Engine& engine = *h.engine;
    monkey::Monkey player(engine, seed);
    monkey::BoardWatch watch(engine);
    auto frame = [&] {
        engine.Step(1.0f / 60.0f);
        watch.AfterFrame();
    };
    auto finish = [&](const std::string& fault) {
        run.taps = player.taps();
        run.frames = watch.frames();
        run.fault = fault.empty() ? watch.fault() : fault;
        if (!run.fault.empty()) run.fault += " [after " + Taps(player) + "]";
        return run;
    };

    for (int level = 0; level < levels; ++level) {
        const int busy = 30 + static_cast<int>(player.Below(400));
        const int every = 2 + static_cast<int>(player.Below(8));
        for (int i = 0; i < busy && watch.ok(); ++i) {
            player.Act(every);
            frame();
        }
        if (!watch.ok()) return finish("");
        if (!testing_support::WinThroughTaps(engine, 60 * 120, [&] { watch.AfterFrame(); }))
            return finish(watch.ok() ? "the solver could not win word level " + std::to_string(level + 1) : "");
        if (!watch.ok()) return finish("");
        ++run.levelsWon;
        if (level + 1 == levels) break;

        // On to the next word level: random taps all the way, and now and then the tap that moves on.
        const engine::Ref<game::ShuffleManager> won = testing_support::ActiveBoard(engine);
        int left = 60 * 60;
        for (; left > 0 && watch.ok(); --left) {
            game::ShuffleManager* board = testing_support::ActiveBoard(engine);
            const bool loading = game::LevelManager::Instance && game::LevelManager::Instance->isLoading();
            if (board && board != won.get() && !loading) break;
            player.Act(4);
            if (player.Below(20) == 0) {
                if (game::GameSettingsManager::Instance && game::GameSettingsManager::Instance->GetSettingsState()) {
                    if (auto* close = engine.Find("CloseButton")) testing_support::QueueUiTap(engine, *close);
                } else if (board && testing_support::WinPanelShown()) {
                    const auto* level = game::GameLevelManager::instance.get();
                    if (auto* next = level->winningScreenElement->gameObject().GetComponentInChildren<engine::Button>())
                        testing_support::QueueUiTap(engine, next->gameObject());
                } else if (!board) {
                    if (auto* next = engine.Find("NextButton")) testing_support::QueueUiTap(engine, *next);
                }
            }
            frame();
        }
        if (!watch.ok()) return finish("");
        if (left == 0) return finish("no next word level came up after word level " + std::to_string(level + 1));
    }
    return finish("");
}

std::string Summary(const SeedRun& r) {
    std::ostringstream s;
    s << "seed " << r.seed << ": " << r.levelsWon << " levels won, " << r.taps << " random taps, " << r.frames << " frames";
    if (!r.fault.empty()) s << "; " << r.fault;
    return s.str();
}

// A few seeds, two levels each: part of every run of the suite, sanitizers included.
TEST(Monkey, RandomTapsNeverBreakTheBoardAndEveryLevelIsStillWon) {
    const auto content = testing_support::ShippedContent();
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        const SeedRun run = RunSeed(content, seed, 2);
        EXPECT_TRUE(run.fault.empty()) << Summary(run);
        EXPECT_EQ(run.levelsWon, 2) << Summary(run);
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
    long taps = 0, won = 0;
    for (uint64_t seed = 1; seed <= count; ++seed) {
        const SeedRun run = RunSeed(content, seed, levels);
        taps += run.taps;
        won += run.levelsWon;
        if (!run.fault.empty() || run.levelsWon != levels) {
            ++failed;
            ADD_FAILURE() << Summary(run);
        }
    }
    std::cout << "monkey: " << count << " seeds, " << won << " levels won, " << taps << " random taps, " << failed << " seeds failed\n";
}

}  // namespace
