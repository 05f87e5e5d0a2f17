// Coroutine frames and the kernel's other small blocks (cancel states, completion states) come
// from free lists kept per size and per thread: a battle begins tasks on every hit, and once a
// frame of a size has been freed the next one of that size costs no trip to the heap. Each list
// keeps a bounded number of blocks; the rest go back to the heap. A thread's lists are emptied
// when it ends. Under the address sanitizer a block in a list is poisoned, so a use after its
// frame has gone is still reported until the block is taken again.
#pragma once
#include <cstddef>

namespace engine::detail {

void* AllocateFrame(std::size_t size);
void FreeFrame(void* block, std::size_t size) noexcept;

// Mixed into a promise or a small state: `new` and `delete` of it go through the pool. Sized
// delete only, so the size class is known without a header in the block.
struct PooledFrame {
    static void* operator new(std::size_t size) { return AllocateFrame(size); }
    static void operator delete(void* block, std::size_t size) noexcept { FreeFrame(block, size); }
};

// The pool as an allocator, for std::allocate_shared.
template <typename T>
struct FrameAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                  "the pool's blocks have the heap's alignment");
    using value_type = T;
    FrameAllocator() = default;
    template <typename U>
    FrameAllocator(const FrameAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateFrame(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { FreeFrame(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const FrameAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine::detail
