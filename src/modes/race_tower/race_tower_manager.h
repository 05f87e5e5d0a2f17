// The race tower. Only what the composition root calls is declared so far.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/data/shared_enums.h"

#include "core/managers/base_manager.h"

namespace cb {

// The race tower's fixed table of the unit kinds of each race.
class RaceTowerUtility {
public:
    static const std::map<EUnitRaceType, std::vector<EUnitType>>& AllUnitsByRace();
};

class RaceTowerManager : public BaseManager {
public:
    engine::Task<> StartRaceTowerGameAsync(int32_t stageId);
    void ExitFastAutoProgress();
    bool IsAutoSelectEnabled() const;
    bool IsInGameAutoSuspended() const;
    // UNBUILT("race tower"): the race of the tower being climbed; none is chosen yet.
    int32_t SelectedRaceType = 0;
};

}  // namespace cb
