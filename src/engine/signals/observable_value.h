// ObservableValue<T>: a value holder that tells its subscribers of each change and hands a new
// subscriber the current value at once. Setting the value it already holds tells nobody.
//
//     _remaining.Subscribe(this, [this](int count) { ShowCount(count); });   // runs now, with 0
//     _remaining.Set(3);                                                      // runs again
#pragma once
#include <utility>

#include "engine/signals/signal.h"

namespace engine {

template <typename T>
class ObservableValue {
public:
    explicit ObservableValue(T initial = {}) : value_(std::move(initial)) {}

    const T& Value() const { return value_; }
    void Set(T value) {
        if (value == value_) return;
        value_ = std::move(value);
        changed_.Emit(value_);
    }

    // Calls fn with the current value, then with each later one; it ends with `owner`.
    template <typename Fn>
    uint64_t Subscribe(const Object* owner, Fn&& fn) {
        fn(value_);
        return changed_.Connect(owner, std::forward<Fn>(fn));
    }
    void Unsubscribe(uint64_t id) { changed_.Disconnect(id); }
    void UnsubscribeOwner(const Object* owner) { changed_.DisconnectOwner(owner); }

private:
    T value_;
    Signal<T> changed_;
};

}  // namespace engine
