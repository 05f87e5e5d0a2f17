// The arrays that a physics world walks on every step, slot for slot. In a world of tens of
// thousands of colliders each of them takes megabytes, and the walks that go in no order (a grid's
// entries written into their cells, contacts' colliders) would need an entry of the address cache
// (the TLB) for nearly every 4 kB page they touch: more pages than it holds, once the other arrays
// have passed through it. So an array of a megabyte or more takes whole huge pages of its own
// (2 MB, aligned, the system asked to back them so); a smaller one comes from the heap as usual.
#pragma once
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

namespace detail {
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
inline constexpr std::size_t kLargeArrayFrom = std::size_t{1} << 20;
// Memory for a large array of `bytes` (at least kLargeArrayFrom), on huge pages where the system
// has them; the same size gives it back.
void* TakeLargeArray(std::size_t bytes);
void GiveLargeArray(void* memory, std::size_t bytes) noexcept;
}  // namespace detail

template <typename T>
struct LargeArrayAllocator {
    using value_type = T;
    // A small array is taken as the standard allocator takes it.
    static constexpr bool kOverAligned = alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    LargeArrayAllocator() = default;
    template <typename U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) {}

    T* allocate(std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes >= detail::kLargeArrayFrom) return static_cast<T*>(detail::TakeLargeArray(bytes));
        if constexpr (kOverAligned)
            return static_cast<T*>(::operator new(bytes, std::align_val_t{alignof(T)}));
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* memory, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes >= detail::kLargeArrayFrom)
            detail::GiveLargeArray(memory, bytes);
        else if constexpr (kOverAligned)
            ::operator delete(memory, bytes, std::align_val_t{alignof(T)});
        else
            ::operator delete(memory, bytes);
    }

    template <typename U>
    bool operator==(const LargeArrayAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;

}  // namespace engine
