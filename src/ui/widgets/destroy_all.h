// Letting go at once of the rows, cells and icons that a screen made from its templates.
#pragma once
#include <type_traits>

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

}  // namespace cb
