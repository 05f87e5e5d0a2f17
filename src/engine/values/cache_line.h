// The size of a cache line, for walks over thousands of objects a frame that fetch what they will
// read a few objects ahead, a line at a time.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

inline constexpr std::size_t kCacheLine = 64;

// Calls each(address) with one address inside each line that the bytes touch, and none outside
// the bytes: a byte every line's length from the first, and the last byte. A line may be named
// twice. With a size known where this is compiled, the calls come in a row, with no loop left.
template <typename Each>
inline void ForEachLineOf(const void* at, std::size_t bytes, Each&& each) {
    if (bytes == 0) return;
    const char* first = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < bytes; offset += kCacheLine) each(first + offset);
    each(first + bytes - 1);
}

// Asks for every line that the bytes touch, without waiting for them: what starts inside a line
// fetches that line too.
inline void FetchLines(const void* at, std::size_t bytes) {
    ForEachLineOf(at, bytes, [](const char* address) { __builtin_prefetch(address); });
}

}  // namespace engine
