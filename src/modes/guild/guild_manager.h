// The guild client: a cached, server-backed model of the player's guild and its members, every
// guild operation the screens, the lobby, the badges and combat call, the merging of identical
// fetches that run at once, and the guild's table and feature modules. Each cache holds the time it
// was fetched and lives five minutes of server time.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/features/guild_profile_sync.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "modes/guild/guild_discount_module.h"
#include "modes/guild/guild_models.h"
#include "modes/guild/guild_quest_module.h"
#include "modes/guild/guild_rental_module.h"
#include "modes/guild/guild_shop_catalog_module.h"
#include "modes/guild/guild_tables.h"
#include "server/server_response.h"

namespace cb {

class ServerManager;
struct TimeEventData;

// The kinds of server data whose concurrent fetches merge into one.
CB_ENUM(EGuildApiKey, int32_t, MyGuild = 0, MainRedDot = 1, Shop = 2, Discount = 3, Quest = 4, Donation = 5,
        Rental = 6, Ranking = 7, JoinRequests = 8, Raid = 9)

class GuildManager : public BaseManager, public GuildProfileSync {
public:
    GuildManager();
    ~GuildManager() override;

    static constexpr engine::TimeSpan CacheTtl = engine::TimeSpan(5 * engine::TimeSpan::kTicksPerMinute);
    static constexpr ECurrencyType GiftCurrencies[] = {
        ECurrencyType::ClanGiftEpic, ECurrencyType::ClanGiftLegendary, ECurrencyType::ClanGiftMythic};
    static constexpr float GiftSeasonTickInterval = 1.0f;
    static constexpr int MAX_SUB_LEADER_COUNT = 3;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;
    void Update() override;

    // ---- the player's guild ----
    bool HasGuild() const override;
    const Guild* CachedMyGuild() const { return _cachedMyGuild ? &*_cachedMyGuild : nullptr; }
    bool IsMyGuildCacheFresh() const;
    engine::Task<> RefreshMyGuildAsync();
    engine::Task<> EnsureMyGuildFreshAsync();
    engine::Task<> PrewarmLobbyDataAsync();
    // Applies a guild document that another reply carried; a level-up is announced.
    void ApplyGuildDocFromResponse(const std::optional<GuildDoc>& doc, bool leveledUp);
    // Forgets the guild and everything bound to it; announces the leave when a guild was held.
    void ClearCache(bool kicked);
    // A level effect of the player's guild as a fraction; 0 without a guild.
    float GetMyLevelEffectRatio(EGuildLevelEffect effect);

    // True when a reply says that the player belongs to no guild.
    template <class T>
    static bool IsGuildNotJoined(const ServerReply<T>& reply) {
        return reply && (reply->code == kNotJoinedCode || reply->message == kNotJoinedMessage);
    }
    // The same test; a true one clears the guild as kicked first.
    template <class T>
    bool HandleGuildNotJoinedIfNeeded(const ServerReply<T>& reply) {
        if (!IsGuildNotJoined(reply)) return false;
        ClearCache(true);
        return true;
    }
    static constexpr int32_t kNotJoinedCode = 7003;
    static constexpr const char* kNotJoinedMessage = "GUILD_NOT_JOINED";

    // ---- the modules ----
    GuildLevelTableModule* LevelTable() { return _levelTable.get(); }
    GuildFlagCatalogModule* FlagCatalog() { return _flagCatalog.get(); }
    GuildDiscountModule* Discount() { return _discount.Get(); }
    GuildContributionModule* Contribution() { return _contribution.get(); }
    GuildShopCatalogModule* ShopCatalog() { return _shopCatalog.Get(); }
    GuildShopGroupTableModule* ShopGroupTable() { return _shopGroupTable.get(); }
    GuildQuestModule* Quest() { return _quest.Get(); }
    GuildRentalModule* Rental() { return _rental.Get(); }
    const GuildGiftCatalogModule* GiftCatalog() const { return _giftCatalog.get(); }
    GuildGiftSeasonModule* GiftSeason() { return _giftSeason.get(); }
    GuildRaidSeasonModule* RaidSeason() { return _raidSeason.get(); }
    GuildRaidMemberRewardModule* RaidMemberReward() { return _raidMemberReward.get(); }
    GuildRaidPersonalRewardModule* RaidPersonalReward() { return _raidPersonalReward.get(); }

