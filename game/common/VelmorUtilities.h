// Shared helpers: cached wait objects (one per distinct duration, for the life of the process) and
// a linear remap between ranges.
#pragma once

#include <map>
#include <memory>

#include "engine/routine/Routine.h"

namespace game {

class VelmorUtilities {
public:
    VelmorUtilities() = delete;

    // The same stored object for every request of the same duration (exact float equality).
    static const engine::WaitForSeconds& GetWaitForSeconds(float seconds);
    // (value - from1) / (to1 - from1) * (to2 - from2) + from2, unclamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);

    static std::map<float, std::unique_ptr<engine::WaitForSeconds>>& yieldersDictionary();
};

}  // namespace game
