// An allocator for checks, preloaded into the driver (LD_PRELOAD): small blocks, and the engine's
// nodes and components, come from a region of its own at falling addresses, each padded by a
// pseudo-random few lines, so that an object made later lies below one made earlier where glibc
// and the engine's chunks would put it above, at other distances. A program whose course follows
// where its objects lie (an order taken from addresses, a hash of an address walked in bucket
// order) plays otherwise on it, even where the system places every run alike. Freed blocks are
// kept by size and handed out again, the last freed first. Large blocks, more strictly aligned
// ones, and every block once the region is used up, are glibc's.
//
// It tells on standard error when it first stands in for each of the engine's two block calls
// (the two go together: either alone frees what the other did not hand out) and when it leaves to
// glibc a block it should have placed (the region not mapped, or used up), so that a check can tell
// a run on it from a plain one: a preload that failed, a block call renamed or hidden, or a region
// too small would each leave a plain run, which passes whatever order the game takes.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void __libc_free(void* block);
extern void* __libc_realloc(void* block, size_t size);

enum {
    kLine = 16,                     // every block's start and size are whole lines
    kLargest = 64 * 1024,           // larger blocks are glibc's
    kSizes = kLargest / kLine + 1,  // one list of freed blocks per size in lines
    kMostPadLines = 8,              // each new block lies 0 to 7 lines below the last
};
// Reserved, touched as used: the README battle takes 64 to 128 MB of it. Where the system counts a
// reservation in full (strict overcommit) a smaller one is likelier to be granted.
static const size_t kRegionBytes = (size_t)2 << 30;

// A block's line before it holds its size in lines.
typedef struct {
    size_t lines;
    size_t unused;
} Header;

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static char* g_start;  // the region, [g_start, g_start + kRegionBytes)
static char* g_low;    // the lowest address handed out so far
static int g_failed;
static int g_toldOfGlibc;
static int g_toldOfTake;
static int g_toldOfGive;
static void* g_freed[kSizes];  // each list linked through the blocks' first word
static uint64_t g_random = 0x9e3779b97f4a7c15ull;

static int InRegion(const void* block) {
    return g_start && (const char*)block >= g_start && (const char*)block < g_start + kRegionBytes;
}

// Without allocating: it runs inside malloc.
static void Tell(const char* line) {
    ssize_t written = write(STDERR_FILENO, line, strlen(line));
    (void)written;
}

static size_t NextRandom(void) {
    g_random ^= g_random << 13;
    g_random ^= g_random >> 7;
    g_random ^= g_random << 17;
    return (size_t)g_random;
}

// Under the lock: a block of `lines` lines, or NULL when the region cannot give one.
static void* Take(size_t lines) {
    if (g_freed[lines]) {
        void* block = g_freed[lines];
        g_freed[lines] = *(void**)block;
        return block;
    }
    if (!g_start && !g_failed) {
        void* region = mmap(NULL, kRegionBytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region == MAP_FAILED) {
            g_failed = 1;
        } else {
            g_start = region;
            g_low = g_start + kRegionBytes;
        }
    }
    const size_t bytes = (lines + 1 + NextRandom() % kMostPadLines) * kLine;
    if (!g_start || (size_t)(g_low - g_start) < bytes) {
        if (!g_toldOfGlibc) Tell("falling heap: region not mapped or used up, small blocks are glibc's\n");
        g_toldOfGlibc = 1;
        return NULL;
    }
    g_low -= bytes;
    Header* header = (Header*)g_low;
    header->lines = lines;
    return header + 1;
}

void* malloc(size_t size) {
    if (size > kLargest) return __libc_malloc(size);
    const size_t lines = size == 0 ? 1 : (size + kLine - 1) / kLine;
    pthread_mutex_lock(&g_lock);
    void* block = Take(lines);
    pthread_mutex_unlock(&g_lock);
    return block ? block : __libc_malloc(size);
}

void free(void* block) {
    if (!block) return;
    if (!InRegion(block)) {
        __libc_free(block);
        return;
    }
    const size_t lines = ((Header*)block - 1)->lines;
    pthread_mutex_lock(&g_lock);
    *(void**)block = g_freed[lines];
    g_freed[lines] = block;
    pthread_mutex_unlock(&g_lock);
}

void* calloc(size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) return NULL;
    void* block = malloc(count * size);
    if (block) memset(block, 0, count * size);
    return block;
}

void* realloc(void* block, size_t size) {
    if (!block) return malloc(size);
    if (!InRegion(block)) return __libc_realloc(block, size);
    if (size == 0) {
        free(block);
        return NULL;
    }
    const size_t held = ((Header*)block - 1)->lines * kLine;
    if (size <= held) return block;
    void* moved = malloc(size);
    if (!moved) return NULL;
    memcpy(moved, block, held);
    free(block);
    return moved;
}

// The engine keeps nodes and components of up to 1 kB in chunks of its own, one after another in
// the order they are made; these stand in for its two calls (their mangled names), so that the
// nodes and components too lie at falling addresses.
void* _ZN6engine6detail9TakeBlockEmm(size_t size, size_t alignment) {
    if (!__atomic_exchange_n(&g_toldOfTake, 1, __ATOMIC_RELAXED))
        Tell("falling heap: standing in for the engine's TakeBlock\n");
    void* block = alignment <= kLine
                      ? malloc(size)
                      : aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!block) abort();
    return block;
}

void _ZN6engine6detail9GiveBlockEPvmm(void* block, size_t size, size_t alignment) {
    (void)size;
    (void)alignment;
    if (!__atomic_exchange_n(&g_toldOfGive, 1, __ATOMIC_RELAXED))
        Tell("falling heap: standing in for the engine's GiveBlock\n");
    free(block);
}

size_t malloc_usable_size(void* block) {
    if (!block) return 0;
    if (InRegion(block)) return ((Header*)block - 1)->lines * kLine;
    static size_t (*glibcs)(void*);
    if (!glibcs) glibcs = (size_t (*)(void*))dlsym(RTLD_NEXT, "malloc_usable_size");
    return glibcs ? glibcs(block) : 0;
}
