// The paid memberships and their benefits. Other features ask it what the player's membership
// grants.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class MembershipManager : public BaseManager {
public:
    // UNBUILT("membership"): no membership is sold yet, so none removes adverts.
    bool HasAdRemoval() const { return false; }
    // UNBUILT("membership"): no membership unlocks the faster battle speeds yet.
    bool HasSpeedUnlock() const { return false; }
    bool HasTripleSpeedUnlock() const { return false; }
    // UNBUILT("membership"): nobody holds either tier yet.
    bool HasVIP() const { return false; }
    bool HasVVIP() const { return false; }
    // The pass type that event records carry; 0 while no membership is active.
    int GetAppliedPassType() const {
        UNBUILT("membership");
        return 0;
    }
    // Prepares the one-time load of the membership data that the manager's own initialisation
    // awaits; the start-up calls it once the save service is ready.
    void PreWarmMembershipDataLoad() { UNBUILT("membership"); }
    bool HasClaimableDailyReward() const {
        UNBUILT("membership");
        return false;
    }
    bool CanShowVVIPDiscountPackage() const {
        UNBUILT("membership");
        return false;
    }
    // UNBUILT("membership"): no membership raises the patrol yet (percentages; 0 without one).
    int GetTotalPatrolMaxTimeIncrease() const { return 0; }
    int GetTotalPatrolRewardIncreaseRate() const { return 0; }
    bool HasUnlimitedQuickPatrol() const { return false; }
};

}  // namespace cb
