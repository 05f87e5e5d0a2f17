// The game-server client. Every feature reaches the server through one operation here per
// endpoint; each forwards to its endpoint family's service, which sends through the one request
// queue. The manager logs the player in before it reports itself ready. Operations never fail for
// a server-side reason: they answer an envelope with hasError, or no reply at all.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/balance_source.h"
#include "core/managers/base_manager.h"
#include "engine/records/json.h"
#include "engine/values/date_time.h"
#include "server/request_queue.h"
#include "server/server_response.h"
#include "server/services/account_records.h"
#include "server/services/game_data_records.h"
#include "server/services/guild_records.h"
#include "server/services/server_info_records.h"

namespace cb {

// The services are only declared here and held through engine::Ref fields, so including this
// header does not bring in their full types. Code that calls into a service has to include that
// service's header itself.
class AuthService;
class GameDataService;
class StageService;
class RankingService;
class MailService;
class NoticeService;
class CouponService;
class ServerInfoService;
class BalanceDataService;
class LogService;
class EventDozedoveService;
class EventLuckyRollService;
class EventLuckyCapsuleService;
class EventLuckyMinionService;
class EventBurgerPyramidService;
class ArkService;
class CurtainCallService;
class HordeServerService;
class RaceTowerServerService;
class VanguardServerService;
class PunchKingService;
class GuildServerService;
class GlobalKillCountEventService;
class StoreService;

// An enum declared without its values can be passed by value only because its underlying type is
// fixed. The full definitions must also say int32_t, or the two declarations clash and the build
// fails.
enum class EUnitRaceType : int32_t;
enum class EEventType : int32_t;

// The records of the endpoint families, in their services' headers.
struct StageClearData;
// A function declaration may name an incomplete type as its return or parameter, even inside
// std::optional or std::vector, so these declarations are enough for this header. A caller needs
// the full record before it builds an argument or reads a reply.
struct ClearListItem;
struct InfinityStageResultData;
struct ArkStageResultData;
struct RankingResponse;
struct RankingLikeResponse;
struct HordeRankingResponse;
struct ArkRankingResponse;
struct RankingProfileSnapshotData;
struct MailListResponse;
struct MailData;
struct MailReceiveResponse;
struct HasUnreadMailResponse;
struct NoticeListResponse;
struct AlertListResponse;
struct ArkEnterResponse;
struct HordeEnterResponse;
struct HordeRankResponse;
struct HordeMyTierInfoResponse;
struct PunchKingEnterResponse;
struct PunchKingClearRequest;
struct PunchKingGetRankResponse;
struct RaceTowerClearRequest;
struct RaceTowerRankResponse;
struct RaceTowerServerPrizeResponse;
struct RaceMyRankItem;
struct CurtainCallEnterResponse;
struct CurtainCallResetResponse;
struct CurtainCallRankData;
struct LuckyRollRecordRequest;
struct LuckyRollRecordListItem;
struct LuckyCapsuleRecordRequest;
struct LuckyMinionRecordRequest;
struct LuckyMinionRecordListItem;
struct BurgerPyramidRecordRequest;
struct BurgerPyramidRecordListItem;
struct EventDozedoveRewardData;
struct EventDozedoveRewardListItem;
struct GlobalKillCountEventFindResponse;
struct GlobalKillCountEventAddKillCountResponse;
struct GlobalKillCountEventClaimRewardResponse;
struct GlobalKillCountDrawRecordRequest;
struct VanguardEnterRequest;
struct VanguardEnterResponse;
struct VanguardEmptyResponse;
struct VanguardLoadoutSaveRequest;
struct VanguardLoadoutSaveResponse;
struct VanguardMatchFindRequest;
struct VanguardMatchFindResponse;
struct VanguardBattleResultRequest;
struct VanguardBattleResultResponse;
struct VanguardRoundClearRequest;
struct VanguardRoundClearResponse;
struct VanguardRankResponse;
struct VanguardDuelStartResponse;
struct VanguardDuelIdRequest;
struct VanguardDuelRefreshResponse;
struct VanguardDuelConfirmRequest;
struct VanguardDuelConfirmResponse;

// Two contracts meet in this class: BaseManager drives its start and clean-up, and IBalanceSource
// lets the balance cache use it without knowing about the server. The login facts and services
// belong to the instance, while the request pipeline and relogin state are static and shared by
// the whole process.
class ServerManager : public BaseManager, public IBalanceSource {
public:
    static constexpr float HTTP_CONNECT_TIMEOUT = 10.0f;
    static constexpr double HTTP_TIMEOUT = 15.0;
    static constexpr int IV_SIZE = 16;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Both read the queue's static state, so they can be asked without a manager instance, and
    // they speak for the whole process rather than for one manager.
    static bool ProcessingNetworkPacket() { return RequestQueue::ProcessingNetworkPacket(); }
    static int PendingRequestCount() { return RequestQueue::PendingRequestCount(); }

