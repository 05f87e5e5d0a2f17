// The race tower battle's stage service: builds a floor's stage record with the race's HP factor,
// places the race's units and the equipped minions, and runs the opening card rounds, which never
// offer spawn cards (the race's units are placed already).
#pragma once
#include <cstdint>
#include <memory>

#include "core/data/shared_enums.h"
#include "engine/object/object.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace cb {

struct StageDataSO;
struct RaceTowerStageDataData;

class RaceTowerStagePlayService : public engine::Object {
public:
    static constexpr int32_t InitialCardChoiceCount = 3;

    // None without waves or without the tower's manager.
    std::shared_ptr<const StageDataSO> BuildStageData(const RaceTowerStageDataData* floor,
                                                      EUnitRaceType race);
    engine::Task<> SpawnRaceUnitsAndMinionsAsync(EUnitRaceType race);
    engine::Task<> ShowInitialCardSelectionsAsync(int32_t rounds, engine::CancelToken token);
    void OnInitialCardSelectionComplete() { _isWaitingForRaceTowerCardSelection = false; }
    bool IsWaitingForCardSelection() const { return _isWaitingForRaceTowerCardSelection; }

private:
    bool _isWaitingForRaceTowerCardSelection = false;
};

}  // namespace cb
