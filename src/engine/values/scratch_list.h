// A list borrowed for the length of a call from the ones this thread keeps, handed back empty when
// it goes. Code that may be entered again while it walks its list (a hit that kills, spawns and
// queries again) gets a list of its own each time, and allocates nothing once the kept lists have
// grown to what it needs.
//
//     ScratchList<ColliderId> found;
//     world.OverlapCircle(center, radius, filter, *found);
//     for (ColliderId id : *found) ...
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class ScratchList {
public:
    ScratchList() {
        std::vector<std::vector<T>>& kept = Kept();
        if (kept.empty()) return;
        list_ = std::move(kept.back());
        kept.pop_back();
    }
    ~ScratchList() {
        list_.clear();
        Kept().push_back(std::move(list_));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

    // How many lists of this kind the thread keeps now, for tests.
    static size_t KeptCount() { return Kept().size(); }

private:
    // As many as were ever borrowed at once; each keeps the room it grew to.
    static std::vector<std::vector<T>>& Kept() {
        thread_local std::vector<std::vector<T>> kept;
        return kept;
    }

    std::vector<T> list_;
};

}  // namespace engine
