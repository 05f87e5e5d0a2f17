// The guild chat's state: the lines shown, the ids already announced, the player's own boxes not
// yet claimed and the times of his recent lines.
#include "modes/guild/guild_manager.h"

namespace cb {

void GuildManager::ResetChatState() {
    _recentSendTimestamps.clear();
    _seenChatIds.clear();
    _seenDmIds.clear();
    _chatCache.clear();
    _selfPendingClaimGiftIdxs.clear();
}

}  // namespace cb
