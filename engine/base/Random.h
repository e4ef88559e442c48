// The engine's one shared random generator. It draws its own uniform numbers (no standard
// distributions), so a seeded run deals the same game with every standard library.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextUInt();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    int32_t Range(int32_t min, int32_t maxExclusive);
    // Uniform in [0, 1], both ends included.
    float value();

private:
    uint64_t state_[2] = {};
};

}  // namespace engine
