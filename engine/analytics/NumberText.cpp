#include "engine/analytics/NumberText.h"

#include <cmath>
#include <cstring>

namespace engine {

std::string ThreeDecimals(double x) {
    if (std::isnan(x)) return std::signbit(x) ? "-nan" : "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7ff);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    if (biased != 0) mantissa |= uint64_t{1} << 52;
    const int exponent = (biased != 0 ? biased : 1) - 1075;  // |x| = mantissa * 2^exponent, exactly

    // The whole part in 32-bit limbs, the lowest first (up to 2^1024), and the thousandths.
    uint32_t limbs[36] = {};
    int count = 2;
    uint64_t thousandths = 0;
    if (exponent >= 0) {
        // A whole number (2^52 and up): no fraction to round.
        const int at = exponent / 32, shift = exponent % 32;
        const uint64_t low = mantissa << shift;
        limbs[at] = static_cast<uint32_t>(low);
        limbs[at + 1] = static_cast<uint32_t>(low >> 32);
        limbs[at + 2] = shift ? static_cast<uint32_t>(mantissa >> (64 - shift)) : 0;
        count = at + 3;
    } else {
        // In thousandths |x| is mantissa * 1000 / 2^k, below 2^63 before the shift; from k = 64 on
        // it is under half a thousandth, which rounds to 0.
        const int k = -exponent;
        const uint64_t scaled = mantissa * 1000;
        uint64_t whole = 0;
        if (k < 64) {
            whole = scaled >> k;
            const uint64_t rest = scaled & ((uint64_t{1} << k) - 1), half = uint64_t{1} << (k - 1);
            if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
        }
        thousandths = whole % 1000;
        whole /= 1000;
        limbs[0] = static_cast<uint32_t>(whole);
        limbs[1] = static_cast<uint32_t>(whole >> 32);
    }

    // Written from the end: three decimals, the point, the whole part's digits, the sign.
    char text[340];
    char* const end = text + sizeof text;
    char* at = end;
    for (int i = 0; i < 3; ++i, thousandths /= 10) *--at = static_cast<char>('0' + thousandths % 10);
    *--at = '.';
    do {
        while (count > 0 && limbs[count - 1] == 0) --count;
        uint64_t rest = 0;
        for (int i = count; i-- > 0;) {
            const uint64_t part = rest << 32 | limbs[i];
            limbs[i] = static_cast<uint32_t>(part / 10);
            rest = part % 10;
        }
        *--at = static_cast<char>('0' + rest);
        while (count > 0 && limbs[count - 1] == 0) --count;
    } while (count > 0);
    if (std::signbit(x)) *--at = '-';
    return std::string(at, end);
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
