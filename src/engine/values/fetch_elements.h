// Asking ahead for a list's elements, for a walk that will read a crowd's lists a few entries on.
#pragma once
#include "engine/values/cache_line.h"

namespace engine {

// Every line of a contiguous list's elements (a vector's block), if it holds any. Reads the list's
// header only: its block is asked for, not read.
template <typename List>
inline void FetchElements(const List& list) {
    if (!list.empty()) FetchLines(&*list.begin(), list.size() * sizeof(*list.begin()));
}

}  // namespace engine
