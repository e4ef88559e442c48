// Field readers that several content files share, so a duration, a size, a draw order or a word
// is held to the same limits and refused in the same words wherever a designer writes one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/math/Vector.h"
#include "game/content/ContentReader.h"

namespace game {

inline constexpr float kMaxSeconds = 60;
inline constexpr float kMaxUnits = 1000;
inline constexpr int32_t kMaxOrder = 30000;
// The most letters a word of the board may have.
inline constexpr std::size_t kMaxWordLetters = 9;

// Seconds from `min` (0 unless given) to kMaxSeconds.
float ReadSeconds(const ContentReader& r, float min = 0);
// Seconds of something that has to take time to be seen (a pulse cycle, a glide): above 0.
float ReadPositiveSeconds(const ContentReader& r);
// A size or a scale: above 0, at most kMaxUnits.
float ReadPositive(const ContentReader& r);
engine::Vector2 ReadPositiveVec2(const ContentReader& r);
int32_t ReadOrder(const ContentReader& r);
// A world point, each coordinate within ±100.
engine::Vector2 ReadPoint(const ContentReader& r);
// A word of the board: 1 to kMaxWordLetters letters A-Z, Ä, Ö, Ü or Ñ in either case; comes out in
// upper case.
std::string ReadWord(const ContentReader& r);

}  // namespace game
