// The guild raid's stage service: the base stage run with a wave loop of its own, no clear, and
// the raid result at the game over. Only what the stage manager calls is declared so far.
#pragma once
#include "battle/flow/stage/base_stage_play_service.h"

namespace cb {

class GuildRaidStagePlayService : public BaseStagePlayService {
public:
    void OnGuildRaidGameOver();
};

}  // namespace cb
