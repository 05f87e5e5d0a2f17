// A list whose first few entries live inside its owner. Past them it moves every entry to one
// buffer from the kernel's free lists, as a vector would, and doubles that as it grows.
#pragma once
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

#include "engine/tasks/frame_pool.h"

namespace engine::detail {

template <typename T, std::size_t Inline>
class InlineList {
    static_assert(Inline > 0);

public:
    InlineList() = default;
    InlineList(const InlineList&) = delete;
    InlineList& operator=(const InlineList&) = delete;
    ~InlineList() {
        std::destroy_n(data_, size_);
        if (data_ != Local()) FreeFrame(data_, capacity_ * sizeof(T));
    }

    T& push_back(T&& value) {
        if (size_ == capacity_) Grow();
        T* placed = std::construct_at(data_ + size_, std::move(value));
        ++size_;
        return *placed;
    }

    std::size_t size() const { return size_; }
    T& back() { return data_[size_ - 1]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    std::reverse_iterator<T*> rbegin() { return std::reverse_iterator<T*>(end()); }
    std::reverse_iterator<T*> rend() { return std::reverse_iterator<T*>(begin()); }

private:
    T* Local() { return std::launder(reinterpret_cast<T*>(local_)); }

    void Grow() {
        const std::size_t capacity = capacity_ * 2;
        T* moved = static_cast<T*>(AllocateFrame(capacity * sizeof(T)));
        std::uninitialized_move_n(data_, size_, moved);
        std::destroy_n(data_, size_);
        if (data_ != Local()) FreeFrame(data_, capacity_ * sizeof(T));
        data_ = moved;
        capacity_ = capacity;
    }

    // Where the entries are and how many, first: every walk reads them before the entries.
    T* data_ = Local();
    std::size_t size_ = 0;
    std::size_t capacity_ = Inline;
    alignas(T) std::byte local_[Inline * sizeof(T)];
};

}  // namespace engine::detail
