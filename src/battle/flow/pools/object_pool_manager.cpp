/*
 * Keeps the register of pooled objects that are out and clears the field and the pools at set
 * moments. The take and return callbacks that the header's templates give each pool call Track and
 * Untrack, which keep a dense vector of entries and an index from object slot to place in step.
 * Scene unload, game over and stage completion all end in the same sweep, which switches the
 * holder's children off and empties the register. Trimming destroys idle objects but keeps the
 * pools, while the clearing methods also drop the pools themselves. Most of the sweeps do nothing
 * until initialization is done.
 */
#include "battle/flow/pools/object_pool_manager.h"

#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "core/events/event_wiring.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"

namespace cb {

namespace {
const ManagerRegistration<ObjectPoolManager> kObjectPoolManagerRow("ObjectPoolManager");
}

engine::Task<> ObjectPoolManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // The holder is made before the first wait; GetPool also asks for it, so a pool requested
    // earlier still has a parent for its copies.
    EnsurePoolContainer();
    co_await engine::NextFrame();
    WireEvents(true);
    EventManager::Dispatch(GameEventType::SystemEvent);
}

void ObjectPoolManager::Cleanup() {
    if (!IsInitialized()) return;
    WireEvents(false);
    LogPoolStatsIfLarge("clean-up");
    // The sweep must come before BaseManager::Cleanup, because it returns at once when
    // IsInitialized is false.
    ForceStopAllPooledObjects();
    ClearPoolCacheOnly();
    BaseManager::Cleanup();
}

// One list serves both directions, so a handler added here is also removed at clean-up.
void ObjectPoolManager::WireEvents(bool subscribe) {
    WireEvent(subscribe, GameEventType::SceneUnload, this, &ObjectPoolManager::HandleSceneUnload);
    WireEvent(subscribe, GameEventType::SceneLoad, this, &ObjectPoolManager::HandleSceneLoad);
    WireEvent(subscribe, GameEventType::GameOver, this, &ObjectPoolManager::HandleGameOver);
    WireEvent(subscribe, GameEventType::StageCompleted, this, &ObjectPoolManager::HandleStageCompleted);
}

void ObjectPoolManager::HandleSceneUnload(const std::string&) {
    LogPoolStatsIfLarge("scene unload");
    ForceStopAllPooledObjects();
}

void ObjectPoolManager::HandleGameOver(const GameOverEventData&) {
    LogPoolStatsIfLarge("game over");
    ForceStopAllPooledObjects();
}

void ObjectPoolManager::HandleStageCompleted(const StageEventData&) {
    LogPoolStatsIfLarge("stage completed");
    ForceStopAllPooledObjects();
}

void ObjectPoolManager::EnsurePoolContainer() {
    if (_poolContainer || IsDestroyed() || !GetNode()) return;
    _poolContainer = engine::Ref<engine::Node>(GetNode()->AddChild(std::string(kContainerName)));
}

// PROBE (never for main): clock ticks of each take's and give-back's bookkeeping.
uint64_t gProbePoolTicks[2] = {0, 0}, gProbePoolCount[2] = {0, 0}, gProbePoolMost = 0;
namespace {
struct ProbePoolTimer {
    int side;
    uint64_t t0 = __builtin_ia32_rdtsc();
    // Adding up in the destructor covers the early returns of Track and Untrack too.
    ~ProbePoolTimer() { gProbePoolTicks[side] += __builtin_ia32_rdtsc() - t0; ++gProbePoolCount[side]; }
};
}  // namespace