    // ---- membership and management ----
    struct LocalMemberInfo {
        int32_t level = 0;
        int32_t profileBorder = 0;
        int32_t profileIcon = 0;
        int64_t combatPower = 0;
    };
    static constexpr const char* kNotReadyMessage = "ServerManager not ready";
    engine::Task<ServerReply<GuildCreateResponse>> CreateGuildAsync(std::string name, std::string intro,
                                                                    std::string notice, int32_t iconIdx,
                                                                    EGuildJoinType joinType);
    engine::Task<ServerReply<GuildJoinResponse>> JoinGuildAsync(int32_t guildIdx, std::string message);
    engine::Task<ServerReply<GuildQuickJoinResponse>> QuickJoinAsync(
        std::vector<int32_t> candidateGuildIdxes);
    engine::Task<ServerReply<GuildCancelJoinRequestResponse>> CancelJoinRequestAsync(int32_t guildIdx);
    engine::Task<ServerReply<GuildLeaveResponse>> LeaveGuildAsync();
    // Uploads the player's combat power to the guild after a lobby upgrade.
    engine::Task<> SyncMyCombatPowerAsync() override;
    engine::Task<ServerReply<GuildUpdateNoticeResponse>> UpdateNoticeAsync(std::string notice);
    engine::Task<ServerReply<GuildUpdateIntroResponse>> UpdateIntroAsync(std::string intro);
    engine::Task<ServerReply<GuildUpdateIconResponse>> UpdateGuildIconAsync(int32_t iconIdx);
    engine::Task<ServerReply<GuildUpdateNameResponse>> UpdateGuildNameAsync(std::string newName);
    engine::Task<ServerReply<GuildUpdateJoinTypeResponse>> UpdateJoinTypeAsync(EGuildJoinType joinType);
    engine::Task<ServerReply<GuildKickMemberResponse>> KickMemberAsync(std::string targetGamerId);
    engine::Task<> KickMemberWithFeedbackAsync(std::string targetGamerId);
    engine::Task<ServerReply<GuildSetMemberRankResponse>> SetMemberRankAsync(std::string targetGamerId,
                                                                             EGuildMemberRank newRank);
    engine::Task<> SetMemberRankWithFeedbackAsync(std::string targetGamerId, EGuildMemberRank newRank);
    engine::Task<ServerReply<GuildTransferLeaderResponse>> TransferLeaderAsync(std::string targetGamerId);
    engine::Task<ServerReply<GuildAcceptJoinRequestResponse>> AcceptJoinRequestAsync(
        std::string targetGamerId);
    engine::Task<ServerReply<GuildRejectJoinRequestResponse>> RejectJoinRequestAsync(
        std::string targetGamerId);

    // ---- join requests, ranking and the main badge ----
    int32_t CachedPendingJoinRequestCount() const { return _pendingJoinRequestCount; }
    bool IsPendingJoinRequestCountLoaded() const { return _isPendingJoinRequestCountLoaded; }
    const std::optional<GuildJoinRequestListResponse>& CachedJoinRequests() const {
        return _cachedJoinRequests;
    }
    bool IsJoinRequestsFresh() const;
    // A decided applicant leaves the cached list; the list keeps the time it was fetched.
    void ForgetCachedJoinRequest(const std::string& gamerId);
    engine::Task<> RefreshPendingJoinRequestsAsync();
    const std::optional<GuildGroupRankingResponse>& CachedRanking() const { return _cachedRanking; }
    bool IsRankingFresh() const;
    engine::Task<> RefreshGuildRankingAsync();
    const GuildMainRedDotResponse* CachedMainRedDot() const {
        return _cachedMainRedDot ? &*_cachedMainRedDot : nullptr;
    }
    bool IsMainRedDotLoaded() const { return _cachedMainRedDot.has_value(); }
    bool HasGuildFromRedDot() const { return _cachedMainRedDot && _cachedMainRedDot->has_guild; }
    engine::Task<> RefreshMainRedDotAsync();

    // ---- roles ----
    std::optional<EGuildMemberRank> GetMyMemberRank() const;
    bool IsMyGuildLeader() const;
    bool IsMyGuildSubLeader() const;
    bool IsMyGuildOfficer() const;
    bool CanEditNoticeOrIntro() const { return IsMyGuildOfficer(); }
    bool CanKickMember() const { return IsMyGuildOfficer(); }
    bool CanManageJoinRequests() const { return IsMyGuildOfficer(); }
    bool CanRenameGuild() const { return GetMyMemberRank() == EGuildMemberRank::LEADER; }
    bool CanChangeGuildIcon() const { return GetMyMemberRank() == EGuildMemberRank::LEADER; }
    bool CanChangeMemberRank() const { return GetMyMemberRank() == EGuildMemberRank::LEADER; }
    bool CanKickMember(const GuildMember* target) const;
    bool CanChangeRankOf(const GuildMember* target) const;
    int CountSubLeaders() const;
    bool IsMyself(const GuildMember* member) const;

