// The base of every pooled battle object (enemies, projectiles, areas, effects): bound once to its
// pool, handed back exactly once per life.
#pragma once
#include <memory>
#include <stdexcept>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace cb {

// Whether a pool still stands. Pools go with their manager's clean-up, while the objects they
// made and the components that hold them may be destroyed later, in the scene's tear-down; every
// pool has a token of its own, which copies and moves do not carry over.
class PoolLifetime {
public:
    PoolLifetime() = default;
    PoolLifetime(const PoolLifetime&) {}
    PoolLifetime& operator=(const PoolLifetime&) { return *this; }
    std::weak_ptr<const void> Watch() const { return token_; }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

// What a pool offers its objects: taking one back.
template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual void Release(T* object) = 0;
    std::weak_ptr<const void> Lifetime() const { return lifetime_.Watch(); }

private:
    PoolLifetime lifetime_;
};

// A pool kept past one call: it tests false, and gives null, once its pool is gone.
template <class P>
class PoolRef {
public:
    PoolRef() = default;
    PoolRef(P* pool) : pool_(pool), lifetime_(pool ? pool->Lifetime() : std::weak_ptr<const void>{}) {}
    P* Get() const { return pool_ && !lifetime_.expired() ? pool_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    // Test the handle first: reaching through a gone pool is a fault of the caller.
    P* operator->() const {
        if (P* pool = Get()) return pool;
        throw std::logic_error("a pool was used after its manager dropped it");
    }

private:
    P* pool_ = nullptr;
    std::weak_ptr<const void> lifetime_;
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

    PoolRef<IObjectPool<T>> pool;
    bool isPoolInitialized = false;
    bool returnedToPool = false;
    T* cachedComponent = nullptr;
    engine::Node* cachedTransform = nullptr;  // its own node: a component never outlives it
};

}  // namespace cb