void ObjectPoolManager::Track(IPooledLifecycle* object, const engine::Object* asObject) {
    ProbePoolTimer probeTimer{0};
    if (_activePooled.size() > gProbePoolMost) gProbePoolMost = _activePooled.size();
    const uint32_t slot = asObject->Slot();
    // An object already in the set keeps its entry and its original take number.
    if (LivePlace(object, asObject) != 0) return;
    if (slot >= _livePlaceBySlot.size()) _livePlaceBySlot.resize(slot + 1);
    _activePooled.push_back(
        {object, engine::RefBase(asObject), slot, asObject->Generation(), ++_takesTracked});
    // The size after the push is the new index + 1, which leaves 0 free to mean "not in the set".
    _livePlaceBySlot[slot] = static_cast<uint32_t>(_activePooled.size());
}

// The last entry takes the place given up. A destroyed object's entry stays, and its slot may be
// another object's now: the slot then keeps pointing where that object stands.
void ObjectPoolManager::Untrack(IPooledLifecycle* object, const engine::Object* asObject) {
    ProbePoolTimer probeTimer{1};
    const size_t place = LivePlace(object, asObject);
    // Reached, for example, when an object is given back after a sweep has emptied the set.
    if (place == 0) return;
    _livePlaceBySlot[asObject->Slot()] = 0;
    const size_t last = _activePooled.size();
    // With A, B, C at places 1, 2, 3, removing A moves C to place 1 and leaves C, B. When the
    // object is itself the last entry, only the pop is needed.
    if (place != last) {
        LiveEntry& moved = _activePooled[last - 1];
        if (_livePlaceBySlot[moved.slot] == last) _livePlaceBySlot[moved.slot] = static_cast<uint32_t>(place);
        _activePooled[place - 1] = std::move(moved);
    }
    _activePooled.pop_back();
}

// The object's place in the live set + 1, or 0 when it is not in it. The entry must be of this
// life of the object: a destroyed object's entry stays, and a new object may stand at its address
// under its slot.
size_t ObjectPoolManager::LivePlace(IPooledLifecycle* object, const engine::Object* asObject) const {
    const uint32_t slot = asObject->Slot();
    const size_t place = slot < _livePlaceBySlot.size() ? _livePlaceBySlot[slot] : 0;
    // Places count from 1, so both bounds are checked before place - 1 is used as an index.
    if (place == 0 || place > _activePooled.size()) return 0;
    const LiveEntry& entry = _activePooled[place - 1];
    return entry.object == object && entry.generation == asObject->Generation() ? place : 0;
}

// Both containers go together, since a place in the index means nothing without its entry. The
// take counter runs on, as it only has to grow.
void ObjectPoolManager::ForgetLiveSet() {
    _activePooled.clear();
    _livePlaceBySlot.clear();
}

int ObjectPoolManager::GetPooledChildCount() const {
    return _poolContainer ? static_cast<int>(_poolContainer->ChildCount()) : 0;
}

// Swept objects stay where they are, switched off, until their owner gives them back.
void ObjectPoolManager::ForceStopAllPooledObjects() {
    if (!IsInitialized()) return;
    if (engine::Node* container = _poolContainer.Get())
        for (size_t i = 0; i < container->ChildCount(); ++i) {
            // Caught per child, so one that throws while being switched off does not leave the
            // rest on.
            try {
                if (engine::Node* child = container->Child(i); child && child->ActiveSelf())
                    child->SetActive(false);
            } catch (const std::exception&) {
            }
        }
    // From here ActiveCount is 0, and a later Release finds no entry in Untrack and goes on to the
    // pool as usual.
    ForgetLiveSet();
}

void ObjectPoolManager::ReturnAllActiveProjectiles() {
    if (!IsInitialized()) return;
    // In the order taken, which the live set's places no longer keep.
    auto live = _activePooled;
    // The loop runs over a copy because giving an object back can reach Untrack, which moves and
    // removes entries of the set itself.
    std::sort(live.begin(), live.end(),
              [](const LiveEntry& a, const LiveEntry& b) { return a.taken < b.taken; });
    for (const LiveEntry& entry : live) {
        IPooledLifecycle* object = entry.object;
        // This check must precede any use of the raw pointer: the entry of a destroyed object
        // stays in the set.
        if (!entry.ref.Alive()) continue;
        // Everything live except enemies is returned, not only projectiles.
        if (dynamic_cast<BaseEnemyController*>(object)) continue;
        try {
            object->ForceReturnToPool();
        } catch (const std::exception&) {
        }
    }
}

