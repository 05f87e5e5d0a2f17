/*
 * Builds the event's badge nodes and lights those with something to collect. Each CheckAll first
 * adds the fixed nodes, then one node per kill reward row and one per gift tier, and only then
 * sets states, by the same ids. States are set on the end nodes alone; the nodes above them are
 * added but not set here.
 */
#include "events/half_anniversary/half_anniversary_badges.h"

#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "events/half_anniversary/half_anniversary_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<HalfAnniversaryBadges> kHalfAnniversaryBadges("HalfAnniversary");

constexpr const char* kRoot = "Lobby.HalfAnniversary";
constexpr const char* kCumulative = "Lobby.HalfAnniversary.Cumulative";
constexpr const char* kCardFlip = "Lobby.HalfAnniversary.CardFlip";
constexpr const char* kCardFlipShop = "Lobby.HalfAnniversary.CardFlip.Shop";
constexpr const char* kCardFlipShopFree = "Lobby.HalfAnniversary.CardFlip.Shop.Free";

// Row 3 gives Lobby.HalfAnniversary.3 and tier 3 gives Lobby.HalfAnniversary.Cumulative.3, so
// equal ids in the two tables do not collide.
std::string KillRewardNode(int32_t rowId) { return engine::Compose("{0}.{1}", kRoot, rowId); }
std::string TierNode(int32_t tierId) { return engine::Compose("{0}.{1}", kCumulative, tierId); }

}  // namespace

void HalfAnniversaryBadges::CheckAll() {
    auto event = Managers::Find<HalfAnniversaryManager>();
    if (!event) return;
    constexpr Node kNodes[] = {
        {kCumulative, "반주년 누적선물", kRoot},
        {kCardFlip, "반주년 카드플립", kRoot},
        {kCardFlipShop, "반주년 카드플립 상점", kCardFlip},
        {kCardFlipShopFree, "반주년 상점 무료 상품", kCardFlipShop},
    };
    AddNodes(kNodes);
    const ICumulativeRechargeProvider& mileage = *event;
    for (const HalfAnniversaryDataData& row : event->KillRewards())
        Tree().AddNode(KillRewardNode(row.id), engine::Compose("반주년 구간보상 {0}", row.id), kRoot);
    for (const CumulativeRechargeTier& tier : mileage.Tiers())
        Tree().AddNode(TierNode(tier.Id), engine::Compose("반주년 누적선물 {0}", tier.Id), kCumulative);

    // Taken into each condition below, so an inactive event turns these badges off instead of
    // leaving them at their last state.
    const bool active = event->IsEventActive();
    for (const HalfAnniversaryDataData& row : event->KillRewards())
        SetActive(KillRewardNode(row.id), active && event->GetKillRewardState(row) ==
                                                        HalfAnniversaryManager::ERewardState::Claimable);
    for (const CumulativeRechargeTier& tier : mileage.Tiers())
        SetActive(TierNode(tier.Id), active && mileage.GetState(tier) == ECumulativeRewardState::Claimable);
    SetActive(kCardFlipShopFree, active && event->HasClaimableFreeShopProduct());
}

}  // namespace cb
