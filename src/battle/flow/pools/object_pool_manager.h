// The battle's pool service: one pool per object template, created on first request; objects are
// copies of the template under one holder node, switched on when taken and off when given back.
// It keeps the set of objects that are out, sweeps the field when the scene unloads, the game is
// lost or the stage is cleared, and trims idle objects on request.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "battle/flow/pools/object_pool.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/features/reserve_pools.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"

namespace cb {

// A pooled type that sets its place, turn and scale anew each time it is used after a take says
// so with `static constexpr bool kPlacedAnewAfterTake = true`: given back, it goes under the holder
// as it stands, since working its world transform out under the holder would be undone unseen.
template <class T>
concept PlacedAnewAfterTake = T::kPlacedAnewAfterTake;

class ObjectPoolManager : public BaseManager, public ReservePools {
public:
    static constexpr std::string_view kContainerName = "ObjectPool_Container";
    static constexpr int kPrewarmWaitMs = 20;
    static constexpr int kPrewarmWaitTries = 150;
    static constexpr int kLargeObjectCount = 1999;
    static constexpr int kLargePoolCount = 49;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // The pool of a template, made on first use; the sizes count only then. Null for no template,
    // or when the template was registered under another component type.
    template <class T>
    ObjectPool<T>* GetPool(T* templateComponent, std::optional<int> capacity = {},
                           std::optional<int> maxSize = {});
    template <class T>
    engine::Task<> PrewarmPoolAsync(engine::Ref<T> templateComponent, int prewarmCount,
                                    std::optional<int> capacity = {}, std::optional<int> maxSize = {});

    engine::Task<> TrimAllPoolsAsync() override;
    void ForceStopAllPooledObjects();
    void ReturnAllActiveProjectiles();
    void ClearAllPools();
    void ForceCleanupPools();
    int GetPooledChildCount() const;
    int GetPoolCount() const { return static_cast<int>(_poolCache.size()); }
    size_t ActiveCount() const { return _activePooled.size(); }
    engine::Node* Container() const { return _poolContainer.Get(); }

private:
    struct PoolEntry {
        std::type_index type;
        std::shared_ptr<IDisposablePool> pool;
    };

    template <class T>
    std::shared_ptr<ObjectPool<T>> CreateNewPool(engine::Ref<T> templateComponent, int capacity, int maxSize);
    template <class T>
    T* CreatePooledItem(T* templateComponent);
    template <class T>
    void OnTakeFromPool(T* object);
    template <class T>
    void OnReturnedToPool(T* object);
    template <class T>
    static void OnDestroyPoolObject(T* object);
    void EnsurePoolContainer();
    void ClearPoolCacheOnly();
    void LogPoolStatsIfLarge(std::string_view context) const;
    void WireEvents(bool subscribe);
    void HandleSceneUnload(const std::string& sceneName);
    void HandleSceneLoad(const std::string& sceneName) {}
    void HandleGameOver(const GameOverEventData& data);
    void HandleStageCompleted(const StageEventData& data);
    void Track(IPooledLifecycle* object, const engine::Object* asObject);
    void Untrack(IPooledLifecycle* object, const engine::Object* asObject);
    size_t LivePlace(IPooledLifecycle* object, const engine::Object* asObject) const;
    void ForgetLiveSet();

