// A pooled object as one holder meant it: the handle together with the life it was in. A pooled
// object survives its return to the pool and comes back as another enemy, drone or shot; a holder
// that kept only the handle would act on that later life.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"

namespace cb {

template <class T>
class LifeRef {
public:
    LifeRef() = default;
    explicit LifeRef(T* object) : _ref(object), _version(object ? object->SpawnVersion() : 0) {}

    // The object while it is in the life this handle was taken in; null after that.
    T* Get() const {
        T* object = _ref.Get();
        return object && object->SpawnVersion() == _version ? object : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    bool Is(const T* object) const { return object && Get() == object; }
    bool operator==(const LifeRef& other) const { return _ref == other._ref && _version == other._version; }
    void Reset() { *this = LifeRef(); }

private:
    engine::Ref<T> _ref;
    uint32_t _version = 0;
};

}  // namespace cb
