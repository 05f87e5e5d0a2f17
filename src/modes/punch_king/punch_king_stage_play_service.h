// The punch-king battle's stage service: its card picks, stage start and waves, run through the
// shared stage play base. Only what the stage manager calls is declared so far.
#pragma once
#include <cstdint>

#include "battle/flow/stage/base_stage_play_service.h"

namespace cb {

class PunchKingStagePlayService : public BaseStagePlayService {
public:
    static bool IsPunchKingStageID(int32_t stageId) { return stageId >= 7000 && stageId <= 7999; }
    engine::Task<> StartPunchKingGameFlowAsync(engine::CancelToken token);
};

}  // namespace cb
