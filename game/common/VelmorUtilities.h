// Shared helpers: wait objects and a linear remap between ranges.
#pragma once

#include "engine/routine/Routine.h"

namespace game {

class VelmorUtilities {
public:
    VelmorUtilities() = delete;

    // A wait of `seconds`. Awaiting a wait changes nothing in it, so a fresh one serves every
    // routine as well as a kept one would, and nothing is stored.
    static engine::WaitForSeconds GetWaitForSeconds(float seconds) { return engine::WaitForSeconds(seconds); }
    // (value - from1) / (to1 - from1) * (to2 - from2) + from2, unclamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);
};

}  // namespace game
