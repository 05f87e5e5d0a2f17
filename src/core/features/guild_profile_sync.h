// What the player's profile asks of the guild after a change of name: to send the guild's copy of
// the player anew, when the player has a guild. The guild's manager implements it; look it up
// with `Managers::FindAs<GuildProfileSync>()`.
#pragma once
#include "engine/tasks/task.h"

namespace cb {

class GuildProfileSync {
public:
    virtual bool HasGuild() const = 0;
    virtual engine::Task<> SyncMyCombatPowerAsync() = 0;
    virtual engine::Task<> SyncMyMinionInfoToServerAsync() = 0;

protected:
    ~GuildProfileSync() = default;
};

}  // namespace cb