    // ---- donation and the daily buff ----
    int32_t CachedDailyDonationCount() const { return _cachedDailyDonationCount; }
    bool CanDonateWithAd() const { return _canDonateWithAd; }
    bool IsDailyDonationLoaded() const { return _isDailyDonationLoaded; }
    bool IsDailyDonationFresh() const { return _isDailyDonationLoaded; }
    int32_t CachedDailyDonationMax() const;
    int32_t CachedDailyDonationGemCost() const { return ClanConstDataParser::DailyDonationGemCost(); }
    static int32_t ResolveDonationGemCost(EGuildDonateType type);
    engine::Task<ServerReply<GuildDonateResponse>> DonateAsync(EGuildDonateType type);
    engine::Task<ServerReply<GuildDailyDonationResponse>> GetDailyDonationAsync(bool skipQueueWait);
    engine::Task<bool> EnsureDailyDonationFreshAsync(bool skipQueueWait);
    engine::Task<ServerReply<GuildTodayBuffResponse>> GetTodayBuffAsync();
    engine::Task<ServerReply<GuildRerollBuffResponse>> RerollBuffAsync();
    void ResetDailyDonationCacheStamp();

    // ---- the shop purchase and the minion line-up ----
    struct GuildShopBuyResult {
        ServerReply<GuildShopBuyResponse> Response;
        std::map<ECurrencyType, int32_t> ObtainedRewards;
    };
    engine::Task<GuildShopBuyResult> BuyShopItemAsync(int32_t itemID, int32_t quantity);
    // Uploads the player's equipped minions, so that members can rent them.
    engine::Task<> SyncMyMinionInfoToServerAsync() override;

    // ---- chat and direct messages ----
    static constexpr int ChatSpamWindowSeconds = 60;
    static constexpr int ChatSpamMaxMessages = 20;
    static constexpr int ChatPollIntervalExpandedMs = 5000;
    static constexpr int ChatPollIntervalCollapsedMs = 30000;
    static constexpr int ChatPollSliceMs = 5000;
    static constexpr int ChatPollFetchLimit = 100;
    static constexpr int ChatPollPreviewLimit = 1;
    struct LocalProfileInfo {
        int32_t profileBorder = 0;
        int32_t profileIcon = 0;
        int32_t appliedPassType = 0;
    };
    // The sent line, or none when nothing was sent.
    engine::Task<std::optional<GuildChatMessage>> SendChatAsync(std::string text);
    engine::Task<std::vector<GuildChatMessage>> GetChatListAsync(
        std::optional<int32_t> limit, std::optional<engine::DateTime> beforeCreatedAt);
    engine::Task<bool> SendDmAsync(std::string targetGamerId, std::string text);
    engine::Task<std::vector<GuildChatMessage>> GetDmListAsync(std::optional<int32_t> limit);
    void StartChatPolling();
    void StopChatPolling();
    void SetChatPanelExpanded(bool expanded) { _isChatPanelExpanded = expanded; }
    int RemainingChatSendCount();
    const std::vector<GuildChatMessage>& RecentChats() const { return _chatCache; }
    bool IsChatPolling() const { return _isChatPolling; }

    // ---- gifts and the gift season ----
    engine::Task<ServerReply<GuildSendGiftResponse>> SendGiftAsync(int32_t grade);
    engine::Task<ServerReply<GuildClaimGiftResponse>> ClaimGiftAsync(int32_t giftIdx);
    // Claims several boxes; what they paid is summed into `outRewards` when one is given.
    engine::Task<ServerReply<GuildClaimGiftMultiResponse>> ClaimGiftMultiAsync(
        std::vector<int32_t> giftIdxs, std::shared_ptr<std::map<ECurrencyType, int32_t>> outRewards);
    engine::Task<ServerReply<GuildGiftInfoResponse>> GetGiftInfoAsync(int32_t giftIdx);
    engine::Task<> OpenGiftDetailAsync(int32_t giftIdx);
    std::vector<int32_t> CopySelfPendingClaimGiftIdxs() const;
    void OnGiftSeasonTick(float deltaTime);
    void DetectGiftSeasonTransition();
    static ECurrencyType ResolveGiftRewardCurrency(int32_t rewardType, std::string_view currencyKey);

