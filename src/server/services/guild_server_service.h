// The guild's endpoint family: one operation per path of the "/guild/" family, each building its
// body key by key (enumerations by name, optional keys only when given) and handing back the
// server's envelope unchanged. The raid operations pass the raid guard first. The server client
// creates, starts and stops it with its other services.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/base_server_service.h"
#include "server/services/guild_records.h"

namespace cb {

class GuildServerService : public BaseServerService {
public:
    // Membership.
    static constexpr const char* ENDPOINT_CREATE_GUILD = "/guild/createGuild";
    static constexpr const char* ENDPOINT_JOIN_GUILD = "/guild/joinGuild";
    static constexpr const char* ENDPOINT_CANCEL_JOIN_REQUEST = "/guild/cancelJoinRequest";
    static constexpr const char* ENDPOINT_LIST_MY_JOIN_REQUESTS = "/guild/listMyJoinRequests";
    static constexpr const char* ENDPOINT_LEAVE_GUILD = "/guild/leaveGuild";
    static constexpr const char* ENDPOINT_GET_MY_GUILD = "/guild/getMyGuild";
    static constexpr const char* ENDPOINT_GET_HISTORY = "/guild/getHistory";
    static constexpr const char* ENDPOINT_LIST_SERVER_GUILDS = "/guild/listServerGuilds";
    static constexpr const char* ENDPOINT_SEARCH_GUILD = "/guild/searchGuild";
    static constexpr const char* ENDPOINT_GET_GUILD_BY_UID = "/guild/getGuildByUid";
    static constexpr const char* ENDPOINT_QUICK_JOIN = "/guild/quickJoin";
    static constexpr const char* ENDPOINT_GET_GROUP_RANKING = "/guild/getGroupRanking";
    static constexpr const char* ENDPOINT_GET_MY_COMBAT_POWER = "/guild/getMyCombatPower";
    static constexpr const char* ENDPOINT_SET_MY_COMBAT_POWER = "/guild/setMyCombatPower";
    static constexpr const char* ENDPOINT_GET_MAIN_RED_DOT = "/guild/getMainRedDot";
    // Management.
    static constexpr const char* ENDPOINT_UPDATE_NOTICE = "/guild/management/updateNotice";
    static constexpr const char* ENDPOINT_UPDATE_INTRO = "/guild/management/updateIntro";
    static constexpr const char* ENDPOINT_UPDATE_GUILD_ICON = "/guild/management/updateGuildIcon";
    static constexpr const char* ENDPOINT_UPDATE_GUILD_NAME = "/guild/management/updateGuildName";
    static constexpr const char* ENDPOINT_KICK_MEMBER = "/guild/management/kickMember";
    static constexpr const char* ENDPOINT_SET_MEMBER_RANK = "/guild/management/setMemberRank";
    static constexpr const char* ENDPOINT_TRANSFER_LEADER = "/guild/management/transferLeader";
    static constexpr const char* ENDPOINT_LIST_JOIN_REQUESTS = "/guild/management/listJoinRequests";
    static constexpr const char* ENDPOINT_ACCEPT_JOIN_REQUEST = "/guild/management/acceptJoinRequest";
    static constexpr const char* ENDPOINT_REJECT_JOIN_REQUEST = "/guild/management/rejectJoinRequest";
    static constexpr const char* ENDPOINT_UPDATE_JOIN_TYPE = "/guild/management/updateJoinType";
    // Chat and gifts.
    static constexpr const char* ENDPOINT_SEND_CHAT = "/guild/chat/sendChat";
    static constexpr const char* ENDPOINT_GET_CHAT_LIST = "/guild/chat/getChatList";
    static constexpr const char* ENDPOINT_SEND_DM = "/guild/chat/sendDm";
    static constexpr const char* ENDPOINT_GET_DM_LIST = "/guild/chat/getDmList";
    static constexpr const char* ENDPOINT_SEND_GIFT = "/guild/chat/sendGift";
    static constexpr const char* ENDPOINT_CLAIM_GIFT = "/guild/chat/claimGift";
    static constexpr const char* ENDPOINT_CLAIM_GIFT_MULTI = "/guild/chat/claimGiftMulti";
    static constexpr const char* ENDPOINT_GET_GIFT_INFO = "/guild/chat/getGiftInfo";
    // Activities.
    static constexpr const char* ENDPOINT_GET_TODAY_BUFF = "/guild/buff/getTodayBuff";
    static constexpr const char* ENDPOINT_REROLL_BUFF = "/guild/buff/rerollBuff";
    static constexpr const char* ENDPOINT_DISCOUNT_TODAY = "/guild/discount/today";
    static constexpr const char* ENDPOINT_DISCOUNT_PARTICIPATE = "/guild/discount/participate";
    static constexpr const char* ENDPOINT_DISCOUNT_PURCHASE = "/guild/discount/purchase";
    static constexpr const char* ENDPOINT_DONATE = "/guild/donation/donate";
    static constexpr const char* ENDPOINT_GET_DAILY_DONATION = "/guild/donation/getDailyDonation";
    static constexpr const char* ENDPOINT_QUEST_STATUS = "/guild/quest/status";
    static constexpr const char* ENDPOINT_QUEST_CLAIM_MISSION = "/guild/quest/claimMission";
    static constexpr const char* ENDPOINT_QUEST_CLAIM_PROGRESS = "/guild/quest/claimProgress";
    static constexpr const char* ENDPOINT_QUEST_INCREMENT_PROGRESS = "/guild/quest/incrementProgress";
    static constexpr const char* ENDPOINT_GET_SHOP_CATALOG = "/guild/shop/getCatalog";
    static constexpr const char* ENDPOINT_BUY_SHOP_ITEM = "/guild/shop/buyShopItem";
    static constexpr const char* ENDPOINT_RENTAL_LIST_CANDIDATES = "/guild/rental/listCandidates";
    static constexpr const char* ENDPOINT_RENTAL_CONFIRM = "/guild/rental/confirm";
    static constexpr const char* ENDPOINT_RENTAL_SET_MY_MINION_INFO = "/guild/rental/setMyMinionInfo";
    // Raid.
    static constexpr const char* ENDPOINT_RAID_ENTER = "/guild/raid/enter";
    static constexpr const char* ENDPOINT_RAID_CLEAR = "/guild/raid/clear";
    static constexpr const char* ENDPOINT_RAID_BUFF_STRENGTHEN = "/guild/raid/buff/strengthen";
    static constexpr const char* ENDPOINT_RAID_RANKING = "/guild/raid/ranking";
    static constexpr const char* ENDPOINT_RAID_QUEST_STATUS = "/guild/raid/quest/status";
    static constexpr const char* ENDPOINT_RAID_QUEST_CLAIM = "/guild/raid/quest/claim";
    static constexpr const char* ENDPOINT_RAID_QUEST_CLAIM_MULTI = "/guild/raid/quest/claim-all";
    // The raid endpoints are open on the client side; the guard does not read this.
    static constexpr bool RAID_SERVER_READY = true;