    // Facts of the current login.
    bool IsLoggedIn() const { return _isLoggedIn; }
    bool IsNewAccount() const { return _isNewAccount; }
    // An empty optional means that no date is held, which is different from a very old date, so
    // test it before comparing.
    std::optional<engine::DateTime> PreviousLoginUtc() const { return _previousLoginUtc; }
    bool IsReturnedUser() const { return _isReturnedUser; }
    // The expiry is kept in two forms, a parsed time here and the raw text below. Code that sets
    // one has to set the other in the same step, or the two getters describe different logins.
    std::optional<engine::DateTime> ReturningExpiredUtc() const { return _returningExpiredUtc; }
    const std::string& ReturningExpiredDateRaw() const { return _returningExpiredDateRaw; }
    // For tests: the account part of a login reply, as a login takes it.
    void UseUserInfoForTest(const UserInfo* userdata) { SetCurrentUserInfo(userdata); }
    std::optional<engine::DateTime> AccountCreatedUtc() const { return _accountCreatedUtc; }
    // The reference points at the manager's own field, so a later login changes the text under
    // whoever holds it. Copy the string if it must survive a co_await or an account switch.
    const std::string& CurrentGamerId() const { return _currentGamerId; }
    // The gamer id of the live manager's login, or empty.
    static std::string CurrentGamerIdOrEmpty();
    // One writable value for the whole process. It belongs to no instance, so it keeps its content
    // when a manager is destroyed and another is made.
    static inline std::string DebugGamerId;

    // Replaces the whole cached list and never merges into it. An empty list still counts as
    // cached: after CacheLinkAccountData({}) the getter's optional has a value of size 0, while
    // after ClearLinkAccountDataCache it has no value. Callers should therefore test has_value()
    // to learn whether the list was stored, and the size only after that.
    void CacheLinkAccountData(std::vector<LinkAccountData> linkAccountData) {
        _cachedLinkAccountData = std::move(linkAccountData);
    }
    // Returned by reference, so the vector inside is gone after the next clear and replaced after
    // the next store. Do not keep iterators or element references across a co_await, where either
    // can happen.
    const std::optional<std::vector<LinkAccountData>>& GetCachedLinkAccountData() const {
        return _cachedLinkAccountData;
    }
    void ClearLinkAccountDataCache() { _cachedLinkAccountData.reset(); }

    // The pipeline between every service and the queue: a request that ends without a reply on an
    // authenticated path is sent once more after the device's guest logs in again.
    static engine::Task<QueueResult> RequestApiWithAutoReloginAsync(ApiCall call);

    // Account.
    engine::Task<ServerReply<UserData>> LoginAccountByTokenAsync(std::string token);
    // Arguments are taken by value here and in the other operations because a request can outlast
    // the caller's statement. Changing a std::string to a reference could leave it dangling while
    // the request waits its turn.
    engine::Task<ServerReply<UserData>> LoginAccountByGamerIdAsync(std::string gamerId, bool saveToken);
    // Asks and keeps in one step, so the new login is in force when the reply arrives. Use it
    // where no old account's data can still be on its way up; otherwise use the two-step pair
    // below.
    engine::Task<ServerReply<UserData>> CreateAccountOrLoginAsync(std::string platformType,
                                                                  std::string platformData,
                                                                  std::string platformEmail);
    // The same login asked for without keeping it, and its keeping: an account switch keeps the
    // new login only once nothing of the old account can be uploaded under it.
    engine::Task<ServerReply<UserData>> RequestCreateAccountOrLoginAsync(std::string platformType,
                                                                         std::string platformData,
                                                                         std::string platformEmail);
    // The second half of an account switch: await RequestCreateAccountOrLoginAsync, make sure the
    // old account's uploads are over, then pass the same reply here. It is a plain function and
    // not a task, so the caller has no await to add and the call has finished when it returns.
    void KeepLogin(const ServerReply<UserData>& reply);
    engine::Task<ServerReply<UserData>> LoginWithTokenRetryAndFallbackAsync(std::string platformType,
                                                                            std::string platformData);
    // A bare bool has no envelope, so the caller gets neither the server's code nor a sign of
    // whether an answer came. Where the reason for a failure matters, use an operation that
    // returns a ServerReply.
    engine::Task<bool> ValidateTokenAsync(std::string token);
    engine::Task<ServerReply<LinkAccountResponseData>> LinkOtherPlatformAccountAsync(
        std::string platformType, std::string platformData, std::string platformEmail);
    // ServerReply<> has no data of its own, so the outcome lies in the envelope alone. Check first
    // that there is a reply and then hasError; a missing reply is not a success.
    engine::Task<ServerReply<>> WithdrawAccountAsync();
    engine::Task<ServerReply<>> UpdateNicknameAsync(std::string nickName);
    engine::Task<ServerReply<PlatformAccountData>> SearchPlatformLoginDataAsync(std::string platformType,
                                                                                std::string platformData);
    engine::Task<ServerReply<UserData>> SessionCheckAsync();
    // The server's check of a paid store order before the game grants it; a refusal has hasError
    // and the server's code, and no reply means it could not be asked.
    engine::Task<ServerReply<>> VerifyPurchaseAsync(std::string productId, std::string transactionId,
                                                    std::string receipt);

