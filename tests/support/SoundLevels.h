// Loudness of rendered sound as the mix tests judge it: decibels of an amplitude, the RMS of a
// stretch of samples, and the RMS of the loudest window, which is what the ear takes for loud.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace testing_support {

inline double Db(double amplitude) { return 20 * std::log10(amplitude); }

inline double Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double energy = 0;
    for (std::size_t i = from; i < from + count; ++i) energy += static_cast<double>(s[i]) * s[i];
    return std::sqrt(energy / static_cast<double>(count));
}

// The RMS of the loudest `window` samples of s[from, from + count) (all of it when shorter), tried
// every `step` samples.
inline double LoudestRms(const std::vector<float>& s, std::size_t from, std::size_t count, std::size_t window, std::size_t step) {
    window = std::min(window, count);
    double best = 0;
    for (std::size_t at = from; at + window <= from + count; at += step) best = std::max(best, Rms(s, at, window));
    return best;
}

}  // namespace testing_support
