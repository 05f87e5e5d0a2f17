// Ref<T>: the weak, generation-checked handle through which objects are kept. It tests false once
// the object's destruction has taken effect; -> on a dead one throws MissingObject. Copies made
// while a node tree is deep-copied retarget to the copies (see CloneScope).
#pragma once
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include "engine/object/object.h"
#include "engine/object/object_fetch.h"

namespace engine {

namespace detail {
inline bool g_cloneActive = false;
}

class MissingObject : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object) { Assign(object); }
    RefBase(const RefBase& other)
        : object_(other.object_), slot_(other.slot_), generation_(other.generation_) {
        if (detail::g_cloneActive) RetargetForClone();
    }
    RefBase& operator=(const RefBase&) = default;
    ~RefBase() {
        if (detail::g_cloneActive) ForgetForClone();
    }

    bool Alive() const { return object_ && detail::g_slotGenerations[slot_] == generation_; }
    explicit operator bool() const { return Alive(); }
    Object* GetObject() const { return Alive() ? object_ : nullptr; }
    // Where the check and the object lie, read without checking: for a fetch ahead only, which
    // reads nothing, so a handle gone dead costs a wasted fetch.
    ObjectFetch Fetch() const { return {object_, slot_}; }
    void Reset() { *this = RefBase(); }

    // Two handles are equal when they name the same life of the same object (dead or not).
    bool operator==(const RefBase& o) const { return object_ == o.object_ && generation_ == o.generation_; }

protected:
    void Assign(const Object* object) {
        object_ = const_cast<Object*>(object);
        slot_ = object ? object->Slot() : 0;
        generation_ = object ? object->Generation() : 0;
        if (object && object->IsDestroyed()) object_ = nullptr;
    }
    [[noreturn]] void ThrowMissing(const char* type) const;
    Object* object_ = nullptr;

private:
    void RetargetForClone();
    void ForgetForClone();
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    friend class CloneScope;
};

template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : RefBase(AsObject(object)) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : RefBase(other) {}

    T* Get() const { return Alive() ? static_cast<T*>(object_) : nullptr; }
    T* operator->() const {
        if (!Alive()) ThrowMissing(typeid(T).name());
        return static_cast<T*>(object_);
    }
    T& operator*() const { return *operator->(); }

    // A handle of a more derived type when the object is one, otherwise a dead handle.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    static const Object* AsObject(const T* object) { return object; }
};

template <typename T>
Ref(T*) -> Ref<T>;

}  // namespace engine