    // Saved documents and coupons.
    engine::Task<ServerReply<>> SaveGameDataAsync(std::string key, std::string data);
    // The save of one key has four forms, from two separate choices in the name: silent or not,
    // parallel or not. All four take the same arguments and return the same type, so the compiler
    // does not notice when the wrong one is called.
    engine::Task<ServerReply<>> SaveGameDataParallelAsync(std::string key, std::string data);
    engine::Task<ServerReply<>> SilentSaveGameDataAsync(std::string key, std::string data);
    engine::Task<ServerReply<>> SilentSaveGameDataParallelAsync(std::string key, std::string data);
    // Shares its name with the one-key form above and is told apart by its argument count: one
    // Json value for everything, against a key and its data.
    engine::Task<ServerReply<>> SaveGameDataParallelAsync(engine::Json allData);
    engine::Task<ServerReply<std::vector<GameDataItem>>> LoadAllGameDataAsync();
    engine::Task<ServerReply<GameRefreshData>> RefreshGameDataAsync();
    // Takes no key, so the caller cannot choose a document through this call.
    engine::Task<ServerReply<GameDataLoadResponse>> LoadSingleGameDataAsync();
    // A grant's request id (optional) lets a retry of it be answered with the same items.
    engine::Task<ServerReply<CouponResponse>> UseCouponAsync(std::string couponNumber,
                                                             std::string requestId = {});

    // Balance tables, in the form the balance cache asks for them.
    engine::Task<std::optional<BalanceReply<BalanceHashData>>> GetBalanceHashAsync() override;
    // The middle step of a balance refresh. The hashes from GetBalanceHashAsync go in, and the
    // table names that come out are the argument for GetBalanceDataAsync. It returns a plain
    // vector and not a task, so it cannot wait for the server and has to decide from what is
    // already at hand.
    std::vector<std::string> GetUpdateRequiredTables(
        const std::vector<BalanceHashData>& serverHashes) override;
    // The signature is fixed by IBalanceSource, which is why the result is an optional
    // BalanceReply and not a ServerReply as in the other operations. An empty optional stands
    // apart from a reply that holds no tables.
    engine::Task<std::optional<BalanceReply<BalanceData>>> GetBalanceDataAsync(
        std::vector<std::string> balanceNames) override;

    // Server time, connection information, logs.
    engine::Task<ServerReply<>> GetServerTimeAsync();
    engine::Task<ServerReply<>> GetServerTimeDirectAsync();
    engine::Task<ServerReply<ConnectionInfoData>> GetConnectionInfoAsync();
    // Adds "currentUserLevel" and "environment" to `data`, which the caller then sees.
    engine::Task<ServerReply<>> SendLogAsync(std::string logType, std::shared_ptr<engine::Json> data,
                                             bool sendDataAsString);

    // Stage results.
    engine::Task<ServerReply<>> SendStageClearDataAsync(std::optional<StageClearData> clearData);
    // The optional parameter lets a caller pass std::nullopt, here and in the other operations
    // that take a request record this way. The operation therefore has to look for a value before
    // it reads the record.
    engine::Task<ServerReply<>> SendInfinityStageResultAsync(
        std::optional<InfinityStageResultData> resultData);
    engine::Task<ServerReply<std::vector<ClearListItem>>> GetStageClearListAsync(int32_t stageId);
    engine::Task<ServerReply<>> SendArkResultAsync(std::optional<ArkStageResultData> resultData);

    // Rankings.
    engine::Task<ServerReply<RankingResponse>> GetStageRankingAsync();
    engine::Task<ServerReply<RankingLikeResponse>> LikeRankingUserAsync(std::string gamerId);
    engine::Task<ServerReply<HordeRankingResponse>> GetHordeRankingAsync();
    engine::Task<ServerReply<ArkRankingResponse>> GetArkRankingAsync();
    engine::Task<ServerReply<RankingProfileSnapshotData>> GetRankingProfileSnapshotAsync(std::string gamerId,
                                                                                         bool silentMode);

    // Mail and notices. Granting received items is the caller's: it hands changedItems to the wallet.
    engine::Task<ServerReply<MailListResponse>> GetMailListAsync();
    engine::Task<ServerReply<MailData>> ReadMailAsync(std::string mailUuid);
    // A retry after a lost reply should pass the id of the first try. For example, if the first
    // call went out with id A and got no reply, calling again with A lets the server recognise the
    // same grant, while a different id makes it look like a new one.
    engine::Task<ServerReply<MailReceiveResponse>> ReceiveMailAsync(std::string mailUuid,
                                                                    std::string requestId = {});
    // One request id covers the whole list, so a retry has to repeat the call with the same list
    // and id. Splitting it into single ReceiveMailAsync calls would lose that link.
    engine::Task<ServerReply<MailReceiveResponse>> ReceiveAllMailAsync(std::vector<std::string> mailUuidList,
                                                                       std::string requestId = {});
    engine::Task<ServerReply<HasUnreadMailResponse>> HasUnreadMailAsync();
    engine::Task<ServerReply<NoticeListResponse>> GetNoticeListAsync();
    engine::Task<ServerReply<AlertListResponse>> GetAlertListAsync();

