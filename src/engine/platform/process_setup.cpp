#include "engine/platform/process_setup.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <mutex>

namespace engine {

namespace {

// The allocator's heaps for all threads.
constexpr int kAllocatorHeaps = 4;
// Blocks from this size up are mapped on their own and go back to the system when freed.
constexpr int kOwnMappingBytes = 256 * 1024;

// The C library's allocator left to itself makes a heap for each thread that allocates while
// another does (the loaders, the workers, the local server's pool), up to eight a core, and each
// keeps the room freed in it resident for its own thread: the room of the music's and the pictures'
// working buffers stayed once they were freed. A few heaps for all threads share that room: about
// 8 MB of the fifty battles' peak, with fewer page faults at the launch and no slower a frame.
//
// Left to itself the allocator also raises the size from which a block is mapped on its own to that
// of each large block freed, and then keeps up to twice that free at the top of each heap: once a
// rasterised picture or a decoded sound of some megabytes had come and gone, the next ones came from
// the heaps and their room stayed resident, a different amount in each run (5 MB of the fifty
// battles' peak, with as much again from run to run). A fixed size keeps large working buffers
// apart.
void ShareTheAllocatorsHeaps() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kAllocatorHeaps);
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

}  // namespace

void SetUpProcess() {
    static std::once_flag once;
    std::call_once(once, &ShareTheAllocatorsHeaps);
}

}  // namespace engine
