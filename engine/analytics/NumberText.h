#pragma once
// Numbers in the analytics lines, written as the C library's printf writes them but without it:
// its formatter alone is about 4 KB of the page's module, gzipped.

#include <cstdint>
#include <string>

namespace engine {

// printf's "%.3f": the exact value rounded half to even, "-" on every negative (-0.000 too),
// "inf" and "nan" with their sign.
std::string ThreeDecimals(double x);
// printf's "%0*lld": at least `width` characters, zeros after the sign.
std::string ZeroPadded(long long n, int width);
// printf's "%0*llx": lower-case hex digits, at least `width` of them.
std::string HexDigits(uint64_t n, int width);

}  // namespace engine
