// The shop's free rewards: daily gems, timed gems and the first-purchase benefit. Only what the
// shared claim button calls is declared so far.
#pragma once
#include <string>

#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EFreeRewardId, int32_t, None = 0, FirstPurchaseBenefit = 1, ShopDailyDailyFreeGem = 2,
        ShopTimeDailyFreeGem1 = 3, ShopTimeDailyFreeGem2 = 4, ShopTimeDailyFreeGem3 = 5)

struct FreeRewardClaimResult {
    bool success = false;
    std::string errorCode;
    std::string message;
    bool overlayActive = true;
};

class FreeRewardManager : public BaseManager {
public:
    bool CanClaim(EFreeRewardId rewardId);
    engine::Task<FreeRewardClaimResult> ClaimAsyncDetailed(EFreeRewardId rewardId);
};

}  // namespace cb
