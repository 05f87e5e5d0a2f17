/*
 * Adds the event shop's badge nodes to the red dot tree from the top down, since each node is
 * attached to its parent by id: the shop, the event shop, then one tab node per listed kind. Nodes
 * already present are left alone, so calling it again is harmless.
 */
#include "events/event_shop/event_shop_badges.h"

#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "events/schedule/event_type.h"
#include "ui/badges/red_dot_tree.h"

namespace cb {

namespace {

constexpr const char* kEventShop = "Lobby.Shop.Event";

constexpr EEventType kEventShopTabs[] = {EEventType::VuzivazizEdodade, EEventType::SkinPass, EEventType::Ark};

}  // namespace

void EventShopBadges::EnsureEventShopNodes(RedDotTree& tree) {
    // Taken before the parents are added, which is enough because just the tab ids are looked up
    // in it.
    const engine::OrderedMap<std::string, RedDotNode*> snapshot = tree.GetAllNodes();
    if (!tree.HasNode("Lobby.Shop")) tree.CreateNodeHierarchy("Lobby.Shop");
    if (!tree.HasNode(kEventShop)) tree.AddNode(kEventShop, "EventShop", "Lobby.Shop");
    for (EEventType kind : kEventShopTabs) EnsureEventShopNode(tree, snapshot, kEventShop, kind);
}

void EventShopBadges::EnsureEventShopNode(RedDotTree& tree,
                                          const engine::OrderedMap<std::string, RedDotNode*>& snapshot,
                                          const std::string& parentNodeID, EEventType kind) {
    const std::string id = engine::Compose("{0}.{1}", parentNodeID, engine::EnumName(kind));
    // Ark under "Lobby.Shop.Event" becomes "Lobby.Shop.Event.Ark".
    if (!snapshot.Find(id)) tree.AddNode(id, engine::EnumName(kind), parentNodeID);
}

}  // namespace cb
