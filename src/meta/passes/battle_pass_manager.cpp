#include "meta/passes/battle_pass_manager.h"

#include "core/managers/unbuilt.h"
#include "meta/passes/battle_pass_reward_claim_result.h"

namespace cb {

void BattlePassManager::AddBattlePassXP(const std::string&, int32_t) { UNBUILT("battle passes"); }

bool BattlePassManager::RedeemUnlockTicket(int32_t) {
    UNBUILT("battle passes");
    return false;
}

bool BattlePassManager::UnlockBattlePassTrack(const std::string&, int32_t, int32_t) {
    UNBUILT("battle passes");
    return false;
}

bool BattlePassManager::CanClaimReward(const std::string&, int32_t, int32_t) const {
    UNBUILT("battle passes");
    return false;
}

std::shared_ptr<BattlePassRewardClaimResult> BattlePassManager::ClaimBattlePassReward(const std::string&,
                                                                                      int32_t, int32_t,
                                                                                      bool) {
    UNBUILT("battle passes");
    return nullptr;
}

bool BattlePassManager::TryGetChipSelectReward(const std::string&, int32_t, int32_t, int32_t&, int32_t&,
                                               ECurrencyType&) const {
    UNBUILT("battle passes");
    return false;
}

engine::Task<std::optional<std::vector<std::string>>> BattlePassManager::HandleChipSelectSlotAsync(
    std::string, int32_t, int32_t) {
    UNBUILT("battle passes");
    co_return std::nullopt;
}

}  // namespace cb
