// Sequence helpers with behaviour of their own that callers rely on: IsEmptyEx of nothing is
// false, FindEx returns the last match, ShuffleEx draws from the game's random source.
#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/app/random.h"

namespace cb {

struct LinqExtension {
    // False for an absent sequence, not true.
    template <class Seq>
    static bool IsEmptyEx(const Seq* sequence) {
        return sequence && std::begin(*sequence) == std::end(*sequence);
    }
    // The last element that matches, or the element type's default. The predicate sees every element.
    template <class Seq, class Pred>
    static auto FindEx(const Seq& sequence, Pred predicate) {
        using T = std::decay_t<decltype(*std::begin(sequence))>;
        T found{};
        for (const auto& item : sequence)
            if (predicate(item)) found = item;
        return found;
    }
    template <class Seq, class Pred>
    static auto FindAllEx(const Seq& sequence, Pred predicate) {
        std::vector<std::decay_t<decltype(*std::begin(sequence))>> found;
        for (const auto& item : sequence)
            if (predicate(item)) found.push_back(item);
        return found;
    }
    // Fisher-Yates from the end; one or no element draws nothing.
    template <class T>
    static std::vector<T>& ShuffleEx(std::vector<T>& list,
                                     engine::Random& random = engine::Random::Global()) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = random.Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
        return list;
    }
};

}  // namespace cb
