// The idle patrol: rewards that pile up by the hour while the player is away, up to a limit.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"
#include "engine/values/enum_names.h"

namespace cb {

// Hourly idle rewards, or the rewards of a fast patrol.
CB_ENUM(EPatrolType, int32_t, Normal = 0, Fast = 1)

class PatrolManager : public BaseManager {
public:
    // UNBUILT("patrol"): no patrol runs yet, so nothing piles up.
    double GetAccumulatedTime() const { return 0; }
    double MaxAccumulationHours() const { return 0; }
    // UNBUILT("patrol"): no patrol reward has been claimed.
    int32_t TotalPatrolRewardClaimCount() const { return 0; }
    // UNBUILT("patrol"): keeps a new membership's patrol bonus to the hours that follow it.
    void OnMembershipActivated() {}
};

}  // namespace cb
