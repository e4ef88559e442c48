/*
 * Maps a value linearly between ranges: 5 in 0..10 becomes 30 in 20..40.
 */
#include "game/common/VelmorUtilities.h"

namespace game {

float VelmorUtilities::Remap(float value, float from1, float to1, float from2, float to2) {
    float a = value - from1;
    float b = to1 - from1;
    float c = to2 - from2;
    float q = a / b;
    float m = q * c;
    return m + from2;
}

}  // namespace game
