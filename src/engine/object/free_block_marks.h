// What the engine's own pools tell the address sanitizer: a block kept free is poisoned, so a use
// after its object went is still reported until the block is handed out again, and giving back a
// block that is already free stops the process. Without the sanitizer these cost nothing.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define CB_POISON_FREE_BLOCKS 1
#endif
#endif

namespace engine::detail {

inline void MarkFree([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef CB_POISON_FREE_BLOCKS
    ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
}

inline void MarkTaken([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef CB_POISON_FREE_BLOCKS
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}

// A block given back while it is already free would be handed out twice. `what` names it.
inline void CheckNotFreeAlready([[maybe_unused]] void* block, [[maybe_unused]] const char* what) {
#ifdef CB_POISON_FREE_BLOCKS
    if (__asan_address_is_poisoned(block)) {
        std::fprintf(stderr, "%s was freed twice\n", what);
        std::abort();
    }
#endif
}

}  // namespace engine::detail
