// What a component is, learned once per component type: which of a few base classes it has, and
// where a second base sits in it. The UI's passes ask it of every component of every node each
// frame, and a failed dynamic_cast, or a cast across to a second base, walks the type's bases
// comparing their names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/component.h"

namespace engine {

// What `learn` tells of a component's type, kept by the type's address: the types met last in front
// of every type met. Each kind of question (each `learn`) keeps its own.
template <typename Value, typename Learn>
Value LearnedOfType(const Component* c, Learn learn) {
    struct Recent {
        const ComponentType* type = nullptr;
        Value value{};
    };
    static Recent recent[64];
    static std::unordered_map<const ComponentType*, Value> known;
    const ComponentType* type = &c->Type();
    Recent& slot = recent[(reinterpret_cast<uintptr_t>(type) >> 4) % 64];
    if (slot.type == type) return slot.value;
    if (auto it = known.find(type); it != known.end()) {
        slot = {type, it->second};
        return it->second;
    }
    const Value value = learn(c);
    // Only a whole object tells its type's answer (one being destroyed is its base for a while).
    if (typeid(*c) == type->info) {
        known.emplace(type, value);
        slot = {type, value};
    }
    return value;
}

// Which of `Bases` a component is, one bit a base in the order given.
template <typename... Bases>
uint32_t ComponentKinds(const Component* c) {
    static_assert(sizeof...(Bases) <= 32);
    return LearnedOfType<uint32_t>(c, [](const Component* c) {
        uint32_t kinds = 0, bit = 1;
        ((kinds |= dynamic_cast<const Bases*>(c) ? bit : 0, bit <<= 1), ...);
        return kinds;
    });
}

// The component as its base T, null when it has none: T's place in the object is the same in every
// whole object of a type, so the cast is made once per type.
template <typename T>
T* CrossCastOf(Component* c) {
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    const std::ptrdiff_t offset = LearnedOfType<std::ptrdiff_t>(c, [](const Component* c) {
        const T* base = dynamic_cast<const T*>(c);
        return base ? reinterpret_cast<const char*>(base) - reinterpret_cast<const char*>(c) : kNone;
    });
    return offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

// The first live component of type T among `components`, as GetComponent finds it, by the kinds
// above: for lookups made every frame, where a failed dynamic_cast per component walks each
// type's bases.
template <typename T>
T* FirstOfKind(std::span<Component* const> components) {
    for (Component* c : components)
        if (ComponentKinds<T>(c) && !c->IsDestroyed()) return static_cast<T*>(c);
    return nullptr;
}

}  // namespace engine
