// The analytics lines' numbers are written without printf; they must read exactly as printf
// wrote them, so every case is checked against the C library's own text.
#include "engine/analytics/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Printf(const char* format, auto... values) {
    char text[400];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

double FromBits(uint64_t bits) {
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

TEST(NumberText, ThreeDecimalsReadsAsPrintf) {
    const double inf = std::numeric_limits<double>::infinity();
    // Ties that are exact in binary round to even; 0.0005 and 2.0005 lie just off the tie.
    const double cases[] = {0.0, -0.0, 1.0, -1.0, 12.3456, 0.0005, 2.0005, 1.0625, 1.1875, 0.0625, 2.5e-4, -2.5e-4,
                            0.9995, 9.9995, 999.9995, 0.001, 1e-7, -1e-7, 123456789.0125, 4503599627370495.5,
                            4503599627370496.0, 9007199254740993.0, 1e20, 1.8446744073709552e19, 1e300, -1e300,
                            DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, inf, -inf, std::nan(""), -std::nan("")};
    for (double x : cases) EXPECT_EQ(engine::ThreeDecimals(x), Printf("%.3f", x)) << std::hexfloat << x;
}

TEST(NumberText, ThreeDecimalsReadsAsPrintfOverManyBitPatterns) {
    // Exponents from tiny to past 2^64, and values near the thousandths' halfway points.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t mantissa = random() & ((uint64_t{1} << 52) - 1);
        const uint64_t exponent = 900 + random() % 240;  // about 2^-123 to 2^116
        const double x = FromBits((random() & 1) << 63 | exponent << 52 | mantissa);
        ASSERT_EQ(engine::ThreeDecimals(x), Printf("%.3f", x)) << std::hexfloat << x;
        const double near = (std::floor(x * 1000) + 0.5) / 1000;
        ASSERT_EQ(engine::ThreeDecimals(near), Printf("%.3f", near)) << std::hexfloat << near;
    }
}

TEST(NumberText, PaddedIntegersReadAsPrintf) {
    const long long values[] = {0, 7, -7, 42, 999, 1000, 2026, -2026, 123456, std::numeric_limits<long long>::max(),
                                std::numeric_limits<long long>::min()};
    for (long long n : values) {
        for (int width : {0, 2, 3, 4, 16}) {
            EXPECT_EQ(engine::ZeroPadded(n, width), Printf("%0*lld", width, n)) << n << " width " << width;
            const auto u = static_cast<unsigned long long>(n);
            EXPECT_EQ(engine::HexDigits(u, width), Printf("%0*llx", width, u)) << n << " width " << width;
        }
    }
}

}  // namespace
