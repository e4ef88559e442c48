// Counts heap allocations of the whole benchmark program (every form of operator new, the aligned
// ones included, is replaced in AllocationCounter.cpp), so a case can show that its steady state
// allocates nothing.
#pragma once

#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench
