// Counts the program's allocations through operator new, for the benchmark's allocations per
// frame: every thread's, and the calling thread's own. Counting is always on and costs two
// increments an allocation; a sanitized build keeps the sanitizer's own operator new and counts
// nothing.
#pragma once
#include <cstdint>

namespace driver {

// Allocations made through operator new since the program started, by every thread.
uint64_t AllocationCount();
// Those made by the calling thread.
uint64_t ThisThreadsAllocationCount();
// False where the count stays at zero (a sanitized build).
bool AllocationsCounted();

}  // namespace driver
