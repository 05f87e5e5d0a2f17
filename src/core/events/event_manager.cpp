#include "core/events/event_manager.h"

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/app/reset_registry.h"
#include "engine/log/log.h"
#include "engine/values/enum_names.h"

namespace cb {
namespace {

using Snapshot = std::shared_ptr<const std::vector<EventManager::Listener>>;

// The listeners of one key in one form, and the copy that dispatches walk. Every change installs
// a new copy, so a dispatch under way keeps the one it started with.
struct ListenerList {
    std::vector<EventManager::Listener> listeners;
    Snapshot cached;
    void UpdateCache() { cached = std::make_shared<const std::vector<EventManager::Listener>>(listeners); }
};

// The bare form of a key has no payload type; it is kept under the type of void.
using Key = std::pair<int32_t, std::type_index>;

std::map<Key, ListenerList>& Lists() {
    static std::map<Key, ListenerList> lists;
    return lists;
}

Key MakeKey(GameEventType key, const std::type_info* type) {
    return {engine::ToUnderlying(key), std::type_index(type ? *type : typeid(void))};
}

// A new game in the same process starts with nobody listening.
const engine::ResetRegistration kResetBus("event bus listeners", [] { Lists().clear(); });

}  // namespace

void EventManager::SubscribeErased(GameEventType key, const std::type_info* type, Listener listener) {
    ListenerList& list = Lists()[MakeKey(key, type)];
    for (const Listener& existing : list.listeners)
        if (existing.SameAs(listener)) return;
    list.listeners.push_back(std::move(listener));
    list.UpdateCache();
}

void EventManager::UnsubscribeErased(GameEventType key, const std::type_info* type,
                                     const Listener& listener) {
    auto& lists = Lists();
    auto found = lists.find(MakeKey(key, type));
    if (found == lists.end()) return;
    auto& listeners = found->second.listeners;
    auto it = std::find_if(listeners.begin(), listeners.end(),
                           [&](const Listener& l) { return l.SameAs(listener); });
    if (it == listeners.end()) return;
    listeners.erase(it);
    found->second.UpdateCache();
    // A running dispatch holds its own copy of the snapshot, so dropping the entry cuts nothing short.
    if (listeners.empty()) lists.erase(found);
}

void EventManager::DispatchErased(GameEventType key, const std::type_info* type, const void* payload) {
    auto& lists = Lists();
    auto found = lists.find(MakeKey(key, type));
    if (found == lists.end()) return;
    Snapshot snapshot = found->second.cached;
    if (!snapshot) snapshot = std::make_shared<const std::vector<Listener>>(found->second.listeners);
    for (const Listener& listener : *snapshot) {
        engine::Object* owner = nullptr;
        if (listener.checksOwner) {
            owner = listener.ownerRef.GetObject();
            // Its owner was destroyed without unsubscribing: nothing is left to call.
            if (!owner) continue;
        }
        engine::ObjectPin pin(owner);
        try {
            listener.call(payload);
        } catch (const std::exception& error) {
            engine::Log::Warn("event {}: a listener failed: {}", engine::EnumName(key), error.what());
        } catch (...) {
            engine::Log::Warn("event {}: a listener failed", engine::EnumName(key));
        }
    }
}

size_t EventManager::ListenerCountErased(GameEventType key, const std::type_info* type) {
    auto& lists = Lists();
    auto found = lists.find(MakeKey(key, type));
    return found == lists.end() ? 0 : found->second.listeners.size();
}

void EventManager::Subscribe(GameEventType key, void (*function)()) {
    if (!function) return;
    SubscribeErased(key, nullptr, MakeFree(function, [function](const void*) { function(); }));
}

void EventManager::Unsubscribe(GameEventType key, void (*function)()) {
    if (!function) return;
    UnsubscribeErased(key, nullptr, MakeFree(function, {}));
}

void EventManager::Dispatch(GameEventType key) { DispatchErased(key, nullptr, nullptr); }

size_t EventManager::ListenerCount(GameEventType key) { return ListenerCountErased(key, nullptr); }

}  // namespace cb
