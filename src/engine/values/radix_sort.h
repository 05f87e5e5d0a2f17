// A stable sort of many small items by unsigned keys, for lists of thousands sorted every frame
// (contacts, draw items), where a comparison sort costs more than a few passes over them.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

// The bits that the numbers from 0 to `span` take.
inline int BitsFor(uint64_t span) {
    int bits = 0;
    for (; span; span >>= 1) ++bits;
    return bits;
}

namespace detail {

// One key: its values less the smallest, `Bits` bits a pass; each pass keeps the order of the last.
template <int Bits, typename T, typename Key>
void RadixPasses(std::vector<T>& items, std::vector<T>& scratch, Key key) {
    constexpr uint32_t kBuckets = 1u << Bits;
    uint64_t low = UINT64_MAX, high = 0;
    for (const T& item : items) {
        const uint64_t k = key(item);
        low = std::min(low, k), high = std::max(high, k);
    }
    uint32_t counts[kBuckets];
    for (int shift = 0; shift < BitsFor(high - low); shift += Bits) {
        auto digit = [&](const T& item) {
            return static_cast<uint32_t>((key(item) - low) >> shift) & (kBuckets - 1);
        };
        std::fill(std::begin(counts), std::end(counts), 0u);
        for (const T& item : items) ++counts[digit(item)];
        uint32_t start = 0;
        for (uint32_t& count : counts) start += std::exchange(count, start);
        for (const T& item : items) scratch[counts[digit(item)]++] = item;
        items.swap(scratch);
    }
}

}  // namespace detail

// Below this many items a comparison sort is as quick.
inline constexpr std::size_t kRadixSortFrom = 256;

// Sorts by the keys (functions of an item giving uint64_t), the least significant first: the
// result is ordered by the last key, then the one before, and so on; equal items keep their order.
// Each pass takes `Bits` of a key: more make fewer passes over a long list of small items, at the
// price of a larger count table to clear and sum in each.
template <int Bits = 11, typename T, typename... Keys>
void RadixSortByKeys(std::vector<T>& items, std::vector<T>& scratch, Keys... keys) {
    static_assert(Bits > 0 && Bits <= 16);
    scratch.resize(items.size());
    (detail::RadixPasses<Bits>(items, scratch, keys), ...);
}

}  // namespace engine
