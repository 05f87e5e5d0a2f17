// The horde dungeon's scores and tiers: the best score of each stage, the highest tier ever
// reached, and the reward tables of the ranking service, which the manager hands on.
#include "meta/quests/content_unlock_manager.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "player/save/save_data_manager.h"

namespace cb {

bool HordeDungeonManager::UpdateStageScore(int32_t stageId, int32_t score) {
    auto found = _stageHighScores.find(stageId);
    if (found != _stageHighScores.end() && found->second >= score) return false;
    _stageHighScores[stageId] = score;
    SaveDungeonProgress();
    return true;
}

int32_t HordeDungeonManager::GetStageHighScore(int32_t stageId) const {
    auto found = _stageHighScores.find(stageId);
    return found == _stageHighScores.end() ? 0 : found->second;
}

int32_t HordeDungeonManager::GetThemeBestScore(int32_t theme) const {
    int32_t best = 0;
    for (const auto& [stage, score] : _stageHighScores)
        if (GetThemeNumberFromStageID(stage) == theme) best = std::max(best, score);
    return best;
}

// The first score of a stage is stored without being a record: there was none to beat.
bool HordeDungeonManager::CheckIfNewScoreRecord(int32_t stageId, int32_t score) const {
    auto found = _stageHighScores.find(stageId);
    return found != _stageHighScores.end() && found->second < score;
}

engine::Task<> HordeDungeonManager::UpdateHighestAchievedTierAsync(ETierType tier) {
    if (tier == ETierType::None) co_return;
    if (_highestAchievedTier != ETierType::None && _highestAchievedTier >= tier) co_return;
    _highestAchievedTier = tier;
    if (auto gate = Managers::Find<ContentUnlockManager>()) gate->TryMarkHordeTierIcons(tier);
    co_await SaveDungeonProgressAsync();
}

const HordeTierRewardDataSO* HordeDungeonManager::GetRankRewardData(ETierType tier, int32_t grade) {
    return RankingService().GetRankRewardData(tier, grade);
}
std::map<ECurrencyType, int32_t> HordeDungeonManager::GetRankRewards(ETierType tier, int32_t grade) {
    return RankingService().GetRankRewards(tier, grade);
}
const HordeRankRewardDataSO* HordeDungeonManager::GetRankRewardData(int32_t rank) {
    return RankingService().GetRankRewardData(rank);
}
std::map<ECurrencyType, int32_t> HordeDungeonManager::GetRankRewards(int32_t rank) {
    return RankingService().GetRankRewards(rank);
}
int32_t HordeDungeonManager::GetRewardIconId(ETierType tier) {
    return RankingService().GetRewardIconId(tier);
}
int32_t HordeDungeonManager::GetMinClearPoint(ETierType tier, int32_t grade) {
    return RankingService().GetMinClearPoint(tier, grade);
}

}  // namespace cb
