// How one simulated player behaves: a few traits drawn from the player's seed (skill, pace,
// patience, how long a sitting lasts) and the choices they lead to: how long to look at the board
// before a tap, whether the next swap is a wrong one, when to pay for a hint, when to put the
// phone down and when to stop playing for good. It knows nothing of the engine, so the same seed
// always makes the same player; HumanPlayer carries its choices out as taps.
#pragma once

#include <cstdint>

namespace game {

// splitmix64: small, and the same sequence with every standard library.
class SimulationRandom {
public:
    explicit SimulationRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // Uniform in [0, 1).
    double Unit();
    // Uniform integer in [0, n); 0 when n is 0.
    uint32_t Below(uint32_t n);
    // A normal deviate (mean 0, spread 1).
    double Normal();

private:
    uint64_t state_;
};

// A seed of its own for each player of a cohort, and for each launch of that player.
uint64_t MixSeed(uint64_t seed, uint64_t a, uint64_t b = 0);

struct PlayerTraits {
    double skill = 0.5;               // 0: swaps half at random; 1: rarely wrong
    double secondsPerTap = 2.0;       // look at the board before a swap, on a small board
    double patience = 1.0;            // above 1 stays longer
    double sittingMinutes = 8;        // a typical sitting
    int32_t wrongBeforeHint = 3;      // wrong swaps in a row that make them ask for a hint
};

class PlayerModel {
public:
    // Players stop by this level at the latest, whatever their patience: the cohort's horizon.
    static constexpr int32_t kLastLevel = 120;
    int32_t lastLevel = kLastLevel;

    explicit PlayerModel(uint64_t seed);
    // A player of the given traits (tests pick them), its choices still drawn from `seed`.
    PlayerModel(uint64_t seed, const PlayerTraits& traits);

    const PlayerTraits& traits() const { return traits_; }
    SimulationRandom& random() { return random_; }

    // Seconds of game time spent looking before the first tap of the next swap, on a board of
    // `letters` cards of which `misplaced` are still wrong.
    double ThinkSeconds(int32_t letters, int32_t misplaced);
    // Whether the next swap goes wrong: likelier on larger boards, and for the less skilled.
    double MistakeChance(int32_t letters) const;
    bool MakesMistake(int32_t letters);
    // Stuck (this many wrong swaps in a row) and able to pay.
    bool WantsHint(int32_t wrongInARow, int32_t balance, int32_t price) const;
    // After a wrong swap: gives up on the level and puts the phone down.
    bool QuitsMidLevel(int32_t wrongInARow);

    // The end of a won level: `level` as the game shows it, `wrongSwaps` in that level.
    enum class Next { Play, EndSitting, Stop };
    Next AfterLevel(int32_t level, int32_t wrongSwaps);
    // The end of a sitting (after AfterLevel's EndSitting, or a mid-level quit): comes back, or not.
    bool ComesBack();
    // Hours between two sittings, as the line stamps show them.
    double BreakSeconds();

    // Time at the board across every sitting, seconds of game time; the simulation adds each
    // sitting's share when it ends.
    double secondsPlayed = 0;
    double sittingSeconds = 0;  // of the sitting under way, updated by the driver
    int32_t sittings = 0;

private:
    void PlanSitting();

    SimulationRandom random_;
    PlayerTraits traits_;
    double sittingPlan_ = 0;  // seconds this sitting is meant to last
    int32_t recentWrong_ = 0; // wrong swaps of the last few levels, fading
};

}  // namespace game
