// The guild client. Only what the battle calls is declared so far.
#pragma once
#include <cstdint>
#include <optional>

#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "server/server_response.h"

namespace cb {

struct GuildRaidStrengthen {
    int32_t Stack = 0;
};
struct GuildRaidStatus {
    int32_t BossId = 0;
    std::optional<GuildRaidStrengthen> Strengthen;
};

CB_ENUM(EGuildLevelEffect, int32_t, None = 0, FinalAtk = 1)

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
    // The player's guild's level effect, a fraction; 0 without a guild.
    float GetMyLevelEffectRatio(EGuildLevelEffect effect) const;
    GuildRentalModule* Rental();
    // True when the reply says that the player belongs to no guild; the guild caches are dropped.
    template <class T>
    bool HandleGuildNotJoinedIfNeeded(const ServerReply<T>& reply) {
        return reply && IsGuildNotJoinedReply(reply->code);
    }
    bool IsGuildNotJoinedReply(int32_t code);
};

}  // namespace cb
