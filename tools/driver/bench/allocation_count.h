// Counts the program's allocations through operator new, for the benchmark's allocations per
// frame. Counting is always on and costs one relaxed increment an allocation; a sanitized build
// keeps the sanitizer's own operator new and counts nothing.
#pragma once
#include <cstdint>

namespace driver {

// Allocations made through operator new since the program started.
uint64_t AllocationCount();
// False where the count stays at zero (a sanitized build).
bool AllocationsCounted();

}  // namespace driver