    // Ark.
    engine::Task<ServerReply<ArkEnterResponse>> EnterArkAsync();
    engine::Task<ServerReply<>> ResetArkLastSeasonDataAsync();

    // Horde dungeon season.
    engine::Task<ServerReply<HordeEnterResponse>> HordeEnterAsync(bool isDev);
    engine::Task<ServerReply<HordeRankResponse>> GetHordeRankAsync();
    engine::Task<ServerReply<HordeMyTierInfoResponse>> GetHordeMyTierInfoAsync();
    engine::Task<ServerReply<>> ClaimHordeSeasonRewardAsync();

    // Punch king.
    engine::Task<ServerReply<PunchKingEnterResponse>> EnterPunchKingAsync(bool isDev);
    engine::Task<ServerReply<>> ClearPunchKingAsync(std::optional<PunchKingClearRequest> request);
    engine::Task<ServerReply<>> ResetPunchKingLastSeasonDataAsync();
    engine::Task<ServerReply<PunchKingGetRankResponse>> GetPunchKingRankingAsync();

    // Race tower.
    engine::Task<ServerReply<>> RaceTowerClearAsync(std::optional<RaceTowerClearRequest> request);
    engine::Task<ServerReply<RaceTowerRankResponse>> GetRaceTowerRankAsync(EUnitRaceType raceType);
    engine::Task<ServerReply<RaceTowerServerPrizeResponse>> GetRaceTowerServerPrizeAsync(
        EUnitRaceType raceType);
    // Takes no race because one reply covers the player's own rank in each of them, while
    // GetRaceTowerRankAsync above answers for a single race.
    engine::Task<ServerReply<std::vector<RaceMyRankItem>>> GetRaceAllMyRankAsync();

    // Duel mode; ready only while the server client runs with its Vanguard service.
    template <typename T>
    bool IsVanguardReady(ServerReply<T>& error) const;
    engine::Task<ServerReply<VanguardEnterResponse>> EnterVanguardAsync(
        std::optional<VanguardEnterRequest> request);
    // The name does not say which mode it belongs to, but the reply type ties it to the duel mode.
    // The Ark, punch king and CurtainCall resets are separate operations with their mode in the
    // name.
    engine::Task<ServerReply<VanguardEmptyResponse>> ResetLastSeasonDataAsync();
    engine::Task<ServerReply<VanguardLoadoutSaveResponse>> SaveVanguardLoadoutAsync(
        std::optional<VanguardLoadoutSaveRequest> request);
    engine::Task<ServerReply<VanguardMatchFindResponse>> VanguardMatchFindAsync(
        std::optional<VanguardMatchFindRequest> request);
    engine::Task<ServerReply<VanguardBattleResultResponse>> SubmitVanguardBattleResultAsync(
        std::optional<VanguardBattleResultRequest> request);
    engine::Task<ServerReply<VanguardRoundClearResponse>> VanguardRoundClearAsync(
        std::optional<VanguardRoundClearRequest> request);
    engine::Task<ServerReply<VanguardRankResponse>> GetVanguardRankAsync();
    // Starting takes no argument. Refreshing and abandoning share one id record, while confirming
    // has a record of its own, so a change to VanguardDuelIdRequest affects two steps of the duel
    // and not the third.
    engine::Task<ServerReply<VanguardDuelStartResponse>> VanguardDuelStartAsync();
    engine::Task<ServerReply<VanguardDuelRefreshResponse>> VanguardDuelRefreshAsync(
        std::optional<VanguardDuelIdRequest> request);
    engine::Task<ServerReply<VanguardDuelConfirmResponse>> VanguardDuelConfirmAsync(
        std::optional<VanguardDuelConfirmRequest> request);
    engine::Task<ServerReply<VanguardEmptyResponse>> VanguardDuelAbandonAsync(
        std::optional<VanguardDuelIdRequest> request);

    // CurtainCall event. Adding points sends the player's frame, icon and pass as they are now.
    engine::Task<ServerReply<CurtainCallEnterResponse>> EnterCurtainCallAsync(int32_t previousSeasonId,
                                                                              int32_t currentSeasonId);
    // Takes the same arguments in the same order as EnterCurtainCallAsync: the previous season
    // first, then the current one. Both are int32_t, so swapped ids compile without a warning.
    // AddCurtainCallPointAsync carries the same risk with its season id and points.
    engine::Task<ServerReply<CurtainCallEnterResponse>> EnterCurtainCallSilentAsync(int32_t previousSeasonId,
                                                                                    int32_t currentSeasonId);
    engine::Task<ServerReply<>> AddCurtainCallPointAsync(int32_t currentSeasonId, int32_t addPoint);
    engine::Task<ServerReply<CurtainCallResetResponse>> ResetCurtainCallLastSeasonDataAsync(int32_t seasonId);
    engine::Task<ServerReply<CurtainCallRankData>> GetCurtainCallRankAsync(int32_t seasonId);

