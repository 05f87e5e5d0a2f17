#include "engine/platform/process_setup.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <mutex>

namespace engine {

namespace {

// The allocator's heaps for all threads.
constexpr int kAllocatorHeaps = 4;

// The C library's allocator left to itself makes a heap for each thread that allocates while
// another does (the loaders, the workers, the local server's pool), up to eight a core, and each
// keeps the room freed in it resident for its own thread: the room of the music's and the pictures'
// working buffers stayed once they were freed. A few heaps for all threads share that room: about
// 8 MB of the fifty battles' peak, with fewer page faults at the launch and no slower a frame.
void ShareTheAllocatorsHeaps() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kAllocatorHeaps);
#endif
}

}  // namespace

void SetUpProcess() {
    static std::once_flag once;
    std::call_once(once, &ShareTheAllocatorsHeaps);
}

}  // namespace engine
