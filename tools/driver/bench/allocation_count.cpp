/*
 * Replaces the global operator new and delete with versions over malloc and free that bump a
 * shared counter and a per-thread one. While `tracing` is set, each allocation also files its call
 * stack in a fixed hash table, which DumpTrace writes out as text. WarmTrace belongs before
 * tracing starts, on the thread that is to count as the main one. A build with the address or
 * thread sanitizer compiles none of this, and both counters stay at zero.
 */
#include "driver/bench/allocation_count.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <thread>
// The linker defines this symbol at the start of the loaded image; subtracting it turns a frame's
// address into an offset that stays the same wherever the program is loaded.
extern "C" char __executable_start;

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CB_KEEP_SANITIZER_NEW 1
#endif
#endif

namespace driver {

namespace {
// Relaxed order is enough: the count publishes no other data, so only the increments must not be
// lost.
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
constexpr int kDepth = 28;
constexpr int kSlots = 1 << 14;
// One distinct call stack and how often it allocated; a hash of 0 marks a free slot.
struct Slot { uint64_t hash; uint64_t count; void* frames[kDepth]; int depth; bool main; };
Slot slots[kSlots];
thread_local bool inside = false;
}
std::thread::id mainThread;
namespace {
// The `inside` flag makes an allocation that happens during recording return at once instead of
// recursing.
void Record() {
    if (inside) return;
    inside = true;
    void* frames[kDepth];
    int depth = backtrace(frames, kDepth);
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<uint64_t>(frames[i])) * 1099511628211ull;
    const bool onMain = std::this_thread::get_id() == mainThread;
    // The same stack gets one slot for the main thread and another for the rest.
    if (onMain) h ^= 0x9e3779b97f4a7c15ull;
    if (h == 0) h = 1;
    // Linear probing; the mask wraps because kSlots is a power of two: after slot 16383 comes
    // 16384 & 16383 = 0.
    for (uint64_t i = h;; ++i) {
        Slot& s = slots[i & (kSlots - 1)];
        if (s.hash == h) { ++s.count; break; }
        if (s.hash == 0) { s.hash = h; s.count = 1; s.depth = depth; s.main = onMain; std::memcpy(s.frames, frames, sizeof frames); break; }
    }
    inside = false;
}
}  // namespace
std::atomic<bool> tracing{false};
// The first backtrace call may load a library and allocate, so it is made here, ahead of the
// recording.
void WarmTrace() { void* f[4]; backtrace(f, 4); mainThread = std::this_thread::get_id(); }
// One line per stack: M or T for the thread, the count, then the offsets in hex, innermost frame
// first.
void DumpTrace(const char* path) {
    FILE* out = std::fopen(path, "w");
    for (const Slot& s : slots) {
        if (!s.hash) continue;
        std::fprintf(out, "%c %llu", s.main ? 'M' : 'T', (unsigned long long)s.count);
        for (int i = 0; i < s.depth; ++i) std::fprintf(out, " %lx", (unsigned long)((char*)s.frames[i] - &__executable_start));
        std::fprintf(out, "\n");
    }
    std::fclose(out);
}
namespace {

void* Allocate(std::size_t size, std::size_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++thisThreadsAllocations;
    if (tracing.load(std::memory_order_relaxed)) Record();
    // malloc(0) may return null, which a caller would take for a failure.
    if (size == 0) size = 1;
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become 128.
    // The plain forms pass alignment 0 and so take malloc.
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
// The nothrow forms skip AllocateOrThrow, so a failure reaches the caller as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return driver::Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return driver::Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return driver::Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return driver::Allocate(size, static_cast<std::size_t>(a));
}
// free takes blocks from malloc and aligned_alloc alike, so the delete forms can ignore size and
// alignment.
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
