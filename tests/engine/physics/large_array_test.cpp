#include "engine/physics/large_array.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <numeric>

using engine::LargeArray;

namespace {

constexpr std::size_t kHuge = engine::detail::kHugePageBytes;

bool OnHugePageBoundary(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % kHuge == 0; }

}  // namespace

// An array grown from a few values past a megabyte and several huge pages keeps every value
// through each move and starts on a huge page once it is large.
TEST(LargeArray, AGrowingArrayKeepsItsValuesAndMovesOntoHugePages) {
    LargeArray<uint32_t> grown;
    for (uint32_t i = 0; i < 3'000'000; ++i) {
        grown.push_back(i);
        if (grown.size() * sizeof(uint32_t) >= engine::detail::kLargeArrayFrom)
            ASSERT_TRUE(OnHugePageBoundary(grown.data())) << grown.size();
    }
    for (uint32_t i = 0; i < grown.size(); i += 997) ASSERT_EQ(grown[i], i);
    grown.clear();
    grown.shrink_to_fit();
    grown.assign(10, 7);  // small again: from the heap
    EXPECT_EQ(std::accumulate(grown.begin(), grown.end(), 0u), 70u);
}

// A large array holds whole huge pages and nothing around them: the memory mapped beside it to
// align it is given back at once, and giving the array back leaves its neighbours mapped.
TEST(LargeArray, ALargeArrayTakesAndGivesBackItsOwnPagesAlone) {
    const long page = sysconf(_SC_PAGESIZE);
    auto mapped = [&](const void* p) {
        return msync(const_cast<void*>(p), static_cast<size_t>(page), MS_ASYNC) == 0;
    };
    for (std::size_t bytes : {engine::detail::kLargeArrayFrom, kHuge - 1, kHuge, kHuge + 1, 3 * kHuge - 7}) {
        auto* memory = static_cast<char*>(engine::detail::TakeLargeArray(bytes));
        ASSERT_TRUE(OnHugePageBoundary(memory)) << bytes;
        const std::size_t length = (bytes + kHuge - 1) / kHuge * kHuge;
        memory[0] = memory[length - 1] = 1;
        // Neighbours on the pages just outside, which are free only if the alignment's spare went back.
        char* before = memory - page;
        char* after = memory + length;
        for (char* at : {before, after}) {
            void* neighbour = mmap(at, static_cast<size_t>(page), PROT_READ | PROT_WRITE,
                                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
            ASSERT_EQ(neighbour, at) << bytes << ": the page beside the array is still held";
        }
        engine::detail::GiveLargeArray(memory, bytes);
        EXPECT_FALSE(mapped(memory)) << bytes;
        EXPECT_FALSE(mapped(memory + length - page)) << bytes;
        EXPECT_TRUE(mapped(before)) << bytes;
        EXPECT_TRUE(mapped(after)) << bytes;
        munmap(before, static_cast<size_t>(page));
        munmap(after, static_cast<size_t>(page));
    }
}

TEST(LargeArray, SmallArraysKeepTheirTypesAlignment) {
    struct alignas(32) Slot {
        float values[3];
    };
    LargeArray<Slot> slots(5);
    for (int size = 1; size < 200; ++size) {
        slots.resize(static_cast<std::size_t>(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(slots.data()) % 32, 0u) << size;
    }
}
