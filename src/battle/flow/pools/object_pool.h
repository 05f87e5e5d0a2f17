// A pool of copies of one template component: take hands out an idle object (or makes one), give
// back keeps it for later unless the pool already keeps its maximum, dispose destroys the idle
// ones. What happens on take, return and destroy is the owner's, given as callbacks.
#pragma once
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "core/managers/pooled_object.h"
#include "engine/object/ref.h"

namespace cb {

class IDisposablePool {
public:
    virtual ~IDisposablePool() = default;
    virtual void Dispose() = 0;
    virtual int CountInactive() const = 0;
};

template <class T>
class ObjectPool : public IObjectPool<T>, public IDisposablePool {
public:
    struct Callbacks {
        std::function<T*()> create;
        std::function<void(T*)> onTake;
        std::function<void(T*)> onReturn;
        std::function<void(T*)> onDestroy;
    };

    ObjectPool(Callbacks callbacks, bool collectionCheck, int capacity, int maxSize)
        : callbacks_(std::move(callbacks)),
          collectionCheck_(collectionCheck),
          maxSize_(std::max(1, maxSize)) {
        idle_.reserve(static_cast<size_t>(std::max(0, capacity)));
    }

    // An idle object, or a new one; null when the create callback makes none.
    T* Get() {
        T* object = TakeUnstarted();
        StartTaken(object);
        return object;
    }

    void Release(T* object) override {
        if (!object) return;
        CheckNotIdle(object);
        if (callbacks_.onReturn) callbacks_.onReturn(object);
        Keep(object);
    }

    // Get and Release in halves, for a take whose start waits (a play held back in a volley of
    // effects): the object leaves the idle list, or is made, as Get takes it, and the take's
    // callback runs only as it starts. One that never starts goes back as Release would put it,
    // without the return's callback, since nothing of the take was done.
    T* TakeUnstarted() {
        T* object = nullptr;
        while (!idle_.empty() && !object) {
            engine::Ref<T> next = idle_.back();
            idle_.pop_back();
            object = next.Get();  // an idle object destroyed under us is skipped
        }
        if (!object && callbacks_.create) object = callbacks_.create();
        return object;
    }
    void StartTaken(T* object) {
        if (object && callbacks_.onTake) callbacks_.onTake(object);
    }
    void ReturnUnstarted(T* object) {
        if (!object) return;
        CheckNotIdle(object);
        Keep(object);
    }

    int CountInactive() const override {
        return static_cast<int>(
            std::count_if(idle_.begin(), idle_.end(), [](const engine::Ref<T>& r) { return bool(r); }));
    }
    int MaxSize() const { return maxSize_; }

    void Dispose() override {
        std::vector<engine::Ref<T>> idle;
        idle.swap(idle_);
        for (engine::Ref<T>& object : idle)
            if (T* t = object.Get(); t && callbacks_.onDestroy) callbacks_.onDestroy(t);
    }

private:
    void CheckNotIdle(T* object) const {
        if (collectionCheck_ && std::any_of(idle_.begin(), idle_.end(),
                                            [object](const engine::Ref<T>& r) { return r.Get() == object; }))
            throw std::logic_error("an object was given back to its pool twice");
    }
    // Kept for later, or destroyed when the pool already keeps its maximum.
    void Keep(T* object) {
        if (static_cast<int>(idle_.size()) < maxSize_)
            idle_.emplace_back(object);
        else if (callbacks_.onDestroy)
            callbacks_.onDestroy(object);
    }

    Callbacks callbacks_;
    bool collectionCheck_;
    int maxSize_;
    std::vector<engine::Ref<T>> idle_;
};

}  // namespace cb