    // ---- the raid ----
    // The cached raid status, when there is one.
    std::optional<GuildRaidStatus> CachedRaidStatus() const { return _cachedRaidStatus; }
    const std::optional<GuildRaidQuestStatusResponse>& CachedRaidQuestStatus() const {
        return _cachedRaidQuestStatus;
    }
    bool IsRaidStatusCacheFresh() const;
    // The raid quest status is cached; with it, whether a personal or member reward waits today.
    bool IsRaidQuestStatusCached() const { return _cachedRaidQuestStatus.has_value(); }
    bool HasClaimableRaidQuest() const;
    // Fetches the raid quest status when it is stale; completes with success.
    engine::Task<bool> EnsureRaidQuestStatusFreshAsync(bool skipQueueWait);
    engine::Task<bool> EnsureRaidStatusFreshAsync(bool skipQueueWait);
    engine::Task<> RefreshRaidStatusAsync();
    // The active season's boss, for the time before any status is known; never cached.
    engine::Task<GuildRaidStatus> ResolveActiveSeasonBossAsync();
    // Hands a finished raid battle's damage to the server; later raid fetches wait for it.
    void SubmitRaidClear(int64_t damage);
    engine::Task<> WaitForPendingRaidClearAsync();
    engine::Task<ServerReply<GuildRaidClearResponse>> ClearRaidBattleAsync(GuildRaidClearRequest request);
    void SetPendingRaidEntryPaid(bool paid) { _pendingRaidEntryPaid = paid; }
    // A strengthen buff whose effect has run out by `now` adds no stack to the next battle.
    void ZeroExpiredRaidStrengthen(engine::DateTime now);
    engine::Task<ServerReply<GuildRaidStrengthenDoc>> StrengthenRaidBuffAsync();
    engine::Task<ServerReply<GuildRaidRankingResponse>> GetRaidRankingAsync();
    engine::Task<ServerReply<GuildRaidQuestStatusResponse>> GetRaidQuestStatusAsync(bool skipQueueWait);
    void CacheRaidQuestStatus(const std::optional<GuildRaidQuestStatusResponse>& data);
    engine::Task<ServerReply<GuildRaidQuestClaimResponse>> ClaimRaidQuestAsync(std::string track,
                                                                               int32_t questId);
    engine::Task<ServerReply<GuildRaidQuestClaimMultiResponse>> ClaimRaidQuestsAsync(
        std::string track, std::vector<int32_t> questIds);

    // The server clock's UTC time, or the device's without one.
    static engine::DateTime NowUtcOrFallback();
    // A stamp within the five minutes of a cache.
    static bool IsWithinTtl(engine::DateTime stampUtc);

private:
    using Fetcher = std::function<engine::Task<>()>;
    engine::Task<> RunDedupedAsync(EGuildApiKey key, Fetcher fetcher);
    engine::Task<> RunDedupedInternalAsync(EGuildApiKey key, Fetcher fetcher,
                                           std::shared_ptr<std::vector<engine::CompletionSource<>>> waiters);
    void SetCachedMyGuild(std::optional<Guild> guild);
    void ApplyGuildDoc(const std::optional<GuildDoc>& doc);
    void ResetAllCacheStamps();
    engine::Task<> RefreshMyGuildCoreAsync();
    // The player's guild found gone: the guild, its stamp and what hangs on it.
    void ForgetMyGuild();
    LocalMemberInfo GetLocalMemberInfo() const;
    static int64_t MyCombatPower();
    // Founding, renaming and a new flag are charged by the server from its copy of the wallet, so
    // what the device holds is uploaded first, and the gems it answers are what the wallet holds.
    static engine::Task<> UploadWalletBeforePaidChangeAsync();
    static void TakeAnsweredWallet(const std::optional<GuildAnsweredWalletDoc>& answered);
    engine::Task<> FetchJoinRequestsAsync();
    engine::Task<> FetchRankingAsync();
    engine::Task<> FetchMainRedDotAsync();
    engine::Task<> FetchDailyDonationAsync(bool skipQueueWait);
    engine::Task<> FetchRaidQuestStatusAsync(bool skipQueueWait);
    void SetPendingJoinRequestCount(int32_t count);
    void DecrementPendingJoinRequestCount();
    void OnDailyResetForMainRedDot(const TimeEventData& data);
    void ApplyDonateResponse(const GuildDonateResponse& data, EGuildDonateType type, int32_t gemCost);
    void ApplyShopBuyResult(const GuildShopBuyResponse& data,
                            std::map<ECurrencyType, int32_t>& obtainedRewards);
    void ResetRaidCache();
    void ResetRaidQuestCache();
    void ResetChatState();
    void OnDailyResetForRaid();
    engine::Task<> RefreshRaidStatusCoreAsync(bool skipQueueWait);
    engine::Task<GuildRaidStatus> ResolveRaidBossAsync(GuildRaidStatus model);
    bool MergeRaidQuestDamage(int64_t my, int64_t guild);
    GuildRaidClearRequest BuildClearRequest(int64_t damage) const;
    engine::Task<> SubmitRaidClearCoreAsync(GuildRaidClearRequest request);
    void MarkRaidQuestClaimed(std::string_view track, int32_t questId);
    void InitializeGiftSeason();
    void CleanupGiftSeason();
    static engine::DateTime GetGiftSeasonNowUtc();
    static engine::DateTime GetNowUtc();
    void InitializeRaidModules();
    void CleanupRaidModules();
    void ClearGiftCurrencies();
    void MarkGiftClaimedAndPublish(const std::vector<int32_t>& giftIdxs, int32_t myClaimedAmount);
    std::string MyGamerId() const;
    int CountRecentSendsInWindow();
    static LocalProfileInfo ResolveLocalProfileInfo();
    void NotifyDailyQuestChatSent();
    engine::Task<> ChatPollLoopAsync(engine::CancelToken token);
    template <class T>
    static ServerReply<T> NotReady() {
        return ErrorReply<T>(kNotReadyMessage);
    }

