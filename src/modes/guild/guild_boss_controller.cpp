/*
 * Reports the damage total for the raid boss, which is zero here.
 */
#include "modes/guild/guild_boss_controller.h"

#include "core/managers/unbuilt.h"

namespace cb {

int64_t GuildBossController::LatestTotalDamage() {
    UNBUILT("guild raid");
    return 0;
}

}  // namespace cb
