#include "server/services/guild_server_service.h"

#include "engine/values/enum_names.h"
#include "server/request_api.h"

namespace cb {
namespace {

using engine::EnumName;

RequestOptions Skip(bool skipQueueWait) { return RequestOptions{.skipQueueWait = skipQueueWait}; }

engine::Json IntArray(const std::vector<int32_t>& values) {
    engine::Json array = engine::Json::MakeArray();
    for (int32_t value : values) array.Push(value);
    return array;
}

// A raid quest track goes out as written; a missing one as JSON null, unlike every other text.
engine::Json TrackOf(const std::optional<std::string>& track) {
    return track ? engine::Json(*track) : engine::Json();
}

// A line-up under the keys the server reads it back with.
engine::Json MinionArray(const std::vector<GuildRentalMinionLoadoutEntry>& minions) {
    engine::Json array = engine::Json::MakeArray();
    for (const GuildRentalMinionLoadoutEntry& minion : minions) {
        engine::Json entry = engine::Json::MakeObject();
        entry["minion_id"] = minion.minion_id;
        entry["enhance_level"] = minion.level;
        entry["minion_rank"] = minion.rank;
        entry["minion_rarity"] = minion.rarity;
        entry["minion_atk"] = minion.attack;
        array.Push(std::move(entry));
    }
    return array;
}

engine::Json ClearBody(const GuildRaidClearRequest& request) {
    engine::Json body = engine::Json::MakeObject();
    body["profile_border"] = request.profile_border;
    body["profile_icon"] = request.profile_icon;
    body["applied_pass_type"] = request.applied_pass_type;
    body["equip_weapon"] = request.equip_weapon;
    body["equip_body"] = request.equip_body;
    body["atk"] = request.atk;
    body["damage"] = request.damage;
    return body;
}

}  // namespace

engine::Task<ServerReply<GuildCreateResponse>> GuildServerService::CreateGuildAsync(
    std::string name, std::string notice, int32_t iconIdx, EGuildJoinType joinType, int32_t level,
    int32_t profileBorder, int32_t profileIcon, int64_t combatPower, std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["guild_name"] = name;
    body["guild_notice"] = notice;
    body["guild_icon"] = iconIdx;
    body["join_type"] = EnumName(joinType);
    body["level"] = level;
    body["profile_border"] = profileBorder;
    body["profile_icon"] = profileIcon;
    body["combat_power"] = combatPower;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildCreateResponse>(ENDPOINT_CREATE_GUILD, std::move(body));
}

engine::Task<ServerReply<GuildJoinResponse>> GuildServerService::JoinGuildAsync(
    int32_t guildIdx, std::string message, int32_t level, int32_t profileBorder, int32_t profileIcon,
    int64_t combatPower, std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["guild_idx"] = guildIdx;
    body["message"] = message;
    body["level"] = level;
    body["profile_border"] = profileBorder;
    body["profile_icon"] = profileIcon;
    body["combat_power"] = combatPower;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildJoinResponse>(ENDPOINT_JOIN_GUILD, std::move(body));
}

engine::Task<ServerReply<GuildCancelJoinRequestResponse>> GuildServerService::CancelJoinRequestAsync(
    int32_t guildIdx) {
    engine::Json body = engine::Json::MakeObject();
    body["guild_idx"] = guildIdx;
    co_return co_await SendAsync<GuildCancelJoinRequestResponse>(ENDPOINT_CANCEL_JOIN_REQUEST,
                                                                 std::move(body));
}

engine::Task<ServerReply<GuildMyJoinRequestListResponse>> GuildServerService::ListMyJoinRequestsAsync() {
    co_return co_await SendAsync<GuildMyJoinRequestListResponse>(ENDPOINT_LIST_MY_JOIN_REQUESTS,
                                                                 engine::Json::MakeObject(), {});
}

engine::Task<ServerReply<GuildLeaveResponse>> GuildServerService::LeaveGuildAsync(std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildLeaveResponse>(ENDPOINT_LEAVE_GUILD, std::move(body), {});
}

engine::Task<ServerReply<GuildGetMyResponse>> GuildServerService::GetMyGuildAsync() {
    co_return co_await SendAsync<GuildGetMyResponse>(ENDPOINT_GET_MY_GUILD, engine::Json::MakeObject(), {});
}

engine::Task<ServerReply<GuildHistoryResponse>> GuildServerService::GetHistoryAsync(
    std::optional<int32_t> limit) {
    engine::Json body = engine::Json::MakeObject();
    if (limit) body["limit"] = *limit;
    co_return co_await SendAsync<GuildHistoryResponse>(ENDPOINT_GET_HISTORY, std::move(body));
}

engine::Task<ServerReply<GuildListServerResponse>> GuildServerService::ListServerGuildsAsync() {
    co_return co_await SendAsync<GuildListServerResponse>(ENDPOINT_LIST_SERVER_GUILDS,
                                                          engine::Json::MakeObject(), {});
}

engine::Task<ServerReply<GuildSearchResponse>> GuildServerService::SearchGuildAsync(std::string keyword) {
    engine::Json body = engine::Json::MakeObject();
    body["keyword"] = keyword;
    co_return co_await SendAsync<GuildSearchResponse>(ENDPOINT_SEARCH_GUILD, std::move(body));
}

engine::Task<ServerReply<GuildGetByUidResponse>> GuildServerService::GetGuildByUidAsync(int32_t guildIdx) {
    engine::Json body = engine::Json::MakeObject();
    body["guild_idx"] = guildIdx;
    co_return co_await SendAsync<GuildGetByUidResponse>(ENDPOINT_GET_GUILD_BY_UID, std::move(body));
}

engine::Task<ServerReply<GuildQuickJoinResponse>> GuildServerService::QuickJoinAsync(
    std::vector<int32_t> candidateGuildIdxes, int32_t level, int32_t profileBorder, int32_t profileIcon,
    int64_t combatPower, std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["level"] = level;
    body["profile_border"] = profileBorder;
    body["profile_icon"] = profileIcon;
    body["combat_power"] = combatPower;
    if (!candidateGuildIdxes.empty()) body["candidate_guild_idxes"] = IntArray(candidateGuildIdxes);
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildQuickJoinResponse>(ENDPOINT_QUICK_JOIN, std::move(body));
}

engine::Task<ServerReply<GuildGroupRankingResponse>> GuildServerService::GetGroupRankingAsync() {
    co_return co_await SendAsync<GuildGroupRankingResponse>(ENDPOINT_GET_GROUP_RANKING,
                                                            engine::Json::MakeObject(), {});
}

engine::Task<ServerReply<GuildCombatPowerResponse>> GuildServerService::GetMyCombatPowerAsync() {
    co_return co_await SendAsync<GuildCombatPowerResponse>(ENDPOINT_GET_MY_COMBAT_POWER,
                                                           engine::Json::MakeObject(), {});
}

engine::Task<ServerReply<GuildCombatPowerResponse>> GuildServerService::SetMyCombatPowerAsync(
    int64_t combatPower) {
    engine::Json body = engine::Json::MakeObject();
    body["combat_power"] = combatPower;
    co_return co_await SendAsync<GuildCombatPowerResponse>(ENDPOINT_SET_MY_COMBAT_POWER, std::move(body));
}

engine::Task<ServerReply<GuildMainRedDotResponse>> GuildServerService::GetMainRedDotAsync() {
    co_return co_await SendAsync<GuildMainRedDotResponse>(ENDPOINT_GET_MAIN_RED_DOT,
                                                          engine::Json::MakeObject(), {});
}

engine::Task<ServerReply<GuildUpdateNoticeResponse>> GuildServerService::UpdateNoticeAsync(
    std::string notice) {
    engine::Json body = engine::Json::MakeObject();
    body["notice"] = notice;
    co_return co_await SendAsync<GuildUpdateNoticeResponse>(ENDPOINT_UPDATE_NOTICE, std::move(body));
}

engine::Task<ServerReply<GuildUpdateIntroResponse>> GuildServerService::UpdateIntroAsync(std::string intro) {
    engine::Json body = engine::Json::MakeObject();
    body["intro"] = intro;
    co_return co_await SendAsync<GuildUpdateIntroResponse>(ENDPOINT_UPDATE_INTRO, std::move(body));
}

engine::Task<ServerReply<GuildUpdateIconResponse>> GuildServerService::UpdateGuildIconAsync(int32_t iconIdx) {
    engine::Json body = engine::Json::MakeObject();
    body["guild_icon"] = iconIdx;
    co_return co_await SendAsync<GuildUpdateIconResponse>(ENDPOINT_UPDATE_GUILD_ICON, std::move(body));
}

engine::Task<ServerReply<GuildUpdateNameResponse>> GuildServerService::UpdateGuildNameAsync(
    std::string newName) {
    engine::Json body = engine::Json::MakeObject();
    body["new_name"] = newName;
    co_return co_await SendAsync<GuildUpdateNameResponse>(ENDPOINT_UPDATE_GUILD_NAME, std::move(body));
}

engine::Task<ServerReply<GuildKickMemberResponse>> GuildServerService::KickMemberAsync(
    std::string targetGamerId) {
    engine::Json body = engine::Json::MakeObject();
    body["target_gamer_id"] = targetGamerId;
    co_return co_await SendAsync<GuildKickMemberResponse>(ENDPOINT_KICK_MEMBER, std::move(body));
}

engine::Task<ServerReply<GuildSetMemberRankResponse>> GuildServerService::SetMemberRankAsync(
    std::string targetGamerId, EGuildMemberRank newRank) {
    engine::Json body = engine::Json::MakeObject();
    body["target_gamer_id"] = targetGamerId;
    body["new_rank"] = EnumName(newRank);
    co_return co_await SendAsync<GuildSetMemberRankResponse>(ENDPOINT_SET_MEMBER_RANK, std::move(body));
}

engine::Task<ServerReply<GuildTransferLeaderResponse>> GuildServerService::TransferLeaderAsync(
    std::string targetGamerId, std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["target_gamer_id"] = targetGamerId;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildTransferLeaderResponse>(ENDPOINT_TRANSFER_LEADER, std::move(body));
}

engine::Task<ServerReply<GuildJoinRequestListResponse>> GuildServerService::ListJoinRequestsAsync(
    std::optional<int32_t> limit) {
    engine::Json body = engine::Json::MakeObject();
    if (limit) body["limit"] = *limit;
    co_return co_await SendAsync<GuildJoinRequestListResponse>(ENDPOINT_LIST_JOIN_REQUESTS, std::move(body));
}

engine::Task<ServerReply<GuildAcceptJoinRequestResponse>> GuildServerService::AcceptJoinRequestAsync(
    std::string targetGamerId) {
    engine::Json body = engine::Json::MakeObject();
    body["target_gamer_id"] = targetGamerId;
    co_return co_await SendAsync<GuildAcceptJoinRequestResponse>(ENDPOINT_ACCEPT_JOIN_REQUEST,
                                                                 std::move(body));
}

engine::Task<ServerReply<GuildRejectJoinRequestResponse>> GuildServerService::RejectJoinRequestAsync(
    std::string targetGamerId) {
    engine::Json body = engine::Json::MakeObject();
    body["target_gamer_id"] = targetGamerId;
    co_return co_await SendAsync<GuildRejectJoinRequestResponse>(ENDPOINT_REJECT_JOIN_REQUEST,
                                                                 std::move(body));
}

engine::Task<ServerReply<GuildUpdateJoinTypeResponse>> GuildServerService::UpdateJoinTypeAsync(
    EGuildJoinType joinType) {
    engine::Json body = engine::Json::MakeObject();
    body["join_type"] = EnumName(joinType);
    co_return co_await SendAsync<GuildUpdateJoinTypeResponse>(ENDPOINT_UPDATE_JOIN_TYPE, std::move(body));
}

engine::Task<ServerReply<GuildSendChatResponse>> GuildServerService::SendChatAsync(std::string message,
                                                                                   int32_t profileBorder,
                                                                                   int32_t profileIcon,
                                                                                   int32_t appliedPassType,
                                                                                   std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["message"] = message;
    body["profile_border"] = profileBorder;
    body["profile_icon"] = profileIcon;
    body["applied_pass_type"] = appliedPassType;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildSendChatResponse>(ENDPOINT_SEND_CHAT, std::move(body));
}

engine::Task<ServerReply<GuildChatListResponse>> GuildServerService::GetChatListAsync(
    std::optional<int32_t> limit, std::string beforeCreatedAt) {
    engine::Json body = engine::Json::MakeObject();
    if (limit) body["limit"] = *limit;
    if (!beforeCreatedAt.empty()) body["before_created_at"] = beforeCreatedAt;
    co_return co_await SendAsync<GuildChatListResponse>(ENDPOINT_GET_CHAT_LIST, std::move(body));
}

engine::Task<ServerReply<GuildSendDmResponse>> GuildServerService::SendDmAsync(
    std::string targetGamerId, std::string message, int32_t profileBorder, int32_t profileIcon,
    int32_t appliedPassType, std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["target_gamer_id"] = targetGamerId;
    body["message"] = message;
    body["profile_border"] = profileBorder;
    body["profile_icon"] = profileIcon;
    body["applied_pass_type"] = appliedPassType;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildSendDmResponse>(ENDPOINT_SEND_DM, std::move(body));
}

engine::Task<ServerReply<GuildDmListResponse>> GuildServerService::GetDmListAsync(
    std::optional<int32_t> limit) {
    engine::Json body = engine::Json::MakeObject();
    if (limit) body["limit"] = *limit;
    co_return co_await SendAsync<GuildDmListResponse>(ENDPOINT_GET_DM_LIST, std::move(body));
}

engine::Task<ServerReply<GuildSendGiftResponse>> GuildServerService::SendGiftAsync(int32_t grade,
                                                                                   std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["grade"] = grade;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildSendGiftResponse>(ENDPOINT_SEND_GIFT, std::move(body));
}

engine::Task<ServerReply<GuildClaimGiftResponse>> GuildServerService::ClaimGiftAsync(int32_t giftIdx,
                                                                                     std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["gift_idx"] = giftIdx;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildClaimGiftResponse>(ENDPOINT_CLAIM_GIFT, std::move(body));
}

engine::Task<ServerReply<GuildClaimGiftMultiResponse>> GuildServerService::ClaimGiftMultiAsync(
    std::vector<int32_t> giftIdxs, std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["gift_idxs"] = IntArray(giftIdxs);
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildClaimGiftMultiResponse>(ENDPOINT_CLAIM_GIFT_MULTI, std::move(body));
}

engine::Task<ServerReply<GuildGiftInfoResponse>> GuildServerService::GetGiftInfoAsync(int32_t giftIdx) {
    engine::Json body = engine::Json::MakeObject();
    body["gift_idx"] = giftIdx;
    co_return co_await SendAsync<GuildGiftInfoResponse>(ENDPOINT_GET_GIFT_INFO, std::move(body));
}

engine::Task<ServerReply<GuildTodayBuffResponse>> GuildServerService::GetTodayBuffAsync() {
    co_return co_await SendAsync<GuildTodayBuffResponse>(ENDPOINT_GET_TODAY_BUFF, engine::Json::MakeObject(),
                                                         {});
}

engine::Task<ServerReply<GuildRerollBuffResponse>> GuildServerService::RerollBuffAsync(
    std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildRerollBuffResponse>(ENDPOINT_REROLL_BUFF, std::move(body), {});
}

engine::Task<ServerReply<GuildDiscountTodayResponse>> GuildServerService::GetDiscountTodayAsync(
    bool skipQueueWait) {
    co_return co_await SendAsync<GuildDiscountTodayResponse>(ENDPOINT_DISCOUNT_TODAY,
                                                             engine::Json::MakeObject(), Skip(skipQueueWait));
}

engine::Task<ServerReply<GuildDiscountParticipateResponse>> GuildServerService::ParticipateDiscountAsync(
    std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildDiscountParticipateResponse>(ENDPOINT_DISCOUNT_PARTICIPATE,
                                                                   std::move(body));
}

engine::Task<ServerReply<GuildDiscountPurchaseResponse>> GuildServerService::PurchaseDiscountAsync(
    std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildDiscountPurchaseResponse>(ENDPOINT_DISCOUNT_PURCHASE, std::move(body));
}

engine::Task<ServerReply<GuildDonateResponse>> GuildServerService::DonateAsync(EGuildDonateType donateType,
                                                                               std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["donate_type"] = EnumName(donateType);
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildDonateResponse>(ENDPOINT_DONATE, std::move(body));
}

engine::Task<ServerReply<GuildDailyDonationResponse>> GuildServerService::GetDailyDonationAsync(
    bool skipQueueWait) {
    co_return co_await SendAsync<GuildDailyDonationResponse>(ENDPOINT_GET_DAILY_DONATION,
                                                             engine::Json::MakeObject(), Skip(skipQueueWait));
}

engine::Task<ServerReply<GuildQuestStatusResponse>> GuildServerService::GetQuestStatusAsync(
    bool skipQueueWait) {
    co_return co_await SendAsync<GuildQuestStatusResponse>(ENDPOINT_QUEST_STATUS, engine::Json::MakeObject(),
                                                           Skip(skipQueueWait));
}

engine::Task<ServerReply<GuildQuestClaimMissionResponse>> GuildServerService::ClaimQuestMissionAsync(
    int32_t questId, std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["questID"] = questId;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildQuestClaimMissionResponse>(ENDPOINT_QUEST_CLAIM_MISSION,
                                                                 std::move(body));
}

engine::Task<ServerReply<GuildQuestClaimProgressResponse>> GuildServerService::ClaimQuestProgressAsync(
    int32_t index, std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["index"] = index;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildQuestClaimProgressResponse>(ENDPOINT_QUEST_CLAIM_PROGRESS,
                                                                  std::move(body));
}

engine::Task<ServerReply<GuildQuestIncrementResponse>> GuildServerService::IncrementQuestProgressAsync(
    int32_t questCondition, int32_t amount) {
    engine::Json body = engine::Json::MakeObject();
    body["questCondition"] = questCondition;
    body["amount"] = amount;
    co_return co_await SendAsync<GuildQuestIncrementResponse>(ENDPOINT_QUEST_INCREMENT_PROGRESS,
                                                              std::move(body));
}

engine::Task<ServerReply<GuildShopCatalogResponse>> GuildServerService::GetShopCatalogAsync(
    bool skipQueueWait) {
    co_return co_await SendAsync<GuildShopCatalogResponse>(ENDPOINT_GET_SHOP_CATALOG,
                                                           engine::Json::MakeObject(), Skip(skipQueueWait));
}

engine::Task<ServerReply<GuildShopBuyResponse>> GuildServerService::BuyShopItemAsync(int32_t itemID,
                                                                                     int32_t quantity,
                                                                                     std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["itemID"] = itemID;
    body["quantity"] = quantity;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildShopBuyResponse>(ENDPOINT_BUY_SHOP_ITEM, std::move(body));
}

engine::Task<ServerReply<GuildRentalListCandidatesResponse>> GuildServerService::ListRentalCandidatesAsync(
    std::vector<std::string> excludeGamerIds, bool skipQueueWait) {
    engine::Json body = engine::Json::MakeObject();
    if (!excludeGamerIds.empty()) {
        engine::Json ids = engine::Json::MakeArray();
        for (const std::string& id : excludeGamerIds) ids.Push(id);
        body["exclude_gamer_ids"] = std::move(ids);
    }
    co_return co_await SendAsync<GuildRentalListCandidatesResponse>(ENDPOINT_RENTAL_LIST_CANDIDATES,
                                                                    std::move(body), Skip(skipQueueWait));
}

engine::Task<ServerReply<GuildRentalConfirmResponse>> GuildServerService::ConfirmRentalAsync(
    std::string lenderGamerId, std::string requestId) {
    engine::Json body = engine::Json::MakeObject();
    body["lender_gamer_id"] = lenderGamerId;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildRentalConfirmResponse>(ENDPOINT_RENTAL_CONFIRM, std::move(body));
}

engine::Task<ServerReply<GuildRentalSetMinionInfoResponse>> GuildServerService::SetMyMinionInfoAsync(
    bool hasMinion, int64_t minionCombatPower, std::vector<GuildRentalMinionLoadoutEntry> minions) {
    engine::Json body = engine::Json::MakeObject();
    body["has_minion"] = hasMinion;
    body["minion_combat_power"] = minionCombatPower;
    body["minions_info"] = MinionArray(minions);
    co_return co_await SendAsync<GuildRentalSetMinionInfoResponse>(ENDPOINT_RENTAL_SET_MY_MINION_INFO,
                                                                   std::move(body));
}

engine::Task<ServerReply<GuildRaidEnterResponse>> GuildServerService::EnterRaidAsync(bool skipQueueWait) {
    if (ServerReply<GuildRaidEnterResponse> blocked; !TryGuardRaid(blocked)) co_return blocked;
    co_return co_await SendAsync<GuildRaidEnterResponse>(ENDPOINT_RAID_ENTER, engine::Json::MakeObject(),
                                                         Skip(skipQueueWait));
}

engine::Task<ServerReply<GuildRaidClearResponse>> GuildServerService::ClearRaidAsync(
    std::optional<GuildRaidClearRequest> request, std::string requestId) {
    if (ServerReply<GuildRaidClearResponse> blocked; !TryGuardRaid(blocked)) co_return blocked;
    if (!request) {
        LogError("no raid clear request");
        co_return ErrorReply<GuildRaidClearResponse>("Guild raid clear request is null");
    }
    engine::Json body = ClearBody(*request);
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildRaidClearResponse>(ENDPOINT_RAID_CLEAR, std::move(body));
}

engine::Task<ServerReply<GuildRaidStrengthenDoc>> GuildServerService::StrengthenRaidBuffAsync(
    std::string requestId) {
    if (ServerReply<GuildRaidStrengthenDoc> blocked; !TryGuardRaid(blocked)) co_return blocked;
    engine::Json body = engine::Json::MakeObject();
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildRaidStrengthenDoc>(ENDPOINT_RAID_BUFF_STRENGTHEN, std::move(body), {});
}

engine::Task<ServerReply<GuildRaidRankingResponse>> GuildServerService::GetRaidRankingAsync() {
    if (ServerReply<GuildRaidRankingResponse> blocked; !TryGuardRaid(blocked)) co_return blocked;
    co_return co_await SendAsync<GuildRaidRankingResponse>(ENDPOINT_RAID_RANKING, engine::Json::MakeObject(),
                                                           {});
}

engine::Task<ServerReply<GuildRaidQuestStatusResponse>> GuildServerService::GetRaidQuestStatusAsync(
    bool skipQueueWait) {
    if (ServerReply<GuildRaidQuestStatusResponse> blocked; !TryGuardRaid(blocked)) co_return blocked;
    co_return co_await SendAsync<GuildRaidQuestStatusResponse>(
        ENDPOINT_RAID_QUEST_STATUS, engine::Json::MakeObject(), Skip(skipQueueWait));
}

engine::Task<ServerReply<GuildRaidQuestClaimResponse>> GuildServerService::ClaimRaidQuestAsync(
    std::optional<std::string> track, int32_t questId, std::string requestId) {
    if (ServerReply<GuildRaidQuestClaimResponse> blocked; !TryGuardRaid(blocked)) co_return blocked;
    engine::Json body = engine::Json::MakeObject();
    body["track"] = TrackOf(track);
    body["quest_id"] = questId;
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildRaidQuestClaimResponse>(ENDPOINT_RAID_QUEST_CLAIM, std::move(body));
}

engine::Task<ServerReply<GuildRaidQuestClaimMultiResponse>> GuildServerService::ClaimRaidQuestsAsync(
    std::optional<std::string> track, std::vector<int32_t> questIds, std::string requestId) {
    if (ServerReply<GuildRaidQuestClaimMultiResponse> blocked; !TryGuardRaid(blocked)) co_return blocked;
    engine::Json body = engine::Json::MakeObject();
    body["track"] = TrackOf(track);
    body["quest_ids"] = IntArray(questIds);
    WithRequestId(body, requestId);
    co_return co_await SendAsync<GuildRaidQuestClaimMultiResponse>(ENDPOINT_RAID_QUEST_CLAIM_MULTI,
                                                                   std::move(body));
}

}  // namespace cb