    engine::Ref<ServerManager> _serverManager;
    std::optional<Guild> _cachedMyGuild;
    engine::DateTime _lastMyGuildRefreshUtc;
    // The final-attack ratio, kept for the guild object (each stored guild is a new one, counted
    // here) and level it was read for.
    uint64_t _myGuildGeneration = 0;
    uint64_t _finalAtkRatioCacheGuild = 0;
    int32_t _finalAtkRatioCacheLevel = INT32_MIN;
    float _cachedFinalAtkLevelRatio = 0;
    std::map<EGuildApiKey, std::shared_ptr<std::vector<engine::CompletionSource<>>>> _inflightWaiters;

    std::unique_ptr<GuildLevelTableModule> _levelTable;
    std::unique_ptr<GuildFlagCatalogModule> _flagCatalog;
    engine::Ref<GuildDiscountModule> _discount;
    std::unique_ptr<GuildContributionModule> _contribution;
    engine::Ref<GuildShopCatalogModule> _shopCatalog;
    std::unique_ptr<GuildShopGroupTableModule> _shopGroupTable;
    engine::Ref<GuildQuestModule> _quest;
    engine::Ref<GuildRentalModule> _rental;
    std::unique_ptr<GuildGiftCatalogModule> _giftCatalog;
    std::unique_ptr<GuildGiftSeasonModule> _giftSeason;
    std::unique_ptr<GuildRaidSeasonModule> _raidSeason;
    std::unique_ptr<GuildRaidMemberRewardModule> _raidMemberReward;
    std::unique_ptr<GuildRaidPersonalRewardModule> _raidPersonalReward;

    int32_t _pendingJoinRequestCount = 0;
    bool _isPendingJoinRequestCountLoaded = false;
    std::optional<GuildJoinRequestListResponse> _cachedJoinRequests;
    engine::DateTime _lastJoinRequestsFetchedUtc;
    std::optional<GuildGroupRankingResponse> _cachedRanking;
    engine::DateTime _lastRankingFetchedUtc;
    std::optional<GuildMainRedDotResponse> _cachedMainRedDot;

    int32_t _cachedDailyDonationCount = 0;
    bool _canDonateWithAd = false;
    std::optional<int32_t> _serverDailyDonationMax;
    bool _isDailyDonationLoaded = false;

    std::optional<GuildRaidStatus> _cachedRaidStatus;
    engine::DateTime _lastRaidStatusRefreshUtc;
    std::optional<std::string> _lastRaidStatusJson;
    std::optional<GuildRaidQuestStatusResponse> _cachedRaidQuestStatus;
    engine::DateTime _raidQuestBaselineDayUtc;
    engine::Task<> _pendingRaidClear = engine::Task<>::Completed();
    bool _pendingRaidEntryPaid = false;

    float _giftSeasonTickAccumulator = 0;
    int32_t _lastActiveGiftSeasonIndex = 0;
    std::set<int32_t> _selfPendingClaimGiftIdxs;

    // The chat: what was seen and what is shown.
    std::deque<engine::DateTime> _recentSendTimestamps;
    std::set<std::string> _seenChatIds;
    std::set<std::string> _seenDmIds;
    std::vector<GuildChatMessage> _chatCache;
    std::unique_ptr<engine::CancelSource> _chatPollCts;
    bool _isChatPolling = false;
    bool _isChatPanelExpanded = false;
};

}  // namespace cb
