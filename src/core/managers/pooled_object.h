// The base of every pooled battle object (enemies, projectiles, areas, effects): bound once to its
// pool, handed back exactly once per life.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace cb {

// What a pool offers its objects: taking one back.
template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual void Release(T* object) = 0;
};

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawn() = 0;
    virtual void OnDespawn() = 0;
};

class IPooledLifecycle {
public:
    virtual ~IPooledLifecycle() = default;
    virtual void NotifyTakenFromPool() = 0;
    virtual void ForceReturnToPool() = 0;
};

template <class T>
class PooledObject : public engine::Component, public IPoolable, public IPooledLifecycle {
public:
    // Binds the object to its pool the first time; later calls change nothing.
    void InitializePool(IObjectPool<T>* pool) {
        if (isPoolInitialized || !pool) return;
        this->pool = pool;
        isPoolInitialized = true;
    }
    void NotifyTakenFromPool() override { returnedToPool = false; }
    void ReturnToPool() {
        if (returnedToPool) return;
        returnedToPool = true;
        if (pool && cachedComponent) pool->Release(cachedComponent);
    }
    void ForceReturnToPool() override { ReturnToPool(); }
    // Without a pool the object is destroyed instead.
    void ReleasePool() {
        if (pool)
            ReturnToPool();
        else
            GetNode()->Destroy();
    }
    bool IsReturnedToPool() const { return returnedToPool; }

protected:
    // Derived classes that have an Awake of their own call this one.
    void Awake() override {
        cachedComponent = static_cast<T*>(this);
        cachedTransform = GetNode();
    }

    IObjectPool<T>* pool = nullptr;
    bool isPoolInitialized = false;
    bool returnedToPool = false;
    T* cachedComponent = nullptr;
    engine::Node* cachedTransform = nullptr;  // its own node: a component never outlives it
};

}  // namespace cb
