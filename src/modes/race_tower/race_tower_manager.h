// The race tower. Only what the composition root, the battle and the screens call is declared so far.
#pragma once
#include <cstdint>

#include "core/managers/base_manager.h"

namespace cb {

enum class ECurrencyType : int32_t;

// The reward row of a tower floor.
struct RaceTowerRewardDataData {
    ECurrencyType rewardType1{};
    int32_t rewardAmount1 = 0;
    ECurrencyType rewardType2{};
    int32_t rewardAmount2 = 0;
};

// The floors of the towers and the way into them.
class RaceTowerStageService {
public:
    // The next stage id of the tower in ascending order; -1 at the top or for an unknown id.
    int32_t GetNextStageID(int32_t stageId) const;
    // Loads the battle scene in the race tower mode with that stage.
    engine::Task<> RequestEnterStageAsync(int32_t stageId, int32_t raceType);
};

class RaceTowerManager : public BaseManager {
public:
    engine::Task<> StartRaceTowerGameAsync(int32_t stageId);
    void ExitFastAutoProgress();
    bool IsAutoSelectEnabled() const;
    bool IsInGameAutoSuspended() const;
    // Enters the fast progress of a climb whose automatic card pick ran out its countdown.
    void EnterFastAutoProgress();
    // UNBUILT("race tower"): the race of the tower being climbed; none is chosen yet.
    int32_t SelectedRaceType = 0;

    const RaceTowerRewardDataData* GetRewardData(int32_t stageId) const;
    bool CanChallenge(int32_t raceType) const;
    bool CanClaimReward(int32_t raceType) const;
    bool IsNoRewardWarnDismissedToday(int32_t raceType) const;
    bool IsFastAutoProgress() const;
    RaceTowerStageService& StageService() { return _stageService; }

private:
    RaceTowerStageService _stageService;
};

}  // namespace cb
