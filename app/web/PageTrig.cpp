#include "app/web/PageTrig.h"

#include <cmath>

namespace {

// x = k * pi/2 + r with |r| <= pi/4, in double.
double Reduce(float x, int& quadrant) {
    constexpr double kTwoOverPi = 0.63661977236758134308;
    constexpr double kPiOverTwoHigh = 1.57079632673412561417;   // pi/2's first 33 bits
    constexpr double kPiOverTwoLow = 6.07710050650619224932e-11;  // the rest
    if (std::fabs(x) <= 0.78539816f) {  // within pi/4 already: as it is, so sin(-0) stays -0
        quadrant = 0;
        return x;
    }
    const double k = std::nearbyint(static_cast<double>(x) * kTwoOverPi);
    quadrant = static_cast<int>(static_cast<long long>(k) & 3);
    return (static_cast<double>(x) - k * kPiOverTwoHigh) - k * kPiOverTwoLow;
}

// Taylor series to the terms that matter in double over |r| <= pi/4, well past a float's precision.
double SinOf(double r) {
    const double r2 = r * r;
    return r * (1 + r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800))))));
}

double CosOf(double r) {
    const double r2 = r * r;
    return 1 + r2 * (-1.0 / 2 + r2 * (1.0 / 24 + r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 + r2 * (1.0 / 479001600))))));
}

}  // namespace

float app::PageSin(float x) {
    if (!std::isfinite(x)) return x - x;  // NaN, as the library gives
    int q = 0;
    const double r = Reduce(x, q);
    const double v = (q & 1) ? CosOf(r) : SinOf(r);
    return static_cast<float>(q & 2 ? -v : v);
}

float app::PageCos(float x) {
    if (!std::isfinite(x)) return x - x;
    int q = 0;
    const double r = Reduce(x, q);
    const double v = (q & 1) ? SinOf(r) : CosOf(r);
    return static_cast<float>((q + 1) & 2 ? -v : v);
}
