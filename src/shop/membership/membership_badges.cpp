#include "shop/membership/membership_badges.h"

#include <algorithm>

#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "shop/membership/membership_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<MembershipBadges> kMembershipBadges("Membership");

constexpr const char* kMembership = "Lobby.Membership";

std::string MembershipItemId(int32_t index) { return "Lobby.Membership.Item" + std::to_string(index); }

bool IsVip(int32_t index) {
    return index == MembershipManager::INDEX_VIP_TIME_LIMITED ||
           index == MembershipManager::INDEX_VIP_PERMANENT;
}

bool IsVvip(int32_t index) {
    return index == MembershipManager::INDEX_VVIP_TIME_LIMITED ||
           index == MembershipManager::INDEX_VVIP_PERMANENT;
}

// Each held membership's claim badge, its time-limited counterpart's while it is permanent, and the
// VIP and VVIP claim badges.
void ShowHeldBadges(RedDotTree& badges, MembershipManager& membership,
                    const std::vector<ActiveMembershipData>& records) {
    bool vip = false;
    bool vvip = false;
    for (const ActiveMembershipData& record : records) {
        const MembershipDataSO* row = record.MembershipData;
        if (!row) continue;
        const bool claimable = membership.CanClaimDailyReward(record.ProductId);
        badges.SetRedDotActive(MembershipItemId(row->index), claimable);
        if (record.IsPermanent && row->linkedTimeLimitedIndex >= 1)
            badges.SetRedDotActive(MembershipItemId(row->linkedTimeLimitedIndex), claimable);
        if (IsVip(row->index)) vip = claimable;
        if (IsVvip(row->index)) vvip = claimable;
    }
    badges.SetRedDotActive("Lobby.Membership.VIPClaimed", vip);
    badges.SetRedDotActive("Lobby.Membership.VVIPClaimed", vvip);
}

// Every membership row the player does not hold, nor follows through an owned permanent one, is
// switched off. The manager keeps the rows it loaded from the membership folder.
void ClearBadgesNotHeld(RedDotTree& badges, MembershipManager& membership,
                        const std::vector<ActiveMembershipData>& records) {
    const auto carried = [&](const MembershipDataSO& row) {
        return std::any_of(records.begin(), records.end(), [&](const ActiveMembershipData& record) {
            return record.ProductId == row.productId;
        });
    };
    const auto ownsPermanent = [&](int32_t index) {
        return std::any_of(records.begin(), records.end(), [&](const ActiveMembershipData& record) {
            return record.IsActive && record.IsPermanent && record.MembershipData &&
                   record.MembershipData->index == index;
        });
    };
    for (const auto& row : membership.Rows()) {
        if (!row || carried(*row)) continue;
        if (row->linkedLifeTimeIndex >= 1 && ownsPermanent(row->linkedLifeTimeIndex)) continue;
        badges.SetRedDotActive(MembershipItemId(row->index), false);
    }
}

}  // namespace

// A reward announced, or a value membership unlocked, lights the summary until the next check.
void MembershipBadges::Wire(bool subscribe) {
    using E = GameEventType;
    WireEvent(subscribe, E::MembershipRewardAvailable, this, &MembershipBadges::OnMembershipRewardAvailable);
    WireEvent(subscribe, E::ValueMembershipUnlocked, this, &MembershipBadges::OnValueMembershipUnlocked);
    WireEvent(subscribe, E::MembershipRewardClaimed, this, &MembershipBadges::OnMembershipRewardClaimed);
    WireEvent(subscribe, E::MembershipActivated, this, &MembershipBadges::OnMembershipActivated);
    WireEvent(subscribe, E::MembershipExpired, this, &MembershipBadges::OnMembershipExpired);
}

void MembershipBadges::OnMembershipRewardAvailable() { SetActive(kMembership, true); }

void MembershipBadges::CheckMembershipRewardAvailability() {
    auto membership = Managers::Find<MembershipManager>();
    if (!membership) return;
    SetActive("Lobby.Membership", membership->HasClaimableDailyReward());
    // A copy: a badge listener may claim or expire a membership while the records are walked.
    const std::vector<ActiveMembershipData> records = membership->ActiveMemberships;
    ShowHeldBadges(Tree(), *membership, records);
    ClearBadgesNotHeld(Tree(), *membership, records);
}

}  // namespace cb
