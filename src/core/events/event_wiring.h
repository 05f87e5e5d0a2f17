// Subscribes a listener, or removes that same subscription, so that an owner's subscriptions and
// their undoing are written once (a signal's too: connecting, or leaving it):
//     void Hud::WireEvents(bool subscribe) { WireEvent(subscribe, GameEventType::GameOver, this,
//     &Hud::OnGameOver); }
#pragma once
#include "core/events/event_manager.h"

namespace cb {

template <class C>
void WireEvent(bool subscribe, GameEventType key, C* owner, void (C::*method)()) {
    if (subscribe)
        EventManager::Subscribe(key, owner, method);
    else
        EventManager::Unsubscribe(key, owner, method);
}

template <class T, class C>
void WireEvent(bool subscribe, GameEventType key, C* owner, void (C::*method)(const T&)) {
    if (subscribe)
        EventManager::Subscribe<T>(key, owner, method);
    else
        EventManager::Unsubscribe<T>(key, owner, method);
}

// Leaving a signal drops every listener the owner has on it: wire each signal once per owner.
template <class Signal, class C, class Method>
void WireSignal(bool connect, Signal& signal, C* owner, Method method) {
    if (connect)
        signal.Connect(owner, method);
    else
        signal.DisconnectOwner(owner);
}

}  // namespace cb
