// The race tower. Only what the composition root, the battle and the screens call is declared so far.
#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "player/currency/currency_type.h"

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
    // The race of the tower being viewed or climbed; Human until one is chosen.
    EUnitRaceType SelectedRaceType() const;

    // A cleared floor, as the battle's end reports it.
    engine::Task<bool> ClearStageAsync(int32_t race, int32_t stageId);
    void SetMaxClearedStage(int32_t race, int32_t stageId);
    engine::Task<> ConsumeChallenge(int32_t race);
    std::optional<std::map<ECurrencyType, int32_t>> GetStageClearReward(int32_t race, int32_t stageId) const;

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
