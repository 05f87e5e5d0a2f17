// The shop's free rewards: daily gems, timed gems and the first-purchase benefit. Only what the
// shared claim button calls is declared so far.
#pragma once
#include <string>

#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"
#include "player/save/progress_records.h"

namespace cb {

struct FreeRewardClaimResult {
    bool success = false;
    std::string errorCode;
    std::string message;
    bool overlayActive = true;
};

class FreeRewardManager : public BaseManager {
public:
    bool CanClaim(EFreeRewardId rewardId);
    bool IsRewardClaimed(EFreeRewardId rewardId);
    engine::Task<FreeRewardClaimResult> ClaimAsyncDetailed(EFreeRewardId rewardId);
    // Announces every reward that can be claimed now on the bus, each by its id.
    void CheckAvailableFreeRewards();
};

}  // namespace cb