    std::unordered_map<uint32_t, PoolEntry> _poolCache;
    // The live set, each entry with a handle so that a destroyed one is skipped and with the count
    // of takes at its own, which orders the set as taken. An object given back gives its place to
    // the last entry, found through its slot, so that taking and giving back walk nothing and the
    // set stays as long as what is out.
    struct LiveEntry {
        IPooledLifecycle* object = nullptr;
        engine::RefBase ref;
        uint32_t slot = 0;
        uint32_t generation = 0;
        uint64_t taken = 0;
    };
    std::vector<LiveEntry> _activePooled;
    std::vector<uint32_t> _livePlaceBySlot;  // by the object's slot: its place in the live set + 1, or 0
    uint64_t _takesTracked = 0;
    engine::Ref<engine::Node> _poolContainer;
    int _defaultCapacity = 10;
    int _defaultMaxSize = 100;
    bool _enableDebugLogs = false;
    bool _isTrimmingPools = false;
};

// ---- template members ----

template <class T>
ObjectPool<T>* ObjectPoolManager::GetPool(T* templateComponent, std::optional<int> capacity,
                                          std::optional<int> maxSize) {
    if (!templateComponent) return nullptr;
    EnsurePoolContainer();
    const uint32_t key = templateComponent->Slot();
    if (auto found = _poolCache.find(key); found != _poolCache.end()) {
        if (found->second.type != std::type_index(typeid(T))) return nullptr;
        return static_cast<ObjectPool<T>*>(found->second.pool.get());
    }
    auto pool = CreateNewPool<T>(engine::Ref<T>(templateComponent), capacity.value_or(_defaultCapacity),
                                 maxSize.value_or(_defaultMaxSize));
    ObjectPool<T>* raw = pool.get();
    _poolCache.emplace(key, PoolEntry{std::type_index(typeid(T)), std::move(pool)});
    EventManager::Dispatch(GameEventType::SystemEvent);
    return raw;
}

template <class T>
std::shared_ptr<ObjectPool<T>> ObjectPoolManager::CreateNewPool(engine::Ref<T> templateComponent,
                                                                int capacity, int maxSize) {
    auto pool = std::make_shared<ObjectPool<T>>(typename ObjectPool<T>::Callbacks{}, _enableDebugLogs,
                                                capacity, maxSize);
    ObjectPool<T>* raw = pool.get();
    engine::Ref<ObjectPoolManager> self(this);
    *pool = ObjectPool<T>(
        typename ObjectPool<T>::Callbacks{[self, templateComponent, raw]() -> T* {
                                              if (!self || !templateComponent) return nullptr;
                                              T* made = self->CreatePooledItem(templateComponent.Get());
                                              if constexpr (std::is_base_of_v<PooledObject<T>, T>)
                                                  if (made) made->InitializePool(raw);
                                              return made;
                                          },
                                          [self](T* object) {
                                              if (self) self->OnTakeFromPool(object);
                                          },
                                          [self](T* object) {
                                              if (self) self->OnReturnedToPool(object);
                                          },
                                          [](T* object) { OnDestroyPoolObject(object); }},
        _enableDebugLogs, capacity, maxSize);
    return pool;
}

template <class T>
T* ObjectPoolManager::CreatePooledItem(T* templateComponent) {
    try {
        engine::Node* copy = templateComponent->GetNode()->Clone(_poolContainer.Get());
        copy->SetActive(false);
        // The copy's own component of the template's type: the first one of that type.
        return copy->GetComponent<T>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

template <class T>
void ObjectPoolManager::OnTakeFromPool(T* object) {
    if (!object || object->IsDestroyed()) return;
    try {
        object->GetNode()->SetActive(true);
        if (auto* lifecycle = dynamic_cast<IPooledLifecycle*>(object)) {
            lifecycle->NotifyTakenFromPool();
            Track(lifecycle, object);
        }
        if (auto* poolable = dynamic_cast<IPoolable*>(object)) poolable->OnSpawn();
    } catch (const std::exception&) {
        // The object is handed out all the same.
    }
}

template <class T>
void ObjectPoolManager::OnReturnedToPool(T* object) {
    if (!object) return;
    if (auto* lifecycle = dynamic_cast<IPooledLifecycle*>(object)) Untrack(lifecycle, object);
    if (auto* poolable = dynamic_cast<IPoolable*>(object)) poolable->OnDespawn();
    object->GetNode()->SetActive(false);
    if (_poolContainer) object->GetNode()->SetParent(_poolContainer.Get(), !PlacedAnewAfterTake<T>);
}

template <class T>
void ObjectPoolManager::OnDestroyPoolObject(T* object) {
    if (object && !object->IsDestroyed()) object->GetNode()->Destroy();
}

template <class T>
engine::Task<> ObjectPoolManager::PrewarmPoolAsync(engine::Ref<T> templateComponent, int prewarmCount,
                                                   std::optional<int> capacity, std::optional<int> maxSize) {
    // A battle left within its first frames takes the service or its pools away between two of the
    // prewarm's frames: it stops there, holding nothing of the pool it filled.
    engine::Ref<ObjectPoolManager> self(this);
    for (int tries = 0; !IsReady() && tries < kPrewarmWaitTries; ++tries) {
        co_await engine::RealDelayMs(kPrewarmWaitMs);
        if (!self) co_return;
    }
    if (!templateComponent) co_return;
    ObjectPool<T>* pool = GetPool<T>(templateComponent.Get(), capacity, maxSize);
    if (!pool || pool->CountInactive() >= prewarmCount) co_return;
    const uint32_t key = templateComponent->Slot();
    auto stillCached = [&] {
        if (!self) return false;
        auto found = _poolCache.find(key);
        return found != _poolCache.end() && found->second.pool.get() == pool;
    };
    std::vector<engine::Ref<T>> kept;
    try {
        for (int i = 0; i < prewarmCount; ++i) {
            if (T* object = pool->Get()) {
                object->GetNode()->SetActive(false);
                kept.emplace_back(object);
            }
            if (i % 5 == 4) {
                co_await engine::NextFrame();
                if (!stillCached()) co_return;
            }
        }
    } catch (...) {
    }
    for (engine::Ref<T>& object : kept)
        if (T* t = object.Get()) pool->Release(t);
}

}  // namespace cb
