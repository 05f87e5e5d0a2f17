// A node's components of one type, its descendants' too, appended to a list of handles that takes
// its room at once: objects that keep such lists (an effect's emitters and renderers, a shot's
// trails) make them as a pool makes the object, in the busy frame that first wants one.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/values/scratch_list.h"

namespace engine {

template <typename T>
void AppendComponentsInChildren(const Node& node, std::vector<Ref<T>>& into, bool includeInactive) {
    ScratchList<T*> found;
    node.GetComponentsInChildren<T>(*found, includeInactive);
    into.reserve(into.size() + found->size());
    for (T* component : *found) into.emplace_back(component);
}

}  // namespace engine
