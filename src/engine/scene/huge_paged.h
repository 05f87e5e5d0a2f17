// Memory backed by huge pages. An array of tens of thousands of slots walked every frame then costs
// a few entries of the address cache (the TLB) rather than one for every 4 kB page, and the
// cache's fetching ahead is not stopped at every page.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
inline constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;
// `bytes` (a multiple of a huge page) aligned to a huge page, which the system is asked to back
// with huge pages; given back with the same size.
void* TakeHugePaged(std::size_t bytes);
void GiveHugePaged(void* base, std::size_t bytes) noexcept;
}  // namespace detail

// For a vector that may grow large: a block of a huge page or more is rounded up to whole huge
// pages and backed by them; smaller ones come from the heap as they are, so a small world's memory
// does not change.
template <typename T>
struct HugePagedAllocator {
    using value_type = T;

    HugePagedAllocator() = default;
    template <typename U>
    HugePagedAllocator(const HugePagedAllocator<U>&) {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < detail::kHugePageBytes) return std::allocator<T>().allocate(n);
        return static_cast<T*>(detail::TakeHugePaged(Rounded(bytes)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < detail::kHugePageBytes)
            std::allocator<T>().deallocate(p, n);
        else
            detail::GiveHugePaged(p, Rounded(bytes));
    }

    template <typename U>
    bool operator==(const HugePagedAllocator<U>&) const {
        return true;
    }

private:
    static std::size_t Rounded(std::size_t bytes) {
        return (bytes + detail::kHugePageBytes - 1) / detail::kHugePageBytes * detail::kHugePageBytes;
    }
};

template <typename T>
using HugePagedVector = std::vector<T, HugePagedAllocator<T>>;

}  // namespace engine