    // The live events' shared draw records.
    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> LuckyRollRecordAsync(
        std::optional<LuckyRollRecordRequest> recordData, bool isLuckyRoll2);
    // One pair of operations serves two events, and isLuckyRoll2 picks between them. Pass the same
    // flag when recording and when listing, or the list shown is that of the other event.
    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> GetLuckyRollRecordListAsync(
        int32_t seasonNumber, int32_t count, bool isLuckyRoll2);
    // The capsule has its own request record but answers with the lucky roll's list item, as the
    // half-anniversary operations also do. A change to LuckyRollRecordListItem therefore reaches
    // all three features.
    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> LuckyCapsuleRecordAsync(
        std::optional<LuckyCapsuleRecordRequest> recordData, EEventType eventType);
    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> GetLuckyCapsuleRecordListAsync(
        int32_t seasonNumber, int32_t count, EEventType eventType);
    // Unlike the capsule, this event has its own list item, and so does the burger pyramid below.
    // Recording returns the same item type as the list call, so one display routine can take
    // either reply.
    engine::Task<ServerReply<std::vector<LuckyMinionRecordListItem>>> LuckyMinionRecordAsync(
        std::optional<LuckyMinionRecordRequest> recordData);
    engine::Task<ServerReply<std::vector<LuckyMinionRecordListItem>>> GetLuckyMinionRecordListAsync(
        int32_t seasonNumber, int32_t count);
    engine::Task<ServerReply<std::vector<BurgerPyramidRecordListItem>>> BurgerPyramidRecordAsync(
        std::optional<BurgerPyramidRecordRequest> recordData);
    engine::Task<ServerReply<std::vector<BurgerPyramidRecordListItem>>> GetBurgerPyramidRecordListAsync(
        int32_t seasonNumber, int32_t count);
    engine::Task<ServerReply<std::vector<EventDozedoveRewardListItem>>> SendEventDozedoveRewardDataAsync(
        std::optional<EventDozedoveRewardData> rewardData);
    engine::Task<ServerReply<std::vector<EventDozedoveRewardListItem>>> GetEventDozedoveRewardListAsync(
        int32_t seasonNumber, int32_t userCount);

    // The half-anniversary kill counter; ready only with its service.
    template <typename T>
    bool IsGlobalKillCountEventReady(ServerReply<T>& error) const;
    engine::Task<ServerReply<GlobalKillCountEventFindResponse>> FindGlobalKillCountEventAsync();
    engine::Task<ServerReply<GlobalKillCountEventAddKillCountResponse>> AddGlobalKillCountAsync(
        int32_t killCount);
    // There is no request id to pass, unlike in the mail and guild gift claims, so a caller cannot
    // mark a second call as a retry of the first.
    engine::Task<ServerReply<GlobalKillCountEventClaimRewardResponse>> ClaimGlobalKillCountRewardAsync();
    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> SendHalfAnniversaryRecordAsync(
        std::optional<GlobalKillCountDrawRecordRequest> recordData);
    // Only a count is asked for. The other events' record lists also need a season number.
    engine::Task<ServerReply<std::vector<LuckyRollRecordListItem>>> GetHalfAnniversaryRecordListAsync(
        int32_t count);

