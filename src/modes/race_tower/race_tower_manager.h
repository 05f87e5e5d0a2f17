// The race tower. Only what the composition root calls is declared so far.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"

namespace cb {

class RaceTowerManager : public BaseManager {
public:
    engine::Task<> StartRaceTowerGameAsync(int32_t stageId);
    void ExitFastAutoProgress();
    // The automatic card pick of a climb with auto-select on, and its fast progress.
    bool IsAutoSelectEnabled() const;
    bool IsFastAutoProgress() const;
    void EnterFastAutoProgress();
    // UNBUILT("race tower"): the race of the tower being climbed; none is chosen yet.
    int32_t SelectedRaceType = 0;
};

}  // namespace cb
