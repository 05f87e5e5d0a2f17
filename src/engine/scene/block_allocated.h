// Nodes and components of one size are kept together: each size (in 16-byte steps up to 1 kB) fills
// chunks of 64 kB in order, so objects made one after another lie one after another, at the stride
// of their size. A walk over tens of thousands of nodes, or over one component type, then reads
// memory that the cache can fetch ahead, where separate heap blocks at irregular strides missed on
// every one. Freed blocks are handed out again first; how chunks are kept and given back is told
// in block_allocated.cpp. Larger or more strictly aligned objects come from the heap as they are.
//
// Main thread only, like the objects themselves. Sized delete only, so the size is known without a
// header in the block: a virtual destructor hands `delete` the size of the whole object. Under the
// address sanitizer a free block is poisoned, so using an object after its memory went is still
// reported until the block is handed out again, and freeing one twice stops the process.
#pragma once
#include <cstddef>
#include <new>

namespace engine {

namespace detail {
void* TakeBlock(std::size_t size, std::size_t alignment);
void GiveBlock(void* block, std::size_t size, std::size_t alignment) noexcept;
// Chunks held now, in use or kept empty; for tests.
std::size_t HeldBlockChunks();
}  // namespace detail

// Mixed into Node and Component: `new` and `delete` of them and of their subclasses go through the
// blocks above.
struct BlockAllocated {
    static void* operator new(std::size_t size) { return detail::TakeBlock(size, 0); }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return detail::TakeBlock(size, static_cast<std::size_t>(alignment));
    }
    static void operator delete(void* block, std::size_t size) noexcept { detail::GiveBlock(block, size, 0); }
    static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept {
        detail::GiveBlock(block, size, static_cast<std::size_t>(alignment));
    }
};

}  // namespace engine
