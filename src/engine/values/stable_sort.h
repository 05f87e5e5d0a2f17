// Every sort of the game keeps equal elements in their previous order: lists of cards, rewards and
// rows with equal keys must come out the same on every run and every machine. Use these, not
// std::stable_sort: the standard library of our toolchain calls a deprecated function inside it,
// which our warning flags turn into an error.
#pragma once
#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace engine {

// Merge sort over a random-access range: short runs by insertion, then merges through a buffer.
template <typename It, typename Less = std::less<>>
void StableSortRange(It first, It last, Less less = {}) {
    using T = std::iter_value_t<It>;
    using Diff = std::iter_difference_t<It>;
    constexpr Diff kRun = 16;
    const Diff n = last - first;
    if (n < 2) return;
    for (Diff start = 0; start < n; start += kRun) {
        It lo = first + start;
        It hi = first + std::min(start + kRun, n);
        for (It i = lo + 1; i < hi; ++i) {
            T value = std::move(*i);
            It j = i;
            for (; j > lo && less(value, *(j - 1)); --j) *j = std::move(*(j - 1));
            *j = std::move(value);
        }
    }
    std::vector<T> buffer;
    for (Diff width = kRun; width < n; width *= 2) {
        for (Diff lo = 0; lo + width < n; lo += 2 * width) {
            It left = first + lo;
            It mid = left + width;
            It right = first + std::min(lo + 2 * width, n);
            if (!less(*mid, *(mid - 1))) continue;  // the two halves are already in order
            buffer.assign(std::make_move_iterator(left), std::make_move_iterator(mid));
            auto b = buffer.begin();
            It out = left;
            It r = mid;
            while (b != buffer.end() && r != right) *out++ = less(*r, *b) ? std::move(*r++) : std::move(*b++);
            while (b != buffer.end()) *out++ = std::move(*b++);
        }
    }
}

template <typename Range, typename Less = std::less<>>
void StableSort(Range& range, Less less = {}) {
    StableSortRange(std::begin(range), std::end(range), std::move(less));
}

// By a key, ascending; equal keys keep their order.
template <typename Range, typename Key>
void StableSortBy(Range& range, Key key) {
    StableSortRange(std::begin(range), std::end(range), [&key](const auto& a, const auto& b) {
        return std::invoke(key, a) < std::invoke(key, b);
    });
}

// By a key, descending; equal keys keep their order.
template <typename Range, typename Key>
void StableSortByDescending(Range& range, Key key) {
    StableSortRange(std::begin(range), std::end(range), [&key](const auto& a, const auto& b) {
        return std::invoke(key, b) < std::invoke(key, a);
    });
}

}  // namespace engine
