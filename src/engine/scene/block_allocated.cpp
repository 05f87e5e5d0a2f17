// How the chunks are kept. Chunks are cut from regions of 2 MB, which the system is asked to back
// with huge pages: a crowd of tens of thousands of nodes and components then costs a few entries
// of the address cache (the TLB) rather than one for every 4 kB page, and the cache's fetching
// ahead is not stopped at every page. A chunk left empty joins the free chunks, for any size; a
// region whose chunks are all free goes back to the heap once another region's worth of free
// chunks remains, so that a crowd coming and going at a region's edge does not map and unmap.
#include "engine/scene/block_allocated.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/object/free_block_marks.h"

namespace engine::detail {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGranule;
// Aligned to its own size, so that a block finds its chunk by masking its address.
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;  // a huge page
constexpr std::size_t kChunksPerRegion = kRegionBytes / kChunkBytes;
// The chunk's own words, padded so that blocks whose size is a multiple of 64 are aligned to 64.
constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kMostAligned = 64;

struct FreeBlock {
    FreeBlock* next;
};

// A chunk in use is on one of its size's two lists, with room or full; an empty one is on the free
// chunks' list.
struct Chunk {
    Chunk* prev;
    Chunk* next;
    FreeBlock* free;       // given back, to be handed out before the untouched rest
    std::uint32_t used;    // blocks handed out
    std::uint32_t carved;  // blocks handed out at least once, from the start
    std::uint32_t capacity;
    bool full;

    char* Blocks() { return reinterpret_cast<char*>(this) + kHeaderBytes; }
};
static_assert(sizeof(Chunk) <= kHeaderBytes);

struct ChunkList {
    Chunk* head;

    void Push(Chunk* chunk) {
        chunk->prev = nullptr;
        chunk->next = head;
        if (head) head->prev = chunk;
        head = chunk;
    }
    void Remove(Chunk* chunk) {
        if (chunk->prev)
            chunk->prev->next = chunk->next;
        else
            head = chunk->next;
        if (chunk->next) chunk->next->prev = chunk->prev;
        chunk->prev = chunk->next = nullptr;
    }
};

// Trivially destructible and constant-initialised: objects may be made during static
// initialisation and freed after static destruction.
struct SizeClass {
    ChunkList room;
    ChunkList full;
};
constinit std::array<SizeClass, kClasses> g_classes{};
constinit ChunkList g_freeChunks{};
constinit std::size_t g_freeChunkCount = 0;
constinit std::size_t g_chunks = 0;  // in use or free

struct Region {
    char* base;
    std::size_t freeChunks;
};
// Every region's start, so that a leak check sees the chunks as reachable. Never freed, like the
// lists above.
std::vector<Region>& Regions() {
    static auto* regions = new std::vector<Region>();
    return *regions;
}

SizeClass& ClassOf(std::size_t blockBytes) { return g_classes[blockBytes / kGranule - 1]; }

Region& RegionOf(const Chunk* chunk) {
    const auto address = reinterpret_cast<std::uintptr_t>(chunk) & ~(kRegionBytes - 1);
    for (Region& region : Regions())
        if (reinterpret_cast<std::uintptr_t>(region.base) == address) return region;
    std::fputs("A block was given back that no region holds\n", stderr);
    std::abort();
}

void AddRegion() {
    auto* base = static_cast<char*>(::operator new(kRegionBytes, std::align_val_t{kRegionBytes}));
    // A hint: without huge pages the blocks still lie in order.
    madvise(base, kRegionBytes, MADV_HUGEPAGE);
    Regions().push_back({base, kChunksPerRegion});
    // The lowest first, so that a crowd fills the region in order.
    for (std::size_t i = kChunksPerRegion; i-- > 0;)
        g_freeChunks.Push(reinterpret_cast<Chunk*>(base + i * kChunkBytes));
    g_freeChunkCount += kChunksPerRegion;
    g_chunks += kChunksPerRegion;
}

// Starts a free chunk for blocks of a size, from its first block.
Chunk* NewChunk(std::size_t blockBytes) {
    if (!g_freeChunks.head) AddRegion();
    Chunk* chunk = g_freeChunks.head;
    g_freeChunks.Remove(chunk);
    --g_freeChunkCount;
    --RegionOf(chunk).freeChunks;
    chunk->free = nullptr;
    chunk->used = chunk->carved = 0;
    chunk->capacity = static_cast<std::uint32_t>((kChunkBytes - kHeaderBytes) / blockBytes);
    chunk->full = false;
    MarkFree(chunk->Blocks(), kChunkBytes - kHeaderBytes);
    return chunk;
}

void FreeChunk(Chunk* chunk) {
    g_freeChunks.Push(chunk);
    ++g_freeChunkCount;
    Region& region = RegionOf(chunk);
    if (++region.freeChunks < kChunksPerRegion || g_freeChunkCount < 2 * kChunksPerRegion) return;
    for (std::size_t i = 0; i < kChunksPerRegion; ++i)
        g_freeChunks.Remove(reinterpret_cast<Chunk*>(region.base + i * kChunkBytes));
    g_freeChunkCount -= kChunksPerRegion;
    g_chunks -= kChunksPerRegion;
    MarkTaken(region.base, kRegionBytes);
    ::operator delete(region.base, kRegionBytes, std::align_val_t{kRegionBytes});
    region = Regions().back();
    Regions().pop_back();
}

// The size a request takes in its chunk, or 0 when it goes to the heap.
std::size_t BlockBytes(std::size_t size, std::size_t alignment) {
    if (alignment < kGranule) alignment = kGranule;
    if (alignment > kMostAligned) return 0;
    // A multiple of the alignment, so that every block of its size keeps it.
    std::size_t rounded = size == 0 ? alignment : (size + alignment - 1) / alignment * alignment;
    return rounded <= kLargest ? rounded : 0;
}

bool OverAligned(std::size_t alignment) { return alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__; }

}  // namespace

