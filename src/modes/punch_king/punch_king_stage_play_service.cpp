#include "modes/punch_king/punch_king_stage_play_service.h"

#include "core/managers/unbuilt.h"

namespace cb {

engine::Task<> PunchKingStagePlayService::StartPunchKingGameFlowAsync(engine::CancelToken) {
    UNBUILT("punch king");
    return engine::Task<>::Completed();
}

}  // namespace cb
