// The guild client. Only what the battle calls is declared so far.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"
#include "server/server_response.h"

namespace cb {

struct GuildRaidStrengthen {
    int32_t Stack = 0;
};

CB_ENUM(EGuildLevelEffect, int32_t, None = 0, Exp = 1, Member = 2, Contribution = 3, FinalAtk = 4)

// The guild's quests.
class GuildQuestModule {
public:
    // Refreshes the quest status from the server; completes with success.
    engine::Task<bool> RefreshStatusAsync(bool skipQueue);
};

struct GuildRaidStatus {
    int32_t BossId = 0;
    std::optional<GuildRaidStrengthen> Strengthen;
};

// One minion rented from a guild member, handed whole to the minion service.
struct GuildRentalMinionLoadoutEntry {
    int32_t minion_id = 0;
    int32_t level = 0;
    int32_t rank = 0;
    int32_t rarity = 0;
    int64_t attack = 0;
    FIELDS(minion_id, level, rank, rarity, attack)
};
struct GuildRentalConfirmResponse {
    bool leveledUp = false;
    std::vector<GuildRentalMinionLoadoutEntry> lender_minions;
    FIELDS(leveledUp, lender_minions)
};

// The minion rental of the player's guild: the member chosen to lend minions for the next stage.
class GuildRentalModule {
public:
    bool HasSelectedLender() const;
    std::string SelectedLenderGamerId() const;
    void ClearSelection();
    engine::Task<ServerReply<GuildRentalConfirmResponse>> ConfirmAsync(std::string lenderGamerId);
};

// The text of a failed guild reply: its key, else its message, else "UNKNOWN_ERROR".
class GuildErrorMessage {
public:
    template <class T>
    static std::string Resolve(const ServerReply<T>& reply) {
        if (reply && !reply->localizeKey.empty()) return reply->localizeKey;
        if (reply && !reply->message.empty()) return reply->message;
        return "UNKNOWN_ERROR";
    }
};

class GuildManager : public BaseManager {
public:
    // The cached raid status, when there is one.
    std::optional<GuildRaidStatus> CachedRaidStatus() const;
    GuildRentalModule* Rental();
    // True when the reply says that the player belongs to no guild; the guild caches are dropped.
    template <class T>
    bool HandleGuildNotJoinedIfNeeded(const ServerReply<T>& reply) {
        return reply && IsGuildNotJoinedReply(reply->code);
    }
    bool IsGuildNotJoinedReply(int32_t code);
    bool HasGuild() const;
    // The guild level's value of an effect / 100; 0 without a guild.
    float GetMyLevelEffectRatio(EGuildLevelEffect effect) const;
    GuildQuestModule* Quest();
    // The guild's main badge reply is cached, and whether it says the player has a guild.
    bool IsMainRedDotLoaded() const;
    bool HasGuildFromRedDot() const;
    // Fetch the main badge data, or the player's guild, into the cache; identical fetches merge.
    engine::Task<> RefreshMainRedDotAsync();
    engine::Task<> RefreshMyGuildAsync();
    // Uploads the player's combat power to the guild after a lobby upgrade.
    engine::Task<> SyncMyCombatPowerAsync();
    // Uploads the player's equipped minions, so that members can rent them.
    engine::Task<> SyncMyMinionInfoToServerAsync();
};

}  // namespace cb
