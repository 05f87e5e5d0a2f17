#include "engine/physics/large_array.h"

#include <sys/mman.h>

#include <cstdint>

namespace engine::detail {

namespace {

std::size_t WholePages(std::size_t bytes) {
    return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

}  // namespace

void* TakeLargeArray(std::size_t bytes) {
    const std::size_t length = WholePages(bytes);
    // Mapped one huge page longer, so that an aligned run lies within; the ends beside it go back.
    const std::size_t mapped = length + kHugePageBytes;
    void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) throw std::bad_alloc();
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = (from + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    if (aligned > from) munmap(start, aligned - from);
    if (const std::uintptr_t end = aligned + length; end < from + mapped)
        munmap(reinterpret_cast<void*>(end), from + mapped - end);
    auto* memory = reinterpret_cast<void*>(aligned);
    // A hint: without huge pages the array works as well, on ordinary ones.
    madvise(memory, length, MADV_HUGEPAGE);
    return memory;
}

void GiveLargeArray(void* memory, std::size_t bytes) noexcept { munmap(memory, WholePages(bytes)); }

}  // namespace engine::detail
