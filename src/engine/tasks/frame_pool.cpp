#include "engine/tasks/frame_pool.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/object/free_block_marks.h"
#include "engine/tasks/frame_pool_close.h"

namespace engine::detail {

namespace {

// Sizes are rounded up to whole granules; a frame larger than kLargest goes to the heap as it is.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kGranule;
// What one size keeps of free blocks, bounded so that a burst of tasks does not hold its peak
// for ever. A crowded battle at times ends more than 800 effect plays in one frame (a rupture
// hits every enemy on its line): with 1 MB of a size, a fifth of its plays still went to the heap.
constexpr std::size_t kKeptBytesPerSize = 4 * 1024 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so that a frame freed by a static destructor, after the thread's own
// clean-up has run, still finds the lists (closed by then, so the frame goes to the heap).
struct ThreadLists {
    std::array<FreeBlock*, kClasses> heads;
    std::array<std::uint32_t, kClasses> counts;
    bool armed;   // this thread's closer is registered
    bool closed;  // the thread is ending: nothing more is kept
};
constinit thread_local ThreadLists t_lists{};

std::size_t ClassOf(std::size_t size) { return (size - 1) / kGranule; }
std::size_t ClassBytes(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }
std::size_t KeptPerClass(std::size_t sizeClass) { return kKeptBytesPerSize / ClassBytes(sizeClass); }

// Gives the kept blocks back to the heap; from then on the thread keeps none.
void CloseLists(ThreadLists& lists) noexcept {
    lists.closed = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
        while (FreeBlock* block = lists.heads[c]) {
            MarkTaken(block, ClassBytes(c));
            lists.heads[c] = block->next;
            ::operator delete(block, ClassBytes(c));
        }
        lists.counts[c] = 0;
    }
}

// Closes the thread's lists when the thread ends.
struct Closer {
    ThreadLists* lists = nullptr;
    ~Closer() {
        if (lists) CloseLists(*lists);
    }
};
thread_local Closer t_closer;

}  // namespace

void CloseThreadFrames() noexcept { CloseLists(t_lists); }

void* AllocateFrame(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    const std::size_t sizeClass = ClassOf(size);
    ThreadLists& lists = t_lists;
    FreeBlock* block = lists.heads[sizeClass];
    if (!block) return ::operator new(ClassBytes(sizeClass));
    MarkTaken(block, ClassBytes(sizeClass));
    lists.heads[sizeClass] = block->next;
    --lists.counts[sizeClass];
    return block;
}

void FreeFrame(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block, size);
        return;
    }
    CheckNotFreeAlready(block, "A coroutine frame or task state");
    const std::size_t sizeClass = ClassOf(size);
    ThreadLists& lists = t_lists;
    if (lists.closed || lists.counts[sizeClass] >= KeptPerClass(sizeClass)) {
        ::operator delete(block, ClassBytes(sizeClass));
        return;
    }
    if (!lists.armed) {
        lists.armed = true;
        t_closer.lists = &lists;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = freed;
    ++lists.counts[sizeClass];
    MarkFree(freed, ClassBytes(sizeClass));
}

}  // namespace engine::detail
