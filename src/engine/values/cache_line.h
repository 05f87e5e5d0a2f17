// The size of a cache line, for walks over thousands of objects a frame that fetch what they will
// read a few objects ahead, a line at a time.
#pragma once
#include <cstddef>

namespace engine {

inline constexpr std::size_t kCacheLine = 64;

}  // namespace engine
