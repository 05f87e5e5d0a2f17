// The horde dungeon's reward tables and the player's tier of the current season. The ranking itself
// (ranks, tiers and grades) is the server's; this only maps a tier and grade, or an older rank
// position, to the packed reward rows.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/object.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace cb {

// A tier's reward of one grade: the grade's first rank inside the tier is its cut-line.
struct HordeTierRewardDataSO {
    int32_t id = 0;
    ETierType HordeRank = ETierType::Bronze;
    int32_t rankingCutline = 0;
    ECurrencyType currency1Type = ECurrencyType::None;
    int32_t rank1Count = 0;
    ECurrencyType currency2Type = ECurrencyType::None;
    int32_t rank2Count = 0;
    ECurrencyType currency3Type = ECurrencyType::None;
    int32_t rank3Count = 0;
    int32_t rewardIconId = 0;  // read from a tier's grade-1 row
    int32_t minClearPoint = 0;
    FIELDS(id, HordeRank, rankingCutline, currency1Type, rank1Count, currency2Type, rank2Count, currency3Type,
           rank3Count, rewardIconId, minClearPoint)
};

// A reward of the older ranking by plain rank position.
struct HordeRankRewardDataSO {
    int32_t rankingCutline = 0;
    ECurrencyType currency1Type = ECurrencyType::None;
    int32_t rank1Count = 0;
    ECurrencyType currency2Type = ECurrencyType::None;
    int32_t rank2Count = 0;
    ECurrencyType currency3Type = ECurrencyType::None;
    int32_t rank3Count = 0;
    FIELDS(rankingCutline, currency1Type, rank1Count, currency2Type, rank2Count, currency3Type, rank3Count)
};

class HordeRankingService : public engine::Object {
public:
    static constexpr std::string_view kTierRewardPath = "ScriptableObjects/HordeTierRewardData";
    static constexpr std::string_view kRankRewardPath = "ScriptableObjects/HordeRankRewardData";

    // Loads both tables; without a resource service nothing is loaded.
    engine::Task<> InitializeAsync();
    // The same from rows at hand, in load order.
    void SetTables(std::vector<std::shared_ptr<HordeTierRewardDataSO>> tierRows,
                   std::vector<std::shared_ptr<HordeRankRewardDataSO>> rankRows);

    void SetCurrentTier(ETierType tier) { _currentTier = tier; }
    ETierType CurrentTier() const { return _currentTier; }

    const HordeTierRewardDataSO* GetRankRewardData(ETierType tier, int32_t grade) const;
    std::map<ECurrencyType, int32_t> GetRankRewards(ETierType tier, int32_t grade) const;
    int32_t GetRewardIconId(ETierType tier) const;
    int32_t GetMinClearPoint(ETierType tier, int32_t grade) const;

    // The first older row (ascending) whose cut-line is at least the rank, the last row past every
    // cut-line, none for a rank of 0 or less or an empty table.
    const HordeRankRewardDataSO* GetRankRewardData(int32_t rank) const;
    std::map<ECurrencyType, int32_t> GetRankRewards(int32_t rank) const;

    // The grade of a tier row's cut-line, 0 for a cut-line that names none.
    static int32_t GradeOfCutline(int32_t cutline);

private:
    std::map<std::pair<ETierType, int32_t>, std::shared_ptr<HordeTierRewardDataSO>> _rankRewardDataMap;
    std::vector<std::shared_ptr<HordeRankRewardDataSO>> _rankRewardDataList;
    ETierType _currentTier = ETierType::Bronze;
};

}  // namespace cb
