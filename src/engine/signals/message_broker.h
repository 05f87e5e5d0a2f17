// The global message broker: publish a value of any type, and every listener subscribed to that
// type receives it, in subscription order. Listeners have owners, as on a Signal.
//
//     MessageBroker::Subscribe<ShopClosed>(this, &ShopBadge::Refresh);
//     MessageBroker::Publish(ShopClosed{tab});
#pragma once
#include <utility>

#include "engine/signals/signal.h"

namespace engine {

class MessageBroker {
public:
    template <typename T, typename Owner, typename Fn>
    static uint64_t Subscribe(Owner* owner, Fn&& fn) {
        return Channel<T>().Connect(owner, std::forward<Fn>(fn));
    }
    template <typename T>
    static void Unsubscribe(uint64_t id) {
        Channel<T>().Disconnect(id);
    }
    template <typename T>
    static void UnsubscribeOwner(const Object* owner) {
        Channel<T>().DisconnectOwner(owner);
    }
    template <typename T>
    static void Publish(const T& message) {
        Channel<T>().Emit(message);
    }
    template <typename T>
    static std::size_t ListenerCount() {
        return Channel<T>().ListenerCount();
    }
    // Whether a message published now would reach anyone; a sender may ask first and spare
    // building a message that nobody hears.
    template <typename T>
    [[gnu::always_inline]] static bool Heard() {
        return Channel<T>().ListenerCount() != 0;
    }

    // Drops every listener of every type; between two games in one process.
    static void Clear();

private:
    static void AddClearer(void (*clear)());

    template <typename T>
    static Signal<const T&>& Channel() {
        static Signal<const T&>* channel = [] {
            AddClearer([] { Channel<T>().Clear(); });
            return new Signal<const T&>();  // never freed: listeners may unsubscribe at exit
        }();
        return *channel;
    }
};

}  // namespace engine
