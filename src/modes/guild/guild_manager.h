// The guild client. Only what the battle calls is declared so far.
#pragma once
#include <cstdint>
#include <optional>

#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EGuildLevelEffect, int32_t, Exp = 0)

// The guild's quests.
class GuildQuestModule {
public:
    // Refreshes the quest status from the server; completes with success.
    engine::Task<bool> RefreshStatusAsync(bool skipQueue);
};

struct GuildRaidStatus {
    int32_t BossId = 0;
};

class GuildManager : public BaseManager {
public:
    // The cached raid status, when there is one.
    std::optional<GuildRaidStatus> CachedRaidStatus() const;
    bool HasGuild() const;
    // The guild level's value of an effect / 100; 0 without a guild.
    float GetMyLevelEffectRatio(EGuildLevelEffect effect) const;
    GuildQuestModule* Quest();
};

}  // namespace cb
