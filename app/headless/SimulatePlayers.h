// `--headless --simulate-players N`: a seeded cohort of model players (game::PlayerModel) plays
// the real game on the fixed 60 Hz clock, without drawing, each in sittings: a launch, play until
// the player puts the phone down, quit, and a relaunch on the same save hours later. Each player's
// analytics lines go to a folder of its own (DIR/player-0001/progression.jsonl, ...), stamped with
// the player's simulated calendar instead of the wall clock, so the same seed writes the same
// lines. Players run in worker processes (the game's managers live in process-wide fields, so one
// process holds one engine at a time), one per core this process may use.
#pragma once

#include <cstdint>
#include <filesystem>

#include "game/autoplay/PlayerModel.h"

namespace app {

struct SimulationOptions {
    int players = 0;
    uint64_t seed = 1;
    std::filesystem::path out = "players";
    std::filesystem::path contentDir;
    int workers = 0;  // 0: one per core this process may run on
    int lastLevel = game::PlayerModel::kLastLevel;  // every player stops by this level at the latest
};

struct SimulationTotals {
    int64_t players = 0;
    int64_t levels = 0;    // word levels won
    int64_t sittings = 0;
    int64_t hints = 0;
    int64_t stuck = 0;     // players whose board could not be solved, or who played on past every limit
    double gameSeconds = 0;  // game time played, every sitting of every player
    double seconds = 0;    // real time of the whole run
};

// Prints one line of totals; returns 0, 2 when the content would not load, 1 when the output could
// not be written or a worker failed.
int SimulatePlayers(const SimulationOptions& options, SimulationTotals* totals = nullptr);

}  // namespace app
