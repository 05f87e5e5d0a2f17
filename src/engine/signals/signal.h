// Signal<Args...>: a list of callbacks, each with an owner that it ends with. A listener whose owner
// is destroyed is dropped; removing or adding listeners while the signal is being emitted is safe
// (removed ones are not called again, added ones wait for the next emit). A listener that throws is
// logged and the others still run.
//
//     onClick.Connect(this, &PauseUI::Resume);
//     onValueChanged.Connect(this, [this](float v) { _label->SetText(Format(v)); });
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/object/ref.h"

namespace engine {

namespace detail {
// Logs a listener's error; kept out of line so this header stays light.
void ReportListenerError(std::exception_ptr error);
}  // namespace detail

template <typename... Args>
class Signal {
public:
    Signal() = default;
    // Copied with a node (templates, pools): listeners are copied too, and owners inside the copied
    // tree are retargeted to their copies.
    Signal(const Signal& other) {
        for (const auto& l : other.listeners_)
            if (!l->removed) listeners_.push_back(std::make_unique<Listener>(*l));
    }
    // Moved with its holder: the listeners go along as they are, ids and removals included, and
    // the old signal is left with none. Not while it is being emitted.
    Signal(Signal&& other) noexcept : listeners_(std::move(other.listeners_)), dirty_(other.dirty_) {
        other.listeners_.clear();
        other.dirty_ = false;
    }
    Signal& operator=(const Signal&) = delete;

    // A member function of the owner; it may take the signal's arguments or none.
    template <typename Owner, typename Method>
        requires std::is_member_function_pointer_v<Method>
    uint64_t Connect(Owner* owner, Method method) {
        return Add(owner, [method](Object* o, Args... args) {
            Owner* self = static_cast<Owner*>(o);
            if constexpr (std::is_invocable_v<Method, Owner*, Args...>)
                (self->*method)(args...);
            else
                (self->*method)();
        });
    }

    // A function object that ends with `owner`; it may take the signal's arguments or none.
    template <typename Fn>
        requires(!std::is_member_function_pointer_v<std::decay_t<Fn>>)
    uint64_t Connect(const Object* owner, Fn&& fn) {
        return Add(owner, [f = std::forward<Fn>(fn)](Object*, Args... args) mutable {
            if constexpr (std::is_invocable_v<Fn&, Args...>)
                f(args...);
            else
                f();
        });
    }

    // Marks first and compacts after the walk: compacting inside it would move the list under it.
    void Disconnect(uint64_t id) {
        RemoveWhere([id](const Listener& l) { return l.id == id; });
    }
    void DisconnectOwner(const Object* owner) {
        RefBase ref(owner);
        RemoveWhere([&ref](const Listener& l) { return l.owner == ref; });
    }
    void Clear() {
        RemoveWhere([](const Listener&) { return true; });
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& l : listeners_) n += !l->removed && l->owner.Alive();
        return n;
    }

    void Emit(Args... args) {
        ++depth_;
        // Listeners added from a callback are not reached: the count is taken now.
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Listener& l = *listeners_[i];
            if (l.removed) continue;
            Object* owner = l.owner.GetObject();
            if (!owner) {
                Remove(l);
                continue;
            }
            try {
                l.call(owner, args...);
            } catch (...) {
                detail::ReportListenerError(std::current_exception());
            }
        }
        if (--depth_ == 0 && dirty_) Compact();
    }

private:
    struct Listener {
        uint64_t id;
        RefBase owner;
        std::function<void(Object*, Args...)> call;
        bool removed = false;
    };

    template <typename Call>
    uint64_t Add(const Object* owner, Call&& call) {
        uint64_t id = nextId_++;
        listeners_.push_back(
            std::make_unique<Listener>(Listener{id, RefBase(owner), std::forward<Call>(call)}));
        return id;
    }

    template <typename Pred>
    void RemoveWhere(Pred matches) {
        for (auto& l : listeners_)
            if (matches(*l)) {
                l->removed = true;
                dirty_ = true;
            }
        if (depth_ == 0 && dirty_) Compact();
    }

    void Remove(Listener& l) {
        l.removed = true;
        dirty_ = true;
        if (depth_ == 0) Compact();
    }

    void Compact() {
        std::erase_if(listeners_, [](const auto& l) { return l->removed; });
        dirty_ = false;
    }

    // On the heap, so that a listener added during an emit does not move the one that is running.
    std::vector<std::unique_ptr<Listener>> listeners_;
    // One count for every listener of every signal of this kind: a counter inside the templated
    // Add would be one per kind of callback, and two listeners could share an id.
    static inline uint64_t nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
