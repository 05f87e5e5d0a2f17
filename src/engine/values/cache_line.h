// The size of a cache line, for walks over thousands of objects a frame that fetch what they will
// read a few objects ahead, a line at a time.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

inline constexpr std::size_t kCacheLine = 64;

// Asks for every line that the bytes touch, without waiting for them: what starts inside a line
// fetches that line too.
inline void FetchLines(const void* at, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(at);
    for (std::uintptr_t line = start & ~std::uintptr_t{kCacheLine - 1}; line < start + bytes;
         line += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace engine
