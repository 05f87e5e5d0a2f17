#include "driver/bench/allocation_count.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CB_KEEP_SANITIZER_NEW 1
#endif
#endif

namespace driver {

namespace {
std::atomic<uint64_t> allocations{0};
thread_local uint64_t thisThreadsAllocations = 0;
}  // namespace

uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
uint64_t ThisThreadsAllocationCount() { return thisThreadsAllocations; }

#ifdef CB_KEEP_SANITIZER_NEW
bool AllocationsCounted() { return false; }
#else
bool AllocationsCounted() { return true; }

namespace {

void* Allocate(std::size_t size, std::size_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++thisThreadsAllocations;
    if (size == 0) size = 1;
    void* memory = alignment <= alignof(std::max_align_t)
                       ? std::malloc(size)
                       : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    return memory;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    void* memory = Allocate(size, alignment);
    if (!memory) throw std::bad_alloc();
    return memory;
}

}  // namespace
#endif

}  // namespace driver

#ifndef CB_KEEP_SANITIZER_NEW
void* operator new(std::size_t size) { return driver::AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return driver::AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    return driver::AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return driver::AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return driver::Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return driver::Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return driver::Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return driver::Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#endif
