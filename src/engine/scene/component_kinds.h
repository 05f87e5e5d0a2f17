// Which of a few base classes a component is, one bit a base in the order given, learned once per
// component type. The UI's passes ask it of every component of every node each frame, and a failed
// dynamic_cast walks the type's bases comparing their names.
#pragma once
#include <cstdint>
#include <span>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/component.h"

namespace engine {

template <typename... Bases>
uint32_t ComponentKinds(const Component* c) {
    static_assert(sizeof...(Bases) <= 32);
    // The types met last, by their address, in front of every type met.
    struct Recent {
        const ComponentType* type = nullptr;
        uint32_t kinds = 0;
    };
    static Recent recent[64];
    static std::unordered_map<const ComponentType*, uint32_t> known;
    const ComponentType* type = &c->Type();
    Recent& slot = recent[(reinterpret_cast<uintptr_t>(type) >> 4) % 64];
    if (slot.type == type) return slot.kinds;
    if (auto it = known.find(type); it != known.end()) {
        slot = {type, it->second};
        return it->second;
    }
    uint32_t kinds = 0, bit = 1;
    ((kinds |= dynamic_cast<const Bases*>(c) ? bit : 0, bit <<= 1), ...);
    // Only a whole object tells its type's kinds (one being destroyed is its base for a while).
    if (typeid(*c) == type->info) {
        known.emplace(type, kinds);
        slot = {type, kinds};
    }
    return kinds;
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
