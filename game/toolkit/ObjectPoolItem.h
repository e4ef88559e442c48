// One template the pool keeps copies of. Copies are asked for by the tag of the object the
// template builds; the pool reads it from the copies it makes (see PoolManager).
#pragma once

#include <cstdint>

#include "engine/core/Template.h"

namespace game {

struct ObjectPoolItem {
    engine::ObjectTemplate objectToPool;
    int32_t amountToPool = 0;
    bool shouldExpand = false;
};

}  // namespace game
