// What the engine's own pools tell the address sanitizer: a block given back is poisoned, so a use
// of the object that was in it is still reported, and giving it back twice stops the process.
// Only a sanitized build has marks to check.
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/object/free_block_marks.h"
#include "engine/scene/block_allocated.h"
#include "engine/tasks/frame_pool.h"

namespace engine::detail {
namespace {

struct Pool {
    const char* name;
    void* (*take)(std::size_t);
    void (*give)(void*, std::size_t);
    const char* secondGive;  // what stops the process
};

[[maybe_unused]] const Pool kPools[] = {
    {"node and component blocks", [](std::size_t size) { return TakeBlock(size, 0); },
     [](void* block, std::size_t size) { GiveBlock(block, size, 0); }, "A node or component was freed twice"},
    {"task frames", AllocateFrame, FreeFrame, "A coroutine frame or task state was freed twice"},
};

TEST(FreeBlockMarks, ABlockGivenBackIsPoisonedUntilHandedOutAndASecondGiveStops) {
#ifndef CB_POISON_FREE_BLOCKS
    GTEST_SKIP() << "only the address sanitizer is told of free blocks";
#else
    constexpr std::size_t kBytes = 48;
    for (const Pool& pool : kPools) {
        SCOPED_TRACE(pool.name);
        void* neighbour = pool.take(kBytes);  // keeps the chunk in use once the block is back
        void* block = pool.take(kBytes);
        ASSERT_EQ(__asan_region_is_poisoned(block, kBytes), nullptr);
        pool.give(block, kBytes);
        EXPECT_EQ(__asan_region_is_poisoned(block, kBytes), block);
        EXPECT_DEATH(pool.give(block, kBytes), pool.secondGive);
        void* again = pool.take(kBytes);
        EXPECT_EQ(__asan_region_is_poisoned(again, kBytes), nullptr);
        pool.give(again, kBytes);
        pool.give(neighbour, kBytes);
    }
#endif
}

}  // namespace
}  // namespace engine::detail
