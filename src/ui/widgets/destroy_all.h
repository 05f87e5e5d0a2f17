// Letting go at once of the rows, cells and icons that a screen made from its templates.
#pragma once
#include <type_traits>
#include <vector>

#include "engine/scene/node.h"

namespace cb {

// Destroys each node in `made`, or each component's node, that still stands, and empties the list.
template <class List>
void DestroyAll(List& made) {
    for (auto& item : made) {
        if (!item) continue;
        if constexpr (std::is_base_of_v<engine::Node, std::remove_cvref_t<decltype(*item)>>)
            item->Destroy();
        else
            item->GetNode()->Destroy();
    }
    made.clear();
}

// Destroys at once each child of `parent` that `pick` chooses. A child destroyed at once leaves its
// parent's list, so the walk goes over a copy of it.
template <class Pick>
void DestroyChildrenNow(engine::Node* parent, Pick pick) {
    if (!parent) return;
    for (engine::Node* child : std::vector<engine::Node*>(parent->Children()))
        if (pick(child)) child->DestroyImmediate();
}

}  // namespace cb
