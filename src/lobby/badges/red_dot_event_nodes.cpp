// The event shop's badge nodes: its node under the shop and one tab node per event kind, added
// when the shop's manager first sets them. Adding ignores an id that exists, so a node that the
// tree defines already keeps its own label.
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "events/schedule/event_type.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

namespace {

constexpr const char* kEventShop = "Lobby.Shop.Event";

constexpr EEventType kEventShopTabs[] = {EEventType::VuzivazizEdodade, EEventType::SkinPass, EEventType::Ark};

}  // namespace

// "Lobby.Shop" is not one of the tree's own nodes; it is made first, so that the event shop's
// badges reach the shop button.
void RedDotManager::EnsureEventShopNodes() {
    const engine::OrderedMap<std::string, RedDotNode*> snapshot = GetAllNodes();
    if (!HasNode("Lobby.Shop")) CreateNodeHierarchy("Lobby.Shop");
    if (!HasNode(kEventShop)) AddNode(kEventShop, "EventShop", "Lobby.Shop");
    for (EEventType kind : kEventShopTabs) EnsureEventShopNode(snapshot, kEventShop, kind);
}

void RedDotManager::EnsureEventShopNode(const engine::OrderedMap<std::string, RedDotNode*>& snapshot,
                                        const std::string& parentNodeID, EEventType kind) {
    const std::string id = engine::Compose("{0}.{1}", parentNodeID, engine::EnumName(kind));
    if (!snapshot.Find(id)) AddNode(id, engine::EnumName(kind), parentNodeID);
}

}  // namespace cb
