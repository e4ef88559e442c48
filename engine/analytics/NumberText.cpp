#include "engine/analytics/NumberText.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// The decimal digits of a whole number held in 32-bit limbs, the lowest first.
std::string Digits(std::vector<uint32_t> limbs) {
    std::string reversed;
    while (!limbs.empty()) {
        uint64_t rest = 0;
        for (std::size_t i = limbs.size(); i-- > 0;) {
            const uint64_t part = rest << 32 | limbs[i];
            limbs[i] = static_cast<uint32_t>(part / 10);
            rest = part % 10;
        }
        reversed += static_cast<char>('0' + rest);
        while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
    }
    return reversed.empty() ? "0" : std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace

std::string ThreeDecimals(double x) {
    std::string out = std::signbit(x) ? "-" : "";
    if (std::isnan(x)) return out + "nan";
    if (std::isinf(x)) return out + "inf";
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7ff);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    if (biased != 0) mantissa |= uint64_t{1} << 52;
    const int exponent = (biased != 0 ? biased : 1) - 1075;  // |x| = mantissa * 2^exponent, exactly
    if (exponent >= 0) {
        // A whole number (2^52 and up): all its digits, and no fraction to round.
        const int shift = exponent % 32;
        const std::size_t at = static_cast<std::size_t>(exponent / 32);
        std::vector<uint32_t> limbs(at + 3, 0);
        const uint64_t low = mantissa << shift, high = shift ? mantissa >> (64 - shift) : 0;
        limbs[at] = static_cast<uint32_t>(low);
        limbs[at + 1] = static_cast<uint32_t>(low >> 32);
        limbs[at + 2] = static_cast<uint32_t>(high);
        while (limbs.back() == 0) limbs.pop_back();
        return out + Digits(std::move(limbs)) + ".000";
    }
    // In thousandths, |x| is mantissa * 1000 / 2^k: below 2^63 before the shift, so it fits. From
    // k = 64 on it is under half a thousandth, which rounds to 0.
    const int k = -exponent;
    const uint64_t scaled = mantissa * 1000;
    uint64_t thousandths = 0;
    if (k < 64) {
        thousandths = scaled >> k;
        const uint64_t rest = scaled & ((uint64_t{1} << k) - 1), half = uint64_t{1} << (k - 1);
        if (rest > half || (rest == half && (thousandths & 1) != 0)) ++thousandths;
    }
    return out + std::to_string(thousandths / 1000) + "." + ZeroPadded(static_cast<long long>(thousandths % 1000), 3);
}

std::string ZeroPadded(long long n, int width) {
    const unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const std::string digits = std::to_string(magnitude);
    const std::string sign = n < 0 ? "-" : "";
    const int zeros = width - static_cast<int>(sign.size() + digits.size());
    return sign + std::string(zeros > 0 ? static_cast<std::size_t>(zeros) : 0, '0') + digits;
}

std::string HexDigits(uint64_t n, int width) {
    std::string reversed;
    do {
        reversed += "0123456789abcdef"[n & 15];
        n >>= 4;
    } while (n != 0);
    if (static_cast<int>(reversed.size()) < width) reversed.append(static_cast<std::size_t>(width) - reversed.size(), '0');
    return std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace engine