void* TakeBlock(std::size_t size, std::size_t alignment) {
    const std::size_t bytes = BlockBytes(size, alignment);
    if (bytes == 0)
        return OverAligned(alignment) ? ::operator new(size, std::align_val_t{alignment})
                                      : ::operator new(size);
    SizeClass& sizeClass = ClassOf(bytes);
    Chunk* chunk = sizeClass.room.head;
    if (!chunk) {
        chunk = NewChunk(bytes);
        sizeClass.room.Push(chunk);
    }
    void* block;
    if (FreeBlock* freed = chunk->free) {
        MarkTaken(freed, bytes);
        chunk->free = freed->next;
        block = freed;
    } else {
        block = chunk->Blocks() + chunk->carved++ * bytes;
        MarkTaken(block, bytes);
    }
    if (++chunk->used == chunk->capacity) {
        sizeClass.room.Remove(chunk);
        sizeClass.full.Push(chunk);
        chunk->full = true;
    }
    return block;
}

void GiveBlock(void* block, std::size_t size, std::size_t alignment) noexcept {
    if (!block) return;
    const std::size_t bytes = BlockBytes(size, alignment);
    if (bytes == 0) {
        if (OverAligned(alignment))
            ::operator delete(block, size, std::align_val_t{alignment});
        else
            ::operator delete(block, size);
        return;
    }
    CheckNotFreeAlready(block, "A node or component");
    SizeClass& sizeClass = ClassOf(bytes);
    auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(kChunkBytes - 1));
    if (chunk->full) {
        sizeClass.full.Remove(chunk);
        sizeClass.room.Push(chunk);
        chunk->full = false;
    }
#ifdef CB_POISON_FREE_BLOCKS
    // Old pointers left in a free block would hide a leak of what they pointed at.
    std::memset(block, 0, bytes);
#endif
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = chunk->free;
    chunk->free = freed;
    MarkFree(freed, bytes);
    if (--chunk->used > 0) return;
    sizeClass.room.Remove(chunk);
    FreeChunk(chunk);
}

std::size_t HeldBlockChunks() { return g_chunks; }

}  // namespace engine::detail