    // The guild: one operation per guild path (server_manager_guild.cpp); the player's own actions
    // wait behind the loading popup.
    engine::Task<ServerReply<GuildCreateResponse>> CreateGuildAsync(std::string name, std::string notice,
                                                                    int32_t iconIdx, EGuildJoinType joinType,
                                                                    int32_t level, int32_t profileBorder,
                                                                    int32_t profileIcon, int64_t combatPower);
    // The caller supplies level, border, icon and combat power, so they must be read just before
    // the call to be current. Border comes before icon, and both are int32_t, so the compiler does
    // not catch a swap.
    engine::Task<ServerReply<GuildJoinResponse>> JoinGuildAsync(int32_t guildIdx, std::string message,
                                                                int32_t level, int32_t profileBorder,
                                                                int32_t profileIcon, int64_t combatPower);
    // This is the applicant's side, where a request is named by its guild. The guild's side is
    // ListGuildJoinRequestsAsync with its accept and reject operations, where the same kind of
    // request is named by the applicant's gamer id.
    engine::Task<ServerReply<GuildCancelJoinRequestResponse>> CancelJoinRequestAsync(int32_t guildIdx);
    engine::Task<ServerReply<GuildMyJoinRequestListResponse>> ListMyJoinRequestsAsync();
    engine::Task<ServerReply<GuildLeaveResponse>> LeaveGuildAsync();
    engine::Task<ServerReply<GuildGetMyResponse>> GetMyGuildAsync();
    // std::nullopt means that the caller sets no limit, which is not the same as passing 0. The
    // other optional limits among the guild operations follow the same form.
    engine::Task<ServerReply<GuildHistoryResponse>> GetGuildHistoryAsync(
        std::optional<int32_t> limit = std::nullopt);
    engine::Task<ServerReply<GuildListServerResponse>> ListServerGuildsAsync();
    engine::Task<ServerReply<GuildSearchResponse>> SearchGuildAsync(std::string keyword);
    // The argument is a guild index of the same type that JoinGuildAsync takes, despite the word
    // Uid in the name.
    engine::Task<ServerReply<GuildGetByUidResponse>> GetGuildByUidAsync(int32_t guildIdx);
    // The caller chooses the candidates; the operation has no other argument that names a guild.
    // Which one was joined, if any, has to be read from the reply.
    engine::Task<ServerReply<GuildQuickJoinResponse>> QuickJoinGuildAsync(
        std::vector<int32_t> candidateGuildIdxes, int32_t level, int32_t profileBorder, int32_t profileIcon,
        int64_t combatPower);
    engine::Task<ServerReply<GuildGroupRankingResponse>> GetGuildGroupRankingAsync();
    engine::Task<ServerReply<GuildCombatPowerResponse>> GetMyGuildCombatPowerAsync();
    engine::Task<ServerReply<GuildCombatPowerResponse>> SetMyGuildCombatPowerAsync(int64_t combatPower);
    engine::Task<ServerReply<GuildMainRedDotResponse>> GetGuildMainRedDotAsync();
    engine::Task<ServerReply<GuildUpdateNoticeResponse>> UpdateGuildNoticeAsync(std::string notice);
    engine::Task<ServerReply<GuildUpdateIntroResponse>> UpdateGuildIntroAsync(std::string intro);
    engine::Task<ServerReply<GuildUpdateIconResponse>> UpdateGuildIconAsync(int32_t iconIdx);
    engine::Task<ServerReply<GuildUpdateNameResponse>> UpdateGuildNameAsync(std::string newName);
    engine::Task<ServerReply<GuildKickMemberResponse>> KickGuildMemberAsync(std::string targetGamerId);
    engine::Task<ServerReply<GuildSetMemberRankResponse>> SetGuildMemberRankAsync(std::string targetGamerId,
                                                                                  EGuildMemberRank newRank);
    engine::Task<ServerReply<GuildTransferLeaderResponse>> TransferGuildLeaderAsync(
        std::string targetGamerId);
    engine::Task<ServerReply<GuildJoinRequestListResponse>> ListGuildJoinRequestsAsync(
        std::optional<int32_t> limit = std::nullopt);
    engine::Task<ServerReply<GuildAcceptJoinRequestResponse>> AcceptGuildJoinRequestAsync(
        std::string targetGamerId);
    engine::Task<ServerReply<GuildRejectJoinRequestResponse>> RejectGuildJoinRequestAsync(
        std::string targetGamerId);
    engine::Task<ServerReply<GuildUpdateJoinTypeResponse>> UpdateGuildJoinTypeAsync(EGuildJoinType joinType);
    engine::Task<ServerReply<GuildSendChatResponse>> SendGuildChatAsync(std::string message,
                                                                        int32_t profileBorder,
                                                                        int32_t profileIcon,
                                                                        int32_t appliedPassType);
    engine::Task<ServerReply<GuildChatListResponse>> GetGuildChatListAsync(
        std::optional<int32_t> limit = std::nullopt, std::string beforeCreatedAt = {});
    engine::Task<ServerReply<GuildSendDmResponse>> SendGuildDmAsync(std::string targetGamerId,
                                                                    std::string message,
                                                                    int32_t profileBorder,
                                                                    int32_t profileIcon,
                                                                    int32_t appliedPassType);
    // Takes no gamer id, unlike SendGuildDmAsync, so the call cannot ask for one conversation. A
    // view of a single partner has to select its messages from the reply.
    engine::Task<ServerReply<GuildDmListResponse>> GetGuildDmListAsync(
        std::optional<int32_t> limit = std::nullopt);
    engine::Task<ServerReply<GuildSendGiftResponse>> SendGuildGiftAsync(int32_t grade);
    // A grant's request id, when given, is the one written down for it (PendingGrants); none makes
    // one for this request.
    engine::Task<ServerReply<GuildClaimGiftResponse>> ClaimGuildGiftAsync(int32_t giftIdx,
                                                                          std::string requestId = {});
    // One id stands for the whole batch. When a claim is retried, send the same gift list with the
    // id written down for it, because leaving the id out makes a new one and breaks the link to
    // the first try.
    engine::Task<ServerReply<GuildClaimGiftMultiResponse>> ClaimGuildGiftMultiAsync(
        std::vector<int32_t> giftIdxs, std::string requestId = {});
    engine::Task<ServerReply<GuildGiftInfoResponse>> GetGuildGiftInfoAsync(int32_t giftIdx);
    engine::Task<ServerReply<GuildTodayBuffResponse>> GetGuildTodayBuffAsync();
    engine::Task<ServerReply<GuildRerollBuffResponse>> RerollGuildBuffAsync();
    // Waiting in the queue is the default, and skipping it must be asked for. The flag recurs on
    // several guild operations as a last argument, so check the position when adding a parameter.
    engine::Task<ServerReply<GuildDiscountTodayResponse>> GetGuildDiscountTodayAsync(
        bool skipQueueWait = false);
    engine::Task<ServerReply<GuildDiscountParticipateResponse>> ParticipateGuildDiscountAsync();
    engine::Task<ServerReply<GuildDiscountPurchaseResponse>> PurchaseGuildDiscountAsync();
    engine::Task<ServerReply<GuildDonateResponse>> DonateGuildAsync(EGuildDonateType donateType);
    engine::Task<ServerReply<GuildDailyDonationResponse>> GetGuildDailyDonationAsync(
        bool skipQueueWait = false);
    engine::Task<ServerReply<GuildQuestStatusResponse>> GetGuildQuestStatusAsync(bool skipQueueWait = false);
    engine::Task<ServerReply<GuildQuestClaimMissionResponse>> ClaimGuildQuestMissionAsync(int32_t questId);
    engine::Task<ServerReply<GuildQuestClaimProgressResponse>> ClaimGuildQuestProgressAsync(int32_t index);
    // Progress is counted by quest condition, not by quest id. The two claims above use other keys
    // again, a quest id for a mission and an index for the progress reward. All are int32_t, so a
    // mix-up compiles. Without an amount the call adds 1.
    engine::Task<ServerReply<GuildQuestIncrementResponse>> IncrementGuildQuestProgressAsync(
        int32_t questCondition, int32_t amount = 1);
    engine::Task<ServerReply<GuildShopCatalogResponse>> GetGuildShopCatalogAsync(bool skipQueueWait = false);
    engine::Task<ServerReply<GuildShopBuyResponse>> BuyGuildShopItemAsync(int32_t itemID,
                                                                          int32_t quantity = 1);
    // To skip the queue's wait, the exclusion list has to be written out as well, as in
    // ListGuildRentalCandidatesAsync({}, true).
    engine::Task<ServerReply<GuildRentalListCandidatesResponse>> ListGuildRentalCandidatesAsync(
        std::vector<std::string> excludeGamerIds = {}, bool skipQueueWait = false);
    engine::Task<ServerReply<GuildRentalConfirmResponse>> ConfirmGuildRentalAsync(std::string lenderGamerId);
    // hasMinion and the minion list are separate arguments, so the caller has to keep them in
    // agreement, for instance by sending an empty list together with false.
    engine::Task<ServerReply<GuildRentalSetMinionInfoResponse>> SetMyGuildMinionInfoAsync(
        bool hasMinion, int64_t minionCombatPower, std::vector<GuildRentalMinionLoadoutEntry> minions);
    engine::Task<ServerReply<GuildRaidEnterResponse>> EnterGuildRaidAsync(bool skipQueueWait = false);
    // The default argument builds an std::optional of GuildRaidClearRequest, which needs the full
    // record at this point. A forward declaration, enough for the other modes' requests, would not
    // do here.
    engine::Task<ServerReply<GuildRaidClearResponse>> ClearGuildRaidAsync(
        std::optional<GuildRaidClearRequest> request = std::nullopt);
    engine::Task<ServerReply<GuildRaidStrengthenDoc>> StrengthenGuildRaidBuffAsync();
    engine::Task<ServerReply<GuildRaidRankingResponse>> GetGuildRaidRankingAsync();
    engine::Task<ServerReply<GuildRaidQuestStatusResponse>> GetGuildRaidQuestStatusAsync(
        bool skipQueueWait = false);
    engine::Task<ServerReply<GuildRaidQuestClaimResponse>> ClaimGuildRaidQuestAsync(
        std::optional<std::string> track, int32_t questId);
    // One track applies to all the ids in the list, so claiming quests of two tracks takes two
    // calls.
    engine::Task<ServerReply<GuildRaidQuestClaimMultiResponse>> ClaimGuildRaidQuestsAsync(
        std::optional<std::string> track, std::vector<int32_t> questIds);

private:
    // Both friends can read and write the private login state directly. Before changing the
    // meaning of a field below or the order in which fields are set, check these two classes along
    // with the manager's own methods.
    friend class AuthService;
    friend class LoginFlow;