    // Membership.
    engine::Task<ServerReply<GuildCreateResponse>> CreateGuildAsync(std::string name, std::string notice,
                                                                    int32_t iconIdx, EGuildJoinType joinType,
                                                                    int32_t level, int32_t profileBorder,
                                                                    int32_t profileIcon, int64_t combatPower,
                                                                    std::string requestId = {});
    engine::Task<ServerReply<GuildJoinResponse>> JoinGuildAsync(int32_t guildIdx, std::string message,
                                                                int32_t level, int32_t profileBorder,
                                                                int32_t profileIcon, int64_t combatPower,
                                                                std::string requestId = {});
    engine::Task<ServerReply<GuildCancelJoinRequestResponse>> CancelJoinRequestAsync(int32_t guildIdx);
    engine::Task<ServerReply<GuildMyJoinRequestListResponse>> ListMyJoinRequestsAsync();
    engine::Task<ServerReply<GuildLeaveResponse>> LeaveGuildAsync(std::string requestId = {});
    engine::Task<ServerReply<GuildGetMyResponse>> GetMyGuildAsync();
    engine::Task<ServerReply<GuildHistoryResponse>> GetHistoryAsync(
        std::optional<int32_t> limit = std::nullopt);
    engine::Task<ServerReply<GuildListServerResponse>> ListServerGuildsAsync();
    engine::Task<ServerReply<GuildSearchResponse>> SearchGuildAsync(std::string keyword);
    engine::Task<ServerReply<GuildGetByUidResponse>> GetGuildByUidAsync(int32_t guildIdx);
    engine::Task<ServerReply<GuildQuickJoinResponse>> QuickJoinAsync(std::vector<int32_t> candidateGuildIdxes,
                                                                     int32_t level, int32_t profileBorder,
                                                                     int32_t profileIcon, int64_t combatPower,
                                                                     std::string requestId = {});
    engine::Task<ServerReply<GuildGroupRankingResponse>> GetGroupRankingAsync();
    engine::Task<ServerReply<GuildCombatPowerResponse>> GetMyCombatPowerAsync();
    engine::Task<ServerReply<GuildCombatPowerResponse>> SetMyCombatPowerAsync(int64_t combatPower);
    engine::Task<ServerReply<GuildMainRedDotResponse>> GetMainRedDotAsync();
    // Management.
    engine::Task<ServerReply<GuildUpdateNoticeResponse>> UpdateNoticeAsync(std::string notice);
    engine::Task<ServerReply<GuildUpdateIntroResponse>> UpdateIntroAsync(std::string intro);
    engine::Task<ServerReply<GuildUpdateIconResponse>> UpdateGuildIconAsync(int32_t iconIdx);
    engine::Task<ServerReply<GuildUpdateNameResponse>> UpdateGuildNameAsync(std::string newName);
    engine::Task<ServerReply<GuildKickMemberResponse>> KickMemberAsync(std::string targetGamerId);
    engine::Task<ServerReply<GuildSetMemberRankResponse>> SetMemberRankAsync(std::string targetGamerId,
                                                                             EGuildMemberRank newRank);
    engine::Task<ServerReply<GuildTransferLeaderResponse>> TransferLeaderAsync(std::string targetGamerId,
                                                                               std::string requestId = {});
    engine::Task<ServerReply<GuildJoinRequestListResponse>> ListJoinRequestsAsync(
        std::optional<int32_t> limit = std::nullopt);
    engine::Task<ServerReply<GuildAcceptJoinRequestResponse>> AcceptJoinRequestAsync(
        std::string targetGamerId);
    engine::Task<ServerReply<GuildRejectJoinRequestResponse>> RejectJoinRequestAsync(
        std::string targetGamerId);
    engine::Task<ServerReply<GuildUpdateJoinTypeResponse>> UpdateJoinTypeAsync(EGuildJoinType joinType);
    // Chat and gifts.
    engine::Task<ServerReply<GuildSendChatResponse>> SendChatAsync(std::string message, int32_t profileBorder,
                                                                   int32_t profileIcon,
                                                                   int32_t appliedPassType,
                                                                   std::string requestId = {});
    engine::Task<ServerReply<GuildChatListResponse>> GetChatListAsync(
        std::optional<int32_t> limit = std::nullopt, std::string beforeCreatedAt = {});
    engine::Task<ServerReply<GuildSendDmResponse>> SendDmAsync(std::string targetGamerId, std::string message,
                                                               int32_t profileBorder, int32_t profileIcon,
                                                               int32_t appliedPassType,
                                                               std::string requestId = {});
    engine::Task<ServerReply<GuildDmListResponse>> GetDmListAsync(
        std::optional<int32_t> limit = std::nullopt);
    engine::Task<ServerReply<GuildSendGiftResponse>> SendGiftAsync(int32_t grade, std::string requestId = {});
    engine::Task<ServerReply<GuildClaimGiftResponse>> ClaimGiftAsync(int32_t giftIdx,
                                                                     std::string requestId = {});
    engine::Task<ServerReply<GuildClaimGiftMultiResponse>> ClaimGiftMultiAsync(std::vector<int32_t> giftIdxs,
                                                                               std::string requestId = {});
    engine::Task<ServerReply<GuildGiftInfoResponse>> GetGiftInfoAsync(int32_t giftIdx);
    // Activities.
    engine::Task<ServerReply<GuildTodayBuffResponse>> GetTodayBuffAsync();
    engine::Task<ServerReply<GuildRerollBuffResponse>> RerollBuffAsync(std::string requestId = {});
    engine::Task<ServerReply<GuildDiscountTodayResponse>> GetDiscountTodayAsync(bool skipQueueWait = false);
    engine::Task<ServerReply<GuildDiscountParticipateResponse>> ParticipateDiscountAsync(
        std::string requestId = {});
    engine::Task<ServerReply<GuildDiscountPurchaseResponse>> PurchaseDiscountAsync(
        std::string requestId = {});
    engine::Task<ServerReply<GuildDonateResponse>> DonateAsync(EGuildDonateType donateType,
                                                               std::string requestId = {});
    engine::Task<ServerReply<GuildDailyDonationResponse>> GetDailyDonationAsync(bool skipQueueWait = false);
    engine::Task<ServerReply<GuildQuestStatusResponse>> GetQuestStatusAsync(bool skipQueueWait = false);
    engine::Task<ServerReply<GuildQuestClaimMissionResponse>> ClaimQuestMissionAsync(
        int32_t questId, std::string requestId = {});
    engine::Task<ServerReply<GuildQuestClaimProgressResponse>> ClaimQuestProgressAsync(
        int32_t index, std::string requestId = {});
    engine::Task<ServerReply<GuildQuestIncrementResponse>> IncrementQuestProgressAsync(int32_t questCondition,
                                                                                       int32_t amount = 1);
    engine::Task<ServerReply<GuildShopCatalogResponse>> GetShopCatalogAsync(bool skipQueueWait = false);
    engine::Task<ServerReply<GuildShopBuyResponse>> BuyShopItemAsync(int32_t itemID, int32_t quantity = 1,
                                                                     std::string requestId = {});
    engine::Task<ServerReply<GuildRentalListCandidatesResponse>> ListRentalCandidatesAsync(
        std::vector<std::string> excludeGamerIds = {}, bool skipQueueWait = false);
    engine::Task<ServerReply<GuildRentalConfirmResponse>> ConfirmRentalAsync(std::string lenderGamerId,
                                                                             std::string requestId = {});
    engine::Task<ServerReply<GuildRentalSetMinionInfoResponse>> SetMyMinionInfoAsync(
        bool hasMinion, int64_t minionCombatPower, std::vector<GuildRentalMinionLoadoutEntry> minions);
    // Raid.
    engine::Task<ServerReply<GuildRaidEnterResponse>> EnterRaidAsync(bool skipQueueWait = false);
    engine::Task<ServerReply<GuildRaidClearResponse>> ClearRaidAsync(
        std::optional<GuildRaidClearRequest> request = std::nullopt, std::string requestId = {});
    engine::Task<ServerReply<GuildRaidStrengthenDoc>> StrengthenRaidBuffAsync(std::string requestId = {});
    engine::Task<ServerReply<GuildRaidRankingResponse>> GetRaidRankingAsync();
    engine::Task<ServerReply<GuildRaidQuestStatusResponse>> GetRaidQuestStatusAsync(
        bool skipQueueWait = false);
    engine::Task<ServerReply<GuildRaidQuestClaimResponse>> ClaimRaidQuestAsync(
        std::optional<std::string> track, int32_t questId, std::string requestId = {});
    engine::Task<ServerReply<GuildRaidQuestClaimMultiResponse>> ClaimRaidQuestsAsync(
        std::optional<std::string> track, std::vector<int32_t> questIds, std::string requestId = {});

    // The raid operations' readiness check: true when ready; otherwise `blocked` is the
    // not-initialised envelope.
    template <typename T>
    bool TryGuardRaid(ServerReply<T>& blocked) const {
        blocked = NotReady<T>();
        return !blocked.has_value();
    }
};

}  // namespace cb
