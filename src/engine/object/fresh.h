// Fresh<T>: a member that a copy of its object gets new instead of copied. Copying a live object
// (templates, pools) copies its components; runtime state such as a cancellation source, a
// completion source or a cache should start afresh in the copy rather than be shared or refused.
//
//     Fresh<CancelSource> _attackCts;   // each spawned enemy cancels only its own attacks
#pragma once
#include <utility>

namespace engine {

template <typename T>
class Fresh {
public:
    Fresh() = default;
    Fresh(const Fresh&) : value_() {}
    Fresh(Fresh&&) noexcept = default;
    // Assigning from another object's member keeps this one's own state.
    Fresh& operator=(const Fresh&) { return *this; }
    Fresh& operator=(Fresh&&) noexcept = default;

    T& Get() { return value_; }
    const T& Get() const { return value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    // Starts afresh: a stopped attack loop renews its source this way.
    void Renew() { value_ = T(); }

private:
    T value_{};
};

}  // namespace engine
