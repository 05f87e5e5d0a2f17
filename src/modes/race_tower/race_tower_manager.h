// The race tower. Only what the composition root calls is declared so far.
#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "core/managers/base_manager.h"
#include "player/currency/currency_type.h"

namespace cb {

class RaceTowerManager : public BaseManager {
public:
    engine::Task<> StartRaceTowerGameAsync(int32_t stageId);
    void ExitFastAutoProgress();
    // UNBUILT("race tower"): the race of the tower being climbed; none is chosen yet.
    int32_t SelectedRaceType = 0;

    // A cleared floor, as the battle's end reports it.
    engine::Task<bool> ClearStageAsync(int32_t race, int32_t stageId);
    void SetMaxClearedStage(int32_t race, int32_t stageId);
    engine::Task<> ConsumeChallenge(int32_t race);
    std::optional<std::map<ECurrencyType, int32_t>> GetStageClearReward(int32_t race, int32_t stageId) const;
};

}  // namespace cb
