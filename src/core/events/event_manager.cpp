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
struct ListenerEntry {
    std::vector<EventManager::Listener> Listeners;
    Snapshot Cached;
    void UpdateCache() { Cached = std::make_shared<const std::vector<EventManager::Listener>>(Listeners); }
};
// The bare listeners of a key.
struct SimpleEventListenerEntry : ListenerEntry {};
// The listeners of a key for one payload type.
struct GenericEventListenerEntry : ListenerEntry {};

using GenericKey = std::pair<int32_t, std::type_index>;

struct Dictionaries {
    std::map<int32_t, SimpleEventListenerEntry> simpleEventListenerDic;
    std::map<GenericKey, GenericEventListenerEntry> genericEventListenerDic;
};

Dictionaries& Dics() {
    static Dictionaries dics;
    return dics;
}

// Runs `use` on the map of the form (bare when `type` is null) with the key it is stored under.
template <class F>
decltype(auto) WithDic(GameEventType key, const std::type_info* type, F&& use) {
    if (!type) return use(Dics().simpleEventListenerDic, engine::ToUnderlying(key));
    return use(Dics().genericEventListenerDic, GenericKey{engine::ToUnderlying(key), std::type_index(*type)});
}

// A new game in the same process starts with nobody listening.
const engine::ResetRegistration kResetBus("event bus listeners", [] {
    Dics().simpleEventListenerDic.clear();
    Dics().genericEventListenerDic.clear();
});

}  // namespace

void EventManager::SubscribeErased(GameEventType key, const std::type_info* type, Listener listener) {
    WithDic(key, type, [&](auto& dic, const auto& k) {
        auto& entry = dic[k];
        for (const Listener& existing : entry.Listeners)
            if (existing.SameAs(listener)) return;
        entry.Listeners.push_back(std::move(listener));
        entry.UpdateCache();
    });
}

void EventManager::UnsubscribeErased(GameEventType key, const std::type_info* type,
                                     const Listener& listener) {
    WithDic(key, type, [&](auto& dic, const auto& k) {
        auto found = dic.find(k);
        if (found == dic.end()) return;
        auto& listeners = found->second.Listeners;
        auto it = std::find_if(listeners.begin(), listeners.end(),
                               [&](const Listener& l) { return l.SameAs(listener); });
        if (it == listeners.end()) return;
        listeners.erase(it);
        found->second.UpdateCache();
        // A running dispatch holds its own copy of the snapshot, so dropping the entry cuts nothing
        // short.
        if (listeners.empty()) dic.erase(found);
    });
}

void EventManager::DispatchErased(GameEventType key, const std::type_info* type, const void* payload) {
    Snapshot snapshot = WithDic(key, type, [&](auto& dic, const auto& k) -> Snapshot {
        auto found = dic.find(k);
        if (found == dic.end()) return nullptr;
        if (found->second.Cached) return found->second.Cached;
        return std::make_shared<const std::vector<Listener>>(found->second.Listeners);
    });
    if (!snapshot) return;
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
    return WithDic(key, type, [&](auto& dic, const auto& k) -> size_t {
        auto found = dic.find(k);
        return found == dic.end() ? 0 : found->second.Listeners.size();
    });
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
