/*
 * Meets the raid's game over with the unbuilt report alone.
 */
#include "modes/guild/guild_raid_stage_play_service.h"

#include "core/managers/unbuilt.h"

namespace cb {

void GuildRaidStagePlayService::OnGuildRaidGameOver() { UNBUILT("guild raid"); }

}  // namespace cb