engine::Task<> ObjectPoolManager::TrimAllPoolsAsync() {
    if (!IsInitialized() || _isTrimmingPools) co_return;
    _isTrimmingPools = true;
    LogPoolStatsIfLarge("before trimming");
    std::vector<std::shared_ptr<IDisposablePool>> pools;
    pools.reserve(_poolCache.size());
    // Shared ownership keeps each pool alive across the waits below, during which the cache may
    // change.
    for (auto& [key, entry] : _poolCache) pools.push_back(entry.pool);
    try {
        for (size_t i = 0; i < pools.size(); ++i) {
            try {
                pools[i]->Dispose();
            } catch (const std::exception&) {
            }
            // A frame passes after every second pool: with five pools, after the second and the
            // fourth.
            if (i % 2 == 1) co_await engine::NextFrame();
        }
    } catch (...) {
        // Without this reset an exception out of the wait would leave the flag set and block every
        // later trim.
        _isTrimmingPools = false;
        throw;
    }
    LogPoolStatsIfLarge("after trimming");
    _isTrimmingPools = false;
}

void ObjectPoolManager::ClearAllPools() {
    if (engine::Node* container = _poolContainer.Get())
        for (size_t i = container->ChildCount(); i-- > 0;)
            if (engine::Node* child = container->Child(i); child && child->ActiveSelf())
                child->SetActive(false);
    std::exception_ptr failure;
    for (auto& [key, entry] : _poolCache) {
        try {
            entry.pool->Dispose();
        } catch (...) {
            // Every pool gets its Dispose even if one throws; the last exception is kept and
            // rethrown once the cache and the live set are empty.
            failure = std::current_exception();
        }
    }
    _poolCache.clear();
    ForgetLiveSet();
    if (failure) std::rethrow_exception(failure);
}

// Unlike ClearAllPools, this destroys the holder's children, those still out included, and
// swallows standard exceptions instead of passing them on.
void ObjectPoolManager::ForceCleanupPools() {
    if (!IsInitialized()) return;
    ForceStopAllPooledObjects();
    if (engine::Node* container = _poolContainer.Get())
        for (size_t i = container->ChildCount(); i-- > 0;) {
            try {
                // Walking from the back keeps the remaining indices valid if a destroyed child
                // leaves the list at once.
                engine::Node* child = container->Child(i);
                if (!child) continue;
                std::vector<IPoolable*> parts;
                child->GetComponentsInChildren<IPoolable>(parts, true);
                // An idle object that came back through Release has had its OnDespawn already and
                // gets another here.
                for (IPoolable* part : parts) part->OnDespawn();
                child->Destroy();
            } catch (const std::exception&) {
            }
        }
    for (auto& [key, entry] : _poolCache) {
        try {
            entry.pool->Dispose();
        } catch (const std::exception&) {
        }
    }
    _poolCache.clear();
}

// Drops the pools without Dispose, so idle objects are not destroyed by it. Pointers from GetPool
// do not keep a pool alive, which is why PrewarmPoolAsync looks its pool up again after a wait.
void ObjectPoolManager::ClearPoolCacheOnly() {
    _poolCache.clear();
    ForgetLiveSet();
}

void ObjectPoolManager::LogPoolStatsIfLarge(std::string_view context) const {
    const int pools = GetPoolCount();
    const int objects = GetPooledChildCount();
    // Either limit is enough: 2000 objects or 50 pools warn, 1999 and 49 together do not. Idle
    // objects under the holder count as well.
    if (objects > kLargeObjectCount || pools > kLargePoolCount)
        engine::Log::Warn("pools at {}: {} pools, {} objects under the holder", context, pools, objects);
}

}  // namespace cb
