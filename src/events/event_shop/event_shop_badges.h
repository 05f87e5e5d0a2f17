// The event shop's badge nodes: its node under the shop and one tab node per event kind whose tab
// has a badge of its own, added when the shop's manager first sets them. The other kinds' tabs
// light the shop's node alone.
#pragma once
#include <cstdint>
#include <string>

#include "engine/values/ordered_map.h"

namespace cb {

class RedDotNode;
class RedDotTree;
enum class EEventType : int32_t;

namespace EventShopBadges {

// "Lobby.Shop" is not one of the tree's own nodes; it is made first, so that the event shop's
// badges reach the shop button. Adding ignores an id that exists, so a node that the tree defines
// already keeps its own label.
void EnsureEventShopNodes(RedDotTree& tree);
void EnsureEventShopNode(RedDotTree& tree, const engine::OrderedMap<std::string, RedDotNode*>& snapshot,
                         const std::string& parentNodeID, EEventType kind);

}  // namespace EventShopBadges

}  // namespace cb