    engine::Task<> InitializeServicesAsync();
    void CleanupServices();
    template <typename F>
    void ForEachServiceField(F&& visit);
    // Takes a pointer, so a login reply without an account part can be passed as null and the body
    // has to allow for it. UseUserInfoForTest calls exactly this and nothing else, so a test sees
    // only the effects of this step.
    void SetCurrentUserInfo(const UserInfo* userdata);
    engine::Task<bool> AutoLoginAsync();
    // One try at a login. Not signed in: the caller pauses and tries again. Signed in: the reply
    // to take, none when the player was signed in already.
    struct LoginTry {
        // Starts as false, so a try that returns early with a default LoginTry counts as failed
        // and is repeated.
        bool signedIn = false;
        // Look at signedIn before this field, because a missing reply has two meanings. With
        // signedIn false the try failed; with signedIn true there is nothing to take, and
        // TakeLoginAsync has no envelope to be given.
        ServerReply<UserData> reply;
    };
    engine::Task<LoginTry> SignInOnceAsync();
    // Takes the envelope itself rather than a ServerReply, so the case of no reply must be settled
    // before the call.
    engine::Task<> TakeLoginAsync(ServerResponse<UserData> login);
    engine::Task<bool> CheckConnectionInfoAsync();
    // Static like the pipeline it serves, so it has no instance of its own and has to reach the
    // live manager through _current.
    static engine::Task<bool> TryAutoReloginAsync();
    template <typename T>
    bool NotReady(ServerReply<T>& reply) const {
        // The sense is the reverse of IsVanguardReady: false means go on. A typical use is to
        // declare the reply, return it if NotReady(reply) is true, and otherwise send the request.
        // On this path the reply is left untouched.
        if (_isServerInitialized) return false;
        // T is deduced from the caller's reply, so the error has the operation's own type and can
        // be returned as it is. It is an envelope with an error code, so callers can tell it from
        // a request that got no reply.
        reply = ErrorReply<T>(kServerNotInitialized);
        return true;
    }

