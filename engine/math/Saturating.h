// 32-bit sums that stop at the ends of the range instead of wrapping: stored counters come from a
// file a player can edit, and an overflowing increment must not turn a level number negative.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

constexpr int32_t SaturateToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

constexpr int32_t SaturatingAdd(int32_t a, int64_t b) { return SaturateToInt32(int64_t{a} + b); }

}  // namespace engine
