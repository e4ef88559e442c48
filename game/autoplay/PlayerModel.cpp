#include "game/autoplay/PlayerModel.h"

#include <algorithm>
#include <cmath>

namespace game {

uint64_t SimulationRandom::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SimulationRandom::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

uint32_t SimulationRandom::Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(Unit() * n); }

double SimulationRandom::Normal() {
    // Box-Muller; 1 - Unit() keeps the logarithm's argument above 0.
    const double u = 1.0 - Unit(), v = Unit();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

uint64_t MixSeed(uint64_t seed, uint64_t a, uint64_t b) {
    SimulationRandom r(seed ^ (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full));
    r.Next();
    return r.Next();
}

PlayerModel::PlayerModel(uint64_t seed) : random_(seed) {
    // Skill leans to the middle; pace and sittings spread as a log-normal, as people's do.
    traits_.skill = std::clamp((random_.Unit() + random_.Unit() + random_.Unit()) / 3.0, 0.05, 0.95);
    traits_.secondsPerTap = std::clamp(1.6 * std::exp(0.35 * random_.Normal()), 0.7, 5.0);
    traits_.patience = std::clamp(std::exp(0.45 * random_.Normal()), 0.35, 3.0);
    traits_.sittingMinutes = std::clamp(7.0 * std::exp(0.5 * random_.Normal()), 2.0, 40.0);
    traits_.wrongBeforeHint = 2 + static_cast<int32_t>(random_.Below(3));
    PlanSitting();
}

PlayerModel::PlayerModel(uint64_t seed, const PlayerTraits& traits) : random_(seed), traits_(traits) { PlanSitting(); }

void PlayerModel::PlanSitting() {
    // Exponential around the player's typical sitting, so most are short and a few run long.
    sittingPlan_ = -std::log(1.0 - random_.Unit()) * traits_.sittingMinutes * 60.0;
    sittingPlan_ = std::max(sittingPlan_, 60.0);
    sittingSeconds = 0;
}

double PlayerModel::ThinkSeconds(int32_t letters, int32_t misplaced) {
    // Larger boards take longer to read; the last few wrong letters are found faster.
    const double board = 0.6 + 0.05 * std::max(0, letters) + 0.03 * std::max(0, misplaced);
    return std::clamp(traits_.secondsPerTap * board * std::exp(0.4 * random_.Normal()), 0.35, 25.0);
}

double PlayerModel::MistakeChance(int32_t letters) const {
    const double size = std::max(0, letters - 6);
    return std::clamp(0.04 + 0.32 * (1.0 - traits_.skill) + 0.018 * size, 0.02, 0.75);
}

bool PlayerModel::MakesMistake(int32_t letters) { return random_.Unit() < MistakeChance(letters); }

bool PlayerModel::WantsHint(int32_t wrongInARow, int32_t balance, int32_t price) const {
    return wrongInARow >= traits_.wrongBeforeHint && balance >= price;
}

bool PlayerModel::QuitsMidLevel(int32_t wrongInARow) {
    const double chance = 0.004 * wrongInARow * wrongInARow / traits_.patience;
    if (random_.Unit() >= chance) return false;
    recentWrong_ += wrongInARow;  // leaving in a huff weighs on coming back
    return true;
}

PlayerModel::Next PlayerModel::AfterLevel(int32_t level, int32_t wrongSwaps) {
    recentWrong_ = recentWrong_ * 2 / 3 + wrongSwaps;
    if (level >= lastLevel) return Next::Stop;
    // The chance to stop grows with the hours played (the novelty wears off) and with the recent
    // wrong swaps (frustration); patience divides it.
    const double hours = secondsPlayed / 3600.0;
    const double stop = (0.006 + 0.012 * hours + 0.0025 * recentWrong_) / traits_.patience;
    if (random_.Unit() < stop) return Next::Stop;
    return sittingSeconds >= sittingPlan_ ? Next::EndSitting : Next::Play;
}

bool PlayerModel::ComesBack() {
    ++sittings;
    // Many never come back after the first sitting; those who do come back more and more surely.
    const double comeBack = std::min(0.93, 0.55 + 0.07 * sittings) * std::min(1.0, 0.8 + 0.2 * traits_.patience) -
                            0.01 * recentWrong_;
    const bool back = random_.Unit() < comeBack;
    if (back) PlanSitting();
    return back;
}

double PlayerModel::BreakSeconds() {
    const double hours = std::clamp(-std::log(1.0 - random_.Unit()) * 9.0, 0.15, 96.0);
    return hours * 3600.0;
}

}  // namespace game
