// Pooled memory for routine frames: a steady frame that starts and ends routines allocates nothing
// once the pool has warmed up. Main thread only.
#pragma once

#include <cstddef>

namespace engine::detail {

void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* memory, std::size_t size);

}  // namespace engine::detail
