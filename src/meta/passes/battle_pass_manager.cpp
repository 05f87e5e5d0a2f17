#include "meta/passes/battle_pass_manager.h"

#include "core/managers/unbuilt.h"
#include "meta/passes/battle_pass_reward_claim_result.h"

namespace cb {

engine::Signal<const std::string&, int32_t>& BattlePassManager::OnLevelUp() {
    static engine::Signal<const std::string&, int32_t> levelUp;
    return levelUp;
}

engine::Signal<const std::string&, int32_t, int32_t>& BattlePassManager::OnRewardClaimed() {
    static engine::Signal<const std::string&, int32_t, int32_t> claimed;
    return claimed;
}

bool BattlePassManager::HasAnyClaimableReward() const {
    UNBUILT("battle passes");
    return false;
}

const BattlePassProgressSaveData* BattlePassManager::GetBattlePassProgress(const std::string&) const {
    UNBUILT("battle passes");
    return nullptr;
}

BattlePassProgressSaveData* BattlePassManager::GetBattlePassProgress(const std::string&) {
    UNBUILT("battle passes");
    return nullptr;
}

engine::Task<> BattlePassManager::SaveBattlePassDataAsync() {
    UNBUILT("battle passes");
    co_return;
}

engine::Task<std::shared_ptr<BattlePassRewardClaimResult>>
BattlePassManager::HandleExpiredBattlePassAndRestartAsync(std::string) {
    UNBUILT("battle passes");
    co_return nullptr;
}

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
