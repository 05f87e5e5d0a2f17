// The Ark's idle patrol: once a stage is cleared, every whole hour since the last claim pays (up to
// 8 hours) at hourly amounts that grow with the best stage; besides, up to 4 fast patrols, one
// regained every 6 hours, each pay a bundle at once. Both clocks start with the season.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "engine/values/time_span.h"
#include "modes/ark/ark_progress_services.h"
#include "modes/ark/ark_tables.h"

namespace cb {

class ArkManager;
class CurrencyManager;
class ServerTimeManager;

class ArkPatrolService {
public:
    static constexpr int32_t MAX_ACCUMULATION_HOURS = 8;
    static constexpr int32_t REWARD_INTERVAL_HOURS = 1;
    static constexpr int32_t MAX_FAST_PATROL_CHARGES = 4;
    static constexpr int32_t FAST_PATROL_CHARGE_HOURS = 6;
    // Currencies in the order they first appear among the rows.
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;

    struct Links {
        ArkRecordGetter getSaveData;
        ArkSave save;
        std::function<engine::Ref<ServerTimeManager>()> getServerTimeManager;
        std::function<engine::Ref<CurrencyManager>()> getCurrencyManager;
        std::function<ArkManager*()> getArkManager;
        // The reward rows; the packed folder's when not given.
        std::function<std::vector<ArkPatrolDataSO>()> loadRows;
    };
    explicit ArkPatrolService(Links links);

    void InitializePatrolTimer(engine::DateTime seasonStart);
    engine::TimeSpan GetAccumulatedTime() const;
    Rewards CalculateAccumulatedRewards() const;
    Rewards CalculateHourlyRewards() const;
    Rewards ClaimAccumulatedRewards();
    int32_t GetRemainingFastPatrolCharges();
    engine::TimeSpan GetTimeUntilNextCharge() const;
    // Spends a charge, saves and pays; the advert, when one was watched, comes before and the
    // outcome does not depend on it. The manager's task answers a frame later.
    std::pair<bool, Rewards> ExecuteFastPatrol(bool useAd);
    void UpdateFastPatrolCharges();
    Rewards CalculateFastPatrolRewards(int32_t clearedStage) const;
    static int32_t GetStageBonus(const ArkPatrolDataSO& row, int32_t clearedStage);
    static bool IsArkCurrency(ECurrencyType type);
    const std::vector<ArkPatrolDataSO>& Rows() const { return _rows; }

private:
    engine::DateTime Now() const;
    bool IsRunning() const;
    Rewards SumRows(EPatrolType type, int32_t clearedStage, int32_t times) const;
    // Regains due charges as of `now`; true when something changed.
    bool RegainCharges(engine::DateTime now);
    void Grant(const Rewards& rewards) const;

    Links _links;
    std::vector<ArkPatrolDataSO> _rows;
};

}  // namespace cb
