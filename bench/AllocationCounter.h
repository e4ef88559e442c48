// Counts heap allocations of the whole benchmark program (operator new is replaced in
// AllocationCounter.cpp), so a case can show that its steady state allocates nothing.
#pragma once

#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench
