/*
 * Reports the raid entrance as unbuilt and hands the caller null.
 */
#include "modes/guild/guild_raid_boss_entrance_spawner.h"

#include "core/managers/unbuilt.h"

namespace cb {

engine::Animator* GuildRaidBossEntranceSpawner::SpawnEntrance(int32_t) {
    UNBUILT("guild raid");
    return nullptr;
}

}  // namespace cb
