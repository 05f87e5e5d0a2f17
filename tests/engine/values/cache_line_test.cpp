#include "engine/values/cache_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

// The lines of [start, start + bytes), by number.
std::set<std::uintptr_t> LinesTouched(std::uintptr_t start, std::size_t bytes) {
    std::set<std::uintptr_t> lines;
    for (std::uintptr_t at = start; at < start + bytes; ++at) lines.insert(at / engine::kCacheLine);
    return lines;
}

}  // namespace

// Every start within two lines and every size up to a few lines (the fetches ahead ask for four
// lines of an object wherever it starts): the addresses named lie inside the bytes and name each
// line that the bytes touch.
TEST(CacheLines, EachLineThatTheBytesTouchIsNamedAndNoOther) {
    alignas(64) static char block[8 * engine::kCacheLine];
    const auto base = reinterpret_cast<std::uintptr_t>(block);
    for (std::size_t offset = 0; offset < 2 * engine::kCacheLine; ++offset) {
        for (std::size_t bytes = 0; bytes <= 5 * engine::kCacheLine; ++bytes) {
            const std::uintptr_t start = base + offset;
            std::set<std::uintptr_t> named;
            bool inside = true;
            engine::ForEachLineOf(block + offset, bytes, [&](const char* address) {
                const auto at = reinterpret_cast<std::uintptr_t>(address);
                inside = inside && at >= start && at < start + bytes;
                named.insert(at / engine::kCacheLine);
            });
            ASSERT_TRUE(inside) << "offset " << offset << ", " << bytes << " bytes";
            ASSERT_EQ(named, LinesTouched(start, bytes)) << "offset " << offset << ", " << bytes << " bytes";
        }
    }
}
