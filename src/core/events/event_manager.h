// The game-wide event bus: features announce what happened under a GameEventType key, bare or with
// one payload, and whoever subscribed to that key in that form hears it. Listeners are an owner and
// one of its member functions; subscribing the same pair twice keeps one, and unsubscribing with the
// same pair removes it, however the call was spelled. A typed listener hears only publications of
// exactly its payload type, never of a class derived from it.
//
//     EventManager::Subscribe<StageEventData>(GameEventType::StageStarted, this, &HudUI::OnStage);
//     EventManager::Dispatch(GameEventType::StageStarted, stageEvent);
//
// A dispatch calls the listeners as they stood when it began: one added meanwhile waits for the next
// dispatch, one removed meanwhile is still called. A listener whose owner has been destroyed is
// skipped, and an error a listener raises is logged and goes no further.
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "core/events/game_event_type.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"

namespace cb {

// The callback shape of typed listeners.
template <typename T>
using EventListener = std::function<void(const T&)>;

class EventManager {
public:
    // Who is called and how it is told apart from other listeners.
    struct Listener {
        const void* owner = nullptr;
        std::array<unsigned char, 16> operation{};
        engine::RefBase ownerRef;  // empty when the owner is not an engine object
        bool checksOwner = false;
        std::function<void(const void*)> call;

        bool SameAs(const Listener& other) const {
            return owner == other.owner && operation == other.operation;
        }
    };

    template <class C>
    static void Subscribe(GameEventType key, C* owner, void (C::*method)()) {
        if (!owner || !method) return;
        SubscribeErased(key, nullptr,
                        Make(owner, method, [owner, method](const void*) { (owner->*method)(); }));
    }
    template <class C>
    static void Unsubscribe(GameEventType key, C* owner, void (C::*method)()) {
        if (!owner || !method) return;
        UnsubscribeErased(key, nullptr, Make(owner, method, {}));
    }
    static void Subscribe(GameEventType key, void (*function)());
    static void Unsubscribe(GameEventType key, void (*function)());
    static void Dispatch(GameEventType key);

    template <typename T, class C>
    static void Subscribe(GameEventType key, C* owner, void (C::*method)(const T&)) {
        if (!owner || !method) return;
        SubscribeErased(key, &typeid(T), Make(owner, method, [owner, method](const void* payload) {
                            (owner->*method)(*static_cast<const T*>(payload));
                        }));
    }
    template <typename T, class C>
    static void Unsubscribe(GameEventType key, C* owner, void (C::*method)(const T&)) {
        if (!owner || !method) return;
        UnsubscribeErased(key, &typeid(T), Make(owner, method, {}));
    }
    template <typename T>
    static void Subscribe(GameEventType key, void (*function)(const T&)) {
        if (!function) return;
        SubscribeErased(key, &typeid(T), MakeFree(function, [function](const void* payload) {
                            function(*static_cast<const T*>(payload));
                        }));
    }
    template <typename T>
    static void Unsubscribe(GameEventType key, void (*function)(const T&)) {
        if (!function) return;
        UnsubscribeErased(key, &typeid(T), MakeFree(function, {}));
    }

    // The payload type is the declared T, not the payload's run-time class. A missing payload
    // reaches nobody.
    template <typename T>
    static void Dispatch(GameEventType key, const T* payload) {
        if (!payload) return;
        DispatchErased(key, &typeid(T), payload);
    }
    template <typename T>
    static void Dispatch(GameEventType key, const T& payload) {
        DispatchErased(key, &typeid(T), &payload);
    }
    // Text payloads, as SystemEvent and the scene keys carry them.
    static void DispatchText(GameEventType key, const std::string& text) { Dispatch<std::string>(key, text); }

    // How many listeners a key has in one form; for tests and diagnostics.
    static size_t ListenerCount(GameEventType key);
    template <typename T>
    static size_t ListenerCount(GameEventType key) {
        return ListenerCountErased(key, &typeid(T));
    }

private:
    template <class C, class M>
    static Listener Make(C* owner, M method, std::function<void(const void*)> call) {
        static_assert(sizeof(M) <= 16, "member function pointer larger than expected");
        Listener l;
        l.owner = static_cast<const void*>(owner);
        std::memcpy(l.operation.data(), &method, sizeof(M));
        if constexpr (std::is_base_of_v<engine::Object, C>) {
            l.ownerRef = engine::RefBase(static_cast<const engine::Object*>(owner));
            l.checksOwner = true;
        }
        l.call = std::move(call);
        return l;
    }
    template <class F>
    static Listener MakeFree(F function, std::function<void(const void*)> call) {
        static_assert(sizeof(F) <= 16);
        Listener l;
        std::memcpy(l.operation.data(), &function, sizeof(F));
        l.call = std::move(call);
        return l;
    }

    static void SubscribeErased(GameEventType key, const std::type_info* type, Listener listener);
    static void UnsubscribeErased(GameEventType key, const std::type_info* type, const Listener& listener);
    static void DispatchErased(GameEventType key, const std::type_info* type, const void* payload);
    static size_t ListenerCountErased(GameEventType key, const std::type_info* type);
};

}  // namespace cb
