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

CB_ENUM(EGuildJoinType, int32_t, FREE = 0, APPROVAL = 1)

// The player's guild as the client caches it.
struct Guild {
    EGuildJoinType JoinType = EGuildJoinType::FREE;
};

// The server's summary of every guild badge, for the time before the detailed state is loaded.
struct GuildMainRedDotResponse {
    bool join_request = false;
    bool donation = false;
    bool discount = false;
    bool quest_mission = false;
    bool quest_progress = false;
};

// One guild mission, and one tier of the missions' progress track.
struct ClanQuestDataData {
    int32_t questID = 0;
    int32_t targetValue = 0;
};
struct ClanQuestProgressDataData {
    int32_t index = 0;
    int32_t requiredTickets = 0;
};

// The guild's quests.
class GuildQuestModule {
public:
    // Refreshes the quest status from the server; completes with success.
    engine::Task<bool> RefreshStatusAsync(bool skipQueue);
    // The module holds the server's daily key.
    bool IsStatusLoaded() const;
    // Today's missions and the progress tiers, in order; a row may be missing.
    std::vector<const ClanQuestDataData*> ActiveOrdered() const;
    std::vector<const ClanQuestProgressDataData*> ProgressOrdered() const;
    // The guild's total mission experience.
    int32_t TotalExp() const;
    bool IsQuestCompleted(const ClanQuestDataData& row) const;
    bool IsQuestClaimed(int32_t questId) const;
    bool IsProgressTierClaimed(int32_t tierIndex) const;
};

// Today's supply discount.
struct GuildDiscountTodayResponse {};
class GuildDiscountModule {
public:
    // None until today's state is loaded.
    const GuildDiscountTodayResponse* CachedToday() const;
    bool HasParticipatedToday() const;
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

    // What the guild badges read.
    const Guild* CachedMyGuild() const;
    const GuildMainRedDotResponse* CachedMainRedDot() const;
    // The player is an officer of the guild.
    bool CanManageJoinRequests() const;
    bool IsPendingJoinRequestCountLoaded() const;
    int32_t CachedPendingJoinRequestCount() const;
    bool IsDailyDonationLoaded() const;
    int32_t CachedDailyDonationCount() const;
    GuildDiscountModule* Discount();
    // The raid quest status is cached; with it, whether a personal or member reward waits today.
    bool IsRaidQuestStatusCached() const;
    bool HasClaimableRaidQuest() const;
    // Fetches the raid quest status when it is stale; completes with success.
    engine::Task<bool> EnsureRaidQuestStatusFreshAsync(bool skipQueueWait);
};

}  // namespace cb
