/*
 * Builds the results of the two modes that are scored by total damage, marking both as cleared
 * whatever the damage was. Fields that a mode does not set, such as waves and kills, keep their
 * defaults from GameResultData.
 */
#include "battle/flow/statistics/game_result_data.h"

#include "battle/flow/statistics/punch_king_game_result.h"

namespace cb {

GameResultData GameResultData::FromPunchKingResult(const PunchKingGameResult& pkResult, int32_t stageID) {
    GameResultData result;
    result.StageName = kPunchKingStageName;
    result.IsCleared = true;
    result.StageID = stageID;
    // Rewards and both damage maps arrive as pointers that may be null; a null one leaves the
    // matching map empty. Otherwise the map is copied, so entries added to the source later do not
    // show up in the result.
    if (pkResult.Rewards) result.AcquiredItems = *pkResult.Rewards;
    result.PunchKingTotalDamage = pkResult.TotalDamage;
    result.IsPunchKingDailyBest = pkResult.IsNewDailyBest;
    result.IsPunchKingWeeklyBest = pkResult.IsNewWeeklyBest;
    result.IsPunchKingTimeOut = pkResult.IsTimeOut;
    // The damage records themselves stay shared with the run.
    if (pkResult.UnitStats) result.UnitStats = *pkResult.UnitStats;
    if (pkResult.MinionStats) result.MinionStats = *pkResult.MinionStats;
    return result;
}

GameResultData GameResultData::FromGuildRaid(int64_t totalDamage, int32_t stageID,
                                             const UnitStatsMap* unitStats,
                                             const MinionStatsMap* minionStats) {
    GameResultData result;
    result.StageID = stageID;
    result.IsCleared = true;
    result.StageName = kGuildRaidStageName;
    result.GuildRaidTotalDamage = totalDamage;
    result.IsGuildRaid = true;
    if (unitStats) result.UnitStats = *unitStats;
    if (minionStats) result.MinionStats = *minionStats;
    return result;
}

}  // namespace cb
