// Subscribes a badge listener to an event, or removes that same subscription, so that a feature's
// wiring and its undoing are one list.
#pragma once
#include "core/events/event_manager.h"

namespace cb {

template <class T, class C>
void WireEvent(bool subscribe, GameEventType key, C* owner, void (C::*method)(const T&)) {
    if (subscribe)
        EventManager::Subscribe<T>(key, owner, method);
    else
        EventManager::Unsubscribe<T>(key, owner, method);
}

}  // namespace cb
