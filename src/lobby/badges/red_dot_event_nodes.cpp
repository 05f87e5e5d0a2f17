// The badge nodes of the live events, added the first time an event's check runs, so that the
// tree needs no configuration for an event that may never run. Adding ignores an id that exists,
// so a node that the tree defines already keeps its own label.
#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/schedule/event_type.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

namespace {

using EventNode = RedDotManager::EventNode;

constexpr const char* kEvents = "Lobby.Event";
constexpr const char* kHalfAnniversary = "Lobby.HalfAnniversary";
constexpr const char* kHalfAnniversaryCumulative = "Lobby.HalfAnniversary.Cumulative";
constexpr const char* kEventShop = "Lobby.Shop.Event";

constexpr EventNode kWRNodes[] = {
    {"Lobby.Event.VuzivazizEdodade", "VuzivazizEdodade", kEvents},
    {"Lobby.Event.VuzivazizEdodade.Missions", "WR Missions", "Lobby.Event.VuzivazizEdodade"},
    {"Lobby.Event.VuzivazizEdodade.WaterShop", "WR WaterShop", "Lobby.Event.VuzivazizEdodade"},
    {"Lobby.Event.VuzivazizEdodade.Pass", "WR Pass", "Lobby.Event.VuzivazizEdodade"},
};

constexpr EventNode kCurtainCallNodes[] = {
    {"Lobby.Event.CurtainCall", "커튼콜 이벤트", kEvents},
    {"Lobby.Event.CurtainCall.Missions", "커튼콜 미션", "Lobby.Event.CurtainCall"},
    {"Lobby.Event.CurtainCall.Play", "커튼콜 플레이", "Lobby.Event.CurtainCall"},
    {"Lobby.Event.CurtainCall.Shop", "커튼콜 상점", "Lobby.Event.CurtainCall"},
    {"Lobby.Event.CurtainCall.Shop.Pass", "커튼콜 패스", "Lobby.Event.CurtainCall.Shop"},
    {"Lobby.Event.CurtainCall.Shop.Package", "커튼콜 패키지", "Lobby.Event.CurtainCall.Shop"},
    {"Lobby.Event.CurtainCall.Reward", "커튼콜 보상", "Lobby.Event.CurtainCall"},
};

constexpr EventNode kHalfAnniversaryNodes[] = {
    {kHalfAnniversaryCumulative, "반주년 누적선물", kHalfAnniversary},
    {"Lobby.HalfAnniversary.CardFlip", "반주년 카드플립", kHalfAnniversary},
    {"Lobby.HalfAnniversary.CardFlip.Shop", "반주년 카드플립 상점", "Lobby.HalfAnniversary.CardFlip"},
    {"Lobby.HalfAnniversary.CardFlip.Shop.Free", "반주년 상점 무료 상품",
     "Lobby.HalfAnniversary.CardFlip.Shop"},
};

constexpr EEventType kEventShopTabs[] = {EEventType::VuzivazizEdodade, EEventType::SkinPass, EEventType::Ark};

}  // namespace

void RedDotManager::AddEventNodes(std::span<const EventNode> nodes) {
    for (const EventNode& node : nodes) AddNode(node.id, node.displayName, node.parent);
}

void RedDotManager::EnsureWRNodes() { AddEventNodes(kWRNodes); }
void RedDotManager::EnsureCurtainCallNodes() { AddEventNodes(kCurtainCallNodes); }

void RedDotManager::EnsureHalfAnniversaryNodes(const HalfAnniversaryManager& event) {
    AddEventNodes(kHalfAnniversaryNodes);
    for (const HalfAnniversaryDataData& row : event.KillRewards())
        AddNode(HalfAnniversaryKillRewardNode(row.id), engine::Compose("반주년 구간보상 {0}", row.id),
                kHalfAnniversary);
    for (const CumulativeRechargeTier& tier : event.Tiers())
        AddNode(HalfAnniversaryTierNode(tier.Id), engine::Compose("반주년 누적선물 {0}", tier.Id),
                kHalfAnniversaryCumulative);
}

std::string RedDotManager::HalfAnniversaryKillRewardNode(int32_t rowId) {
    return engine::Compose("{0}.{1}", kHalfAnniversary, rowId);
}

std::string RedDotManager::HalfAnniversaryTierNode(int32_t tierId) {
    return engine::Compose("{0}.{1}", kHalfAnniversaryCumulative, tierId);
}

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
