// The outcome of one punch king run, as its play service settles it.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/flow/statistics/game_result_data.h"

namespace cb {

struct PunchKingGameResult {
    int64_t TotalDamage = 0;
    bool IsNewDailyBest = false;
    bool IsNewWeeklyBest = false;
    bool IsTimeOut = false;
    bool IsBunkerDestroyed = false;
    // None when the run produced no such record.
    std::shared_ptr<GameResultData::ItemMap> Rewards;
    std::shared_ptr<GameResultData::UnitStatsMap> UnitStats;
    std::shared_ptr<GameResultData::MinionStatsMap> MinionStats;
};

}  // namespace cb
