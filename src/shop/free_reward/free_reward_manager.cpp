#include "shop/free_reward/free_reward_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

bool FreeRewardManager::IsRewardClaimed(EFreeRewardId) {
    UNBUILT("free rewards");
    return false;
}

bool FreeRewardManager::CanClaim(EFreeRewardId) {
    UNBUILT("free rewards");
    return false;
}

void FreeRewardManager::CheckAvailableFreeRewards() { UNBUILT("free rewards"); }

engine::Task<FreeRewardClaimResult> FreeRewardManager::ClaimAsyncDetailed(EFreeRewardId) {
    UNBUILT("free rewards");
    return engine::Task<FreeRewardClaimResult>::FromResult(FreeRewardClaimResult{.errorCode = "NotFound"});
}

}  // namespace cb
