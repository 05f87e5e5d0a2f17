// The race tower battle's stage service: builds a floor's stage row, places the tower race's units
// and runs the initial card rounds. Only what the stage manager calls is declared so far.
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
    std::shared_ptr<const StageDataSO> BuildStageData(const RaceTowerStageDataData* floor,
                                                      EUnitRaceType race);
    engine::Task<> SpawnRaceUnitsAndMinionsAsync(EUnitRaceType race);
    engine::Task<> ShowInitialCardSelectionsAsync(int32_t picks, engine::CancelToken token);
};

}  // namespace cb
