/*
 * Loads two reward tables and answers lookups by tier and grade or by plain rank position.
 * InitializeAsync fetches the rows and passes them to SetTables, which indexes the tier rows by
 * tier and grade and sorts the rank rows by cut-line. The lookups read those two containers, and
 * the reward maps, icon and clear point are derived from the row found. Until the tables are set,
 * lookups yield null, an empty map or 0.
 */
#include "modes/dungeons/horde_ranking_service.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/managers.h"
#include "engine/values/stable_sort.h"

namespace cb {
namespace {

// The constant exists for its initializer, which registers the row types and path aliases during
// static initialization, ahead of the loads that use them.
const bool kRegistered = [] {
    RegisterRowAsset<HordeTierRewardDataSO>("horde tier reward row");
    RegisterRowAsset<HordeRankRewardDataSO>("horde rank reward row");
    ResourceManager::RegisterAlias(std::string(HordeRankingService::kTierRewardPath),
                                   "tables/dungeons/horde_tier_rewards");
    ResourceManager::RegisterAlias(std::string(HordeRankingService::kRankRewardPath),
                                   "tables/dungeons/horde_rank_rewards");
    return true;
}();

// The cut-lines of a tier's four grades.
constexpr std::pair<int32_t, int32_t> kCutlineToGrade[] = {{1, 1}, {6, 2}, {21, 3}, {51, 4}};

// Each pair counted when its currency is one and its count is above 0; a currency met twice sums.
template <class Row>
std::map<ECurrencyType, int32_t> RewardsOf(const Row* row) {
    // A null row gives an empty map, so callers can pass a failed lookup straight in. Counts of
    // 100 and 50 in one currency and 0 in another give a single entry of 150.
    std::map<ECurrencyType, int32_t> rewards;
    if (!row) return rewards;
    const std::pair<ECurrencyType, int32_t> pairs[] = {{row->currency1Type, row->rank1Count},
                                                       {row->currency2Type, row->rank2Count},
                                                       {row->currency3Type, row->rank3Count}};
    for (const auto& [type, count] : pairs)
        if (static_cast<int32_t>(type) >= 0 && count > 0) rewards[type] += count;
    return rewards;
}

}  // namespace

int32_t HordeRankingService::GradeOfCutline(int32_t cutline) {
    for (const auto& [line, grade] : kCutlineToGrade)
        if (line == cutline) return grade;
    return 0;
}

engine::Task<> HordeRankingService::InitializeAsync() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) co_return;
    auto tierLoad = resources->LoadAllAsync<HordeTierRewardDataSO>(std::string(kTierRewardPath));
    auto rankLoad = resources->LoadAllAsync<HordeRankRewardDataSO>(std::string(kRankRewardPath));
    auto tierRows = co_await std::move(tierLoad);
    auto rankRows = co_await std::move(rankLoad);
    // The tables are replaced only after both loads have finished, so a load that throws leaves
    // the previous ones in place.
    SetTables(std::move(tierRows), std::move(rankRows));
}

void HordeRankingService::SetTables(std::vector<std::shared_ptr<HordeTierRewardDataSO>> tierRows,
                                    std::vector<std::shared_ptr<HordeRankRewardDataSO>> rankRows) {
    _rankRewardDataMap.clear();
    for (auto& row : tierRows) {
        if (!row) continue;
        const int32_t grade = GradeOfCutline(row->rankingCutline);
        // A row whose cut-line names no grade could not be found by any tier lookup, so it is
        // dropped.
        if (grade == 0) continue;
        _rankRewardDataMap.try_emplace({row->HordeRank, grade}, row);  // the first row of a key wins
    }
    _rankRewardDataList.clear();
    for (auto& row : rankRows)
        if (row) _rankRewardDataList.push_back(std::move(row));
    // The lookup by rank takes the first row that fits and therefore needs ascending cut-lines.
    // The stable sort keeps load order among equal ones, so the earlier row wins.
    engine::StableSort(_rankRewardDataList,
                       [](const auto& a, const auto& b) { return a->rankingCutline < b->rankingCutline; });
}

// The table owns the row. A caller must not keep the pointer across another SetTables, which drops
// the table's hold on it.
const HordeTierRewardDataSO* HordeRankingService::GetRankRewardData(ETierType tier, int32_t grade) const {
    auto found = _rankRewardDataMap.find({tier, grade});
    return found == _rankRewardDataMap.end() ? nullptr : found->second.get();
}

std::map<ECurrencyType, int32_t> HordeRankingService::GetRankRewards(ETierType tier, int32_t grade) const {
    return RewardsOf(GetRankRewardData(tier, grade));
}

int32_t HordeRankingService::GetRewardIconId(ETierType tier) const {
    const HordeTierRewardDataSO* row = GetRankRewardData(tier, 1);
    return row ? row->rewardIconId : 0;
}

int32_t HordeRankingService::GetMinClearPoint(ETierType tier, int32_t grade) const {
    const HordeTierRewardDataSO* row = GetRankRewardData(tier, grade);
    return row ? row->minClearPoint : 0;
}

const HordeRankRewardDataSO* HordeRankingService::GetRankRewardData(int32_t rank) const {
    if (rank <= 0 || _rankRewardDataList.empty()) return nullptr;
    for (const auto& row : _rankRewardDataList)
        if (row->rankingCutline >= rank) return row.get();
    return _rankRewardDataList.back().get();
}

std::map<ECurrencyType, int32_t> HordeRankingService::GetRankRewards(int32_t rank) const {
    return RewardsOf(GetRankRewardData(rank));
}

}  // namespace cb
