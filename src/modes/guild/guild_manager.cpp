#include "modes/guild/guild_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

std::optional<GuildRaidStatus> GuildManager::CachedRaidStatus() const {
    UNBUILT("guild");
    return std::nullopt;
}

}  // namespace cb
