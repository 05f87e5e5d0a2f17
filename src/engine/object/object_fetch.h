// Asking ahead for what a handle's check and its object's first fields read, for walks over a
// crowd's handles whose objects lie cold all over the heap: noted while an object is at hand,
// fetched a few entries before the walk reaches it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/object/object.h"
#include "engine/values/cache_line.h"

namespace engine {

// Where an object and the generation its handles compare lie.
struct ObjectFetch {
    const Object* object = nullptr;
    uint32_t slot = 0;
};

inline ObjectFetch FetchOf(const Object* object) {
    return object ? ObjectFetch{object, object->Slot()} : ObjectFetch{};
}

// Asks for the generation and the object's first `bytes` without waiting. It reads nothing, so an
// object gone since it was noted costs a wasted fetch and nothing more.
inline void FetchAhead(const ObjectFetch& fetch, std::size_t bytes) {
    if (!fetch.object) return;
    __builtin_prefetch(detail::g_slotGenerations + fetch.slot);
    FetchLines(fetch.object, bytes);
}

}  // namespace engine