    // False until start-up sets it, and until then the readiness checks turn operations away with
    // kServerNotInitialized.
    bool _isServerInitialized = false;
    // Separate from _isServerInitialized on purpose of use: NotReady and the two mode checks do
    // not read it, so passing them says nothing about whether a player is logged in.
    bool _isLoggedIn = false;
    bool _isNewAccount = false;
    std::optional<engine::DateTime> _previousLoginUtc;
    bool _isReturnedUser = false;
    std::optional<engine::DateTime> _returningExpiredUtc;
    std::string _returningExpiredDateRaw;
    std::optional<engine::DateTime> _accountCreatedUtc;

    // The services, in the order of their creation, start and clean-up.
    engine::Ref<AuthService> _authService;
    // The field order carries meaning. C++ also destroys members in the reverse of their
    // declaration, so moving a field changes the destruction order as well as breaking the match
    // with the order stated above.
    engine::Ref<GameDataService> _gameDataService;
    engine::Ref<StageService> _stageService;
    engine::Ref<RankingService> _rankingService;
    engine::Ref<MailService> _mailService;
    engine::Ref<NoticeService> _noticeService;
    engine::Ref<CouponService> _couponService;
    engine::Ref<ServerInfoService> _serverInfoService;
    engine::Ref<BalanceDataService> _balanceDataService;
    engine::Ref<LogService> _logService;
    // The service behind the Dozedove operations; the field's name differs from its type, so
    // search for both when tracing it.
    engine::Ref<EventDozedoveService> _eventZeglingService;
    engine::Ref<EventLuckyRollService> _eventLuckyRollService;
    engine::Ref<EventLuckyCapsuleService> _eventLuckyCapsuleService;
    engine::Ref<EventLuckyMinionService> _eventLuckyMinionService;
    engine::Ref<EventBurgerPyramidService> _eventBurgerPyramidService;
    engine::Ref<ArkService> _arkService;
    engine::Ref<CurtainCallService> _curtainCallService;
    engine::Ref<HordeServerService> _hordeServerService;
    engine::Ref<RaceTowerServerService> _raceTowerServerService;
    // Also serves as a readiness mark: IsVanguardReady refuses the duel mode while this reference
    // is null, even if the manager itself is initialised. _globalKillCountEventService has the
    // same role for the kill counter.
    engine::Ref<VanguardServerService> _vanguardServerService;
    engine::Ref<PunchKingService> _punchKingService;
    engine::Ref<GuildServerService> _guildServerService;
    engine::Ref<GlobalKillCountEventService> _globalKillCountEventService;
    engine::Ref<StoreService> _storeService;

    std::optional<std::vector<LinkAccountData>> _cachedLinkAccountData;
    std::string _currentGamerId;

    // Marks a relogin for the whole process. A login is itself a request, so without such a mark
    // one that got no reply could set off another relogin. It is a plain bool and not atomic, so
    // it must be used from one thread.
    static inline bool _isReloggingIn = false;
    // The manager that runs the pipeline, set while it is initialised.
    static inline engine::Ref<ServerManager> _current;
};

// Defined in the header because each source that uses it with a new T needs the body to
// instantiate it. True means go on and leaves the error untouched; false means that the error is
// filled in and ready to be returned.
template <typename T>
bool ServerManager::IsVanguardReady(ServerReply<T>& error) const {
    // Both parts are needed. With the manager initialised but the service null, the test fails and
    // the next line answers, which keeps the caller from using a null reference.
    if (_isServerInitialized && _vanguardServerService) return true;
    // Both causes give the same code, so a caller cannot tell a manager that has not started from
    // a missing service.
    error = ErrorReply<T>(kServerNotInitialized);
    return false;
}

// The same pattern as IsVanguardReady with the kill counter's service in its place. A change to
// the rule or the error code in one should be made in the other, so that the two modes keep
// failing alike.
template <typename T>
bool ServerManager::IsGlobalKillCountEventReady(ServerReply<T>& error) const {
    if (_isServerInitialized && _globalKillCountEventService) return true;
    error = ErrorReply<T>(kServerNotInitialized);
    return false;
}

}  // namespace cb
