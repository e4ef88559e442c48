#include "app/web/PageTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// How many floats lie between two: 0 when equal, 1 for neighbours.
int64_t UlpsApart(float a, float b) {
    const auto ordered = [](float f) {
        int32_t i = 0;
        std::memcpy(&i, &f, sizeof i);
        return i < 0 ? int64_t{std::numeric_limits<int32_t>::min()} - i : int64_t{i};
    };
    return std::llabs(ordered(a) - ordered(b));
}

// Angles as the game makes them: small turns, phases, and times in seconds up to days.
std::vector<float> Angles() {
    std::vector<float> xs = {0.0f, -0.0f, 1e-30f, 1e-7f, 0.5f, 0.78539816f, 1.5707964f, 3.1415927f, 4.712389f, 6.2831855f};
    for (float x = -20; x <= 20; x += 0.0137f) xs.push_back(x);
    for (float x = 1; x < 1e6f; x *= 1.0007f) {
        xs.push_back(x);
        xs.push_back(-x);
    }
    return xs;
}

// The float of the true value (double's sine rounded) is the mark: ours is it or a neighbour.
TEST(PageTrig, SineAndCosineAreWithinAFloatsLastBitOfTheTrueValue) {
    int64_t worstSin = 0, worstCos = 0;
    for (float x : Angles()) {
        worstSin = std::max(worstSin, UlpsApart(app::PageSin(x), static_cast<float>(std::sin(static_cast<double>(x)))));
        worstCos = std::max(worstCos, UlpsApart(app::PageCos(x), static_cast<float>(std::cos(static_cast<double>(x)))));
    }
    EXPECT_LE(worstSin, 1);
    EXPECT_LE(worstCos, 1);
    EXPECT_TRUE(std::signbit(app::PageSin(-0.0f)));
}

TEST(PageTrig, NotANumberAndInfinitiesGiveNotANumber) {
    for (float x : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(app::PageSin(x)));
        EXPECT_TRUE(std::isnan(app::PageCos(x)));
    }
}

}  // namespace
