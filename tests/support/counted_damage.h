// What a statistics service has counted of a unit's damage, for tests that hit enemies through it.
#pragma once
#include "battle/flow/statistics/game_statistics_manager.h"

namespace cb::testing {

// 0 with no service, and before the unit's first counted hit.
inline float CountedDamage(const GameStatisticsManager* statistics, EUnitType unit) {
    if (!statistics) return 0;
    const auto records = statistics->UnitDamageStatsMap();
    const auto* record = records.Find(unit);
    return record && *record ? (*record)->TotalDamage : 0;
}

}  // namespace cb::testing
