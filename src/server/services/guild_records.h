// The records of the guild endpoints: the documents nested in the replies (a guild and its members,
// chat lines, gift boxes, join requests, rankings, the raid, the discount, quests, rental and the
// shop) and one reply record per endpoint. Documents carry enumerations as their names and
// currencies as the server's codes; the guild's models (modes/guild/guild_models.h) read them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/records/json.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EGuildJoinType, int32_t, FREE = 0, APPROVAL = 1)
CB_ENUM(EGuildMemberRank, int32_t, LEADER = 0, SUB_LEADER = 1, MEMBER = 2)
CB_ENUM(EGuildDonateType, int32_t, FREE = 0, AD = 1, GEM = 2)
CB_ENUM(EGuildChatMessageType, int32_t, MEMBER = 0, LEADER_DM = 1, SYSTEM = 2, GIFT = 3)
CB_ENUM(EGuildGiftStatus, int32_t, OPEN = 0, DEPLETED = 1, EXPIRED = 2)

// ---- documents ----

struct GuildMemberDoc {
    std::string gamerId;
    std::string nick_name;
    int32_t level = 0;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    std::string rank;
    std::string last_active_at;
    int64_t total_contribution = 0;
    int64_t combat_power = 0;
    FIELDS(gamerId, nick_name, level, profile_border, profile_icon, rank, last_active_at, total_contribution,
           combat_power)
};

struct GuildDoc {
    std::string _id;
    int32_t guild_idx = 0;
    std::string guild_name;
    std::string guild_notice;
    std::string guild_intro;
    int32_t guild_icon = 0;
    std::string join_type;
    std::string leader_gamer_id;
    int32_t guild_level = 0;
    int64_t guild_total_contribution = 0;
    int64_t guild_currency = 0;
    int32_t max_member_count = 0;
    std::string countryCode;
    bool disbanded = false;
    int64_t daily_combat_power_total = 0;
    std::string createdAt;
    std::vector<GuildMemberDoc> members;
    bool has_pending_join_request = false;
    FIELDS(_id, guild_idx, guild_name, guild_notice, guild_intro, guild_icon, join_type, leader_gamer_id,
           guild_level, guild_total_contribution, guild_currency, max_member_count, countryCode, disbanded,
           daily_combat_power_total, createdAt, members, has_pending_join_request)
};

struct GuildBuffDoc {
    std::string gamerId;
    int32_t guild_idx = 0;
    std::string daily_key;
    int32_t reroll_count = 0;
    std::string updated_at;
    engine::Json buffs;  // kept raw: the buff conversion reads its objects
    FIELDS(gamerId, guild_idx, daily_key, reroll_count, updated_at, buffs)
};

struct GuildChatMessageDoc {
    std::string _id;
    int32_t guild_idx = 0;
    std::string type;
    std::string sender_gamer_id;
    std::string sender_nick_name;
    std::string target_gamer_id;
    std::string target_nick_name;
    std::string message;
    std::optional<int32_t> gift_idx;
    std::string sent_at;
    int32_t applied_pass_type = 0;
    int32_t currency_type = 0;
    std::string expires_at;
    bool claimed = false;
    FIELDS(_id, guild_idx, type, sender_gamer_id, sender_nick_name, target_gamer_id, target_nick_name,
           message, gift_idx, sent_at, applied_pass_type, currency_type, expires_at, claimed)
};

struct GuildGiftClaimDoc {
    std::string gamerId;
    std::string nick_name;
    int32_t amount = 0;
    FIELDS(gamerId, nick_name, amount)
};

struct GuildGiftDoc {
    int32_t gift_idx = 0;
    int32_t guild_idx = 0;
    int32_t grade = 0;
    int32_t currency_type = 0;
    int32_t reward_type = 0;
    int32_t total_amount = 0;
    int32_t remaining_amount = 0;
    int32_t max_recipients = 0;
    int32_t claimed_count = 0;
    std::vector<GuildGiftClaimDoc> claims;
    std::string sender_gamer_id;
    std::string sender_nick_name;
    std::string status;
    std::string expires_at;
    std::string sent_at;
    std::string createdAt;
    FIELDS(gift_idx, guild_idx, grade, currency_type, reward_type, total_amount, remaining_amount,
           max_recipients, claimed_count, claims, sender_gamer_id, sender_nick_name, status, expires_at,
           sent_at, createdAt)
};

struct GuildClaimGiftMultiResult {
    int32_t gift_idx = 0;
    bool success = false;
    std::optional<GuildGiftDoc> gift;
    int32_t claimedAmount = 0;
    int32_t rewardType = 0;
    std::string currencyKey;
    FIELDS(gift_idx, success, gift, claimedAmount, rewardType, currencyKey)
};

struct GuildJoinRequestDoc {
    int32_t guild_idx = 0;
    std::string gamerId;
    std::string nick_name;
    int32_t level = 0;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    std::string message;
    int64_t combat_power = 0;
    FIELDS(guild_idx, gamerId, nick_name, level, profile_border, profile_icon, message, combat_power)
};

struct GuildRankingItemDoc {
    int32_t guild_idx = 0;
    std::string guild_name;
    int32_t guild_icon = 0;
    int32_t guild_level = 0;
    int32_t member_count = 0;
    int32_t max_member_count = 0;
    int64_t daily_combat_power_total = 0;
    FIELDS(guild_idx, guild_name, guild_icon, guild_level, member_count, max_member_count,
           daily_combat_power_total)
};

struct GuildDiscountProductDoc {
    int32_t index = 0;
    int64_t targetGemPrice = 0;
    FIELDS(index, targetGemPrice)
};

struct GuildDiscountParticipantDoc {
    std::string gamerId;
    std::string nick_name;
    int32_t discount_added = 0;
    FIELDS(gamerId, nick_name, discount_added)
};

struct GuildQuestStatusItem {
    int32_t questID = 0;
    int32_t progress = 0;
    bool completed = false;
    bool claimed = false;
    FIELDS(questID, progress, completed, claimed)
};

struct GuildQuestProgressStage {
    int32_t index = 0;
    bool claimed = false;
    bool claimable = false;
    FIELDS(index, claimed, claimable)
};

struct GuildQuestIncrementUpdatedItem {
    int32_t questID = 0;
    int32_t progress = 0;
    bool completed = false;
    FIELDS(questID, progress, completed)
};

struct GuildRaidStrengthenDoc {
    int32_t stack = 0;
    int32_t max_stack = 0;
    std::string effect_expire;
    std::string my_cooldown_expire;
    FIELDS(stack, max_stack, effect_expire, my_cooldown_expire)
};

// One member of a raid ranking; its icon comes before its frame.
struct GuildRaidMemberRankDoc {
    int32_t rank = 0;
    std::string gamer_id;
    std::string nick_name;
    int32_t profile_icon = 0;
    int32_t profile_border = 0;
    int64_t damage = 0;
    int32_t equip_body = 0;
    int32_t equip_weapon = 0;
    FIELDS(rank, gamer_id, nick_name, profile_icon, profile_border, damage, equip_body, equip_weapon)
};

struct GuildRaidStatusDoc {
    int32_t season_id = 0;
    int32_t stage_id = 0;
    int32_t today_attempt_count = 0;
    int64_t my_daily_damage = 0;
    int64_t guild_daily_damage = 0;
    std::vector<std::optional<GuildRaidMemberRankDoc>> top3;
    std::optional<GuildRaidStrengthenDoc> strengthen;
    FIELDS(season_id, stage_id, today_attempt_count, my_daily_damage, guild_daily_damage, top3, strengthen)
};

struct GuildRaidClanRankingDoc {
    std::vector<GuildRaidMemberRankDoc> members;
    FIELDS(members)
};

struct GuildRaidGuildRankDoc {
    int32_t rank = 0;
    int32_t guild_idx = 0;
    std::string guild_name;
    int32_t guild_icon_index = 0;
    int64_t total_damage = 0;
    FIELDS(rank, guild_idx, guild_name, guild_icon_index, total_damage)
};

struct GuildRaidServerRankingDoc {
    std::vector<GuildRaidGuildRankDoc> guilds;
    int32_t my_guild_rank = 0;
    int64_t my_guild_total_damage = 0;
    FIELDS(guilds, my_guild_rank, my_guild_total_damage)
};

// The result of one raid battle, written key by key as the clear's body.
struct GuildRaidClearRequest {
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    int32_t equip_weapon = 0;
    int32_t equip_body = 0;
    int64_t atk = 0;
    int64_t damage = 0;
    FIELDS(profile_border, profile_icon, applied_pass_type, equip_weapon, equip_body, atk, damage)
};

// One minion of a line-up; four of its keys differ from its fields.
struct GuildRentalMinionLoadoutEntry {
    int32_t minion_id = 0;
    int32_t level = 0;
    int32_t rank = 0;
    int32_t rarity = 0;
    int64_t attack = 0;
    FIELDS(minion_id, level, rank, rarity, attack)
    JSON_NAMES(level = enhance_level, rank = minion_rank, rarity = minion_rarity, attack = minion_atk)
};

struct GuildRentalCandidateDoc {
    std::string gamerId;
    std::string nick_name;
    int32_t level = 0;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    std::string rank;
    int64_t combat_power = 0;
    int64_t minion_combat_power = 0;
    bool already_rented = false;
    std::vector<GuildRentalMinionLoadoutEntry> minions_info;
    FIELDS(gamerId, nick_name, level, profile_border, profile_icon, rank, combat_power, minion_combat_power,
           already_rented, minions_info)
};

struct GuildShopCatalogItem {
    int32_t itemID = 0;
    int32_t groupId = 0;
    int32_t order = 0;
    int32_t rewardCurrencyType = 0;
    int32_t rewardAmount = 0;
    int32_t costType = 0;
    int64_t costAmount = 0;
    int32_t purchaseLimit = 0;
    int32_t shopCycleType = 0;
    int32_t reqLevel = 0;
    int32_t purchased = 0;
    int32_t groupPurchasedCount = 0;
    int32_t purchaseRemaining = 0;
    bool guildLevelLocked = false;
    FIELDS(itemID, groupId, order, rewardCurrencyType, rewardAmount, costType, costAmount, purchaseLimit,
           shopCycleType, reqLevel, purchased, groupPurchasedCount, purchaseRemaining, guildLevelLocked)
};

// ---- replies: membership ----

// The wallet after a change the server charged in gems (founding, renaming, a new flag): the
// amounts it holds now, which the game takes as they stand.
struct GuildAnsweredWalletDoc {
    int64_t gem = 0;
    int64_t gold = 0;
    FIELDS(gem, gold)
};

struct GuildCreateResponse {
    std::optional<GuildDoc> guild;
    std::optional<GuildAnsweredWalletDoc> updatedUserCurrencyData;
    FIELDS(guild, updatedUserCurrencyData)
};
struct GuildJoinResponse {
    std::optional<GuildDoc> guild;
    bool pending = false;
    FIELDS(guild, pending)
};
struct GuildCancelJoinRequestResponse {
    bool canceled = false;
    FIELDS(canceled)
};
struct GuildMyJoinRequestListResponse {
    FIELDS()
};
struct GuildLeaveResponse {
    bool disbanded = false;
    FIELDS(disbanded)
};
struct GuildGetMyResponse {
    std::optional<GuildDoc> guild;
    FIELDS(guild)
};
struct GuildHistoryResponse {
    FIELDS()
};
struct GuildListServerResponse {
    std::vector<GuildDoc> guilds;
    FIELDS(guilds)
};
struct GuildSearchResponse {
    std::optional<GuildDoc> guild;
    FIELDS(guild)
};
struct GuildGetByUidResponse {
    std::optional<GuildDoc> guild;
    FIELDS(guild)
};
struct GuildQuickJoinResponse {
    std::optional<GuildDoc> guild;
    FIELDS(guild)
};
struct GuildGroupRankingResponse {
    std::vector<GuildRankingItemDoc> ranking;
    int32_t server_group_num = 0;
    std::optional<int32_t> my_rank;
    std::optional<int32_t> my_guild_idx;
    FIELDS(ranking, server_group_num, my_rank, my_guild_idx)
};
struct GuildCombatPowerResponse {
    FIELDS()
};
// The server's summary of every guild badge, for the time before the detailed state is loaded.
struct GuildMainRedDotResponse {
    bool red_dot = false;
    bool has_guild = false;
    bool join_request = false;
    bool donation = false;
    bool discount = false;
    bool quest_mission = false;
    bool quest_progress = false;
    FIELDS(red_dot, has_guild, join_request, donation, discount, quest_mission, quest_progress)
};

// ---- replies: management ----

// The guild after a change; every management reply but the rejection carries it.
struct GuildUpdateResponse {
    std::optional<GuildDoc> guild;
    FIELDS(guild)
};
struct GuildUpdateNoticeResponse : GuildUpdateResponse {};
struct GuildUpdateIntroResponse : GuildUpdateResponse {};
struct GuildPaidUpdateResponse {
    std::optional<GuildDoc> guild;
    std::optional<GuildAnsweredWalletDoc> updatedUserCurrencyData;
    FIELDS(guild, updatedUserCurrencyData)
};
struct GuildUpdateIconResponse : GuildPaidUpdateResponse {};
struct GuildUpdateNameResponse : GuildPaidUpdateResponse {};
struct GuildKickMemberResponse : GuildUpdateResponse {};
struct GuildSetMemberRankResponse : GuildUpdateResponse {};
struct GuildTransferLeaderResponse : GuildUpdateResponse {};
struct GuildUpdateJoinTypeResponse : GuildUpdateResponse {};
struct GuildJoinRequestListResponse {
    std::vector<GuildJoinRequestDoc> requests;
    std::string join_type;
    FIELDS(requests, join_type)
};
struct GuildAcceptJoinRequestResponse {
    std::optional<GuildDoc> guild;
    std::string accepted_gamer_id;
    FIELDS(guild, accepted_gamer_id)
};
struct GuildRejectJoinRequestResponse {
    FIELDS()
};

// ---- replies: chat and gifts ----

struct GuildSendChatResponse {
    std::optional<GuildChatMessageDoc> chat;
    FIELDS(chat)
};
struct GuildChatListResponse {
    std::vector<GuildChatMessageDoc> chats;
    FIELDS(chats)
};
struct GuildSendDmResponse {
    std::optional<GuildChatMessageDoc> chat;
    FIELDS(chat)
};
struct GuildDmListResponse {
    std::vector<GuildChatMessageDoc> dms;
    FIELDS(dms)
};
struct GuildSendGiftResponse {
    std::optional<GuildGiftDoc> gift;
    std::optional<GuildChatMessageDoc> chat;
    FIELDS(gift, chat)
};
struct GuildClaimGiftResponse {
    std::optional<GuildGiftDoc> gift;
    int32_t claimedAmount = 0;
    int32_t rewardType = 0;
    std::string currencyKey;
    FIELDS(gift, claimedAmount, rewardType, currencyKey)
};
struct GuildClaimGiftMultiResponse {
    std::vector<GuildClaimGiftMultiResult> results;
    FIELDS(results)
};
struct GuildGiftInfoResponse {
    std::optional<GuildGiftDoc> gift;
    FIELDS(gift)
};

// ---- replies: activities ----

struct GuildTodayBuffResponse {
    std::optional<GuildBuffDoc> buff;
    FIELDS(buff)
};
struct GuildRerollBuffResponse {
    std::optional<GuildBuffDoc> buff;
    FIELDS(buff)
};
struct GuildDiscountTodayResponse {
    std::optional<GuildDiscountProductDoc> product;
    int32_t total_discount = 0;
    int64_t applied_price = 0;
    std::vector<GuildDiscountParticipantDoc> participants;
    bool participated_today = false;
    bool purchased_today = false;
    std::string daily_key;
    FIELDS(product, total_discount, applied_price, participants, participated_today, purchased_today,
           daily_key)
};
struct GuildDiscountParticipateResponse {
    int32_t touchRewardType = 0;
    int32_t touchRewardAmount = 0;
    std::optional<GuildDiscountTodayResponse> summary;
    FIELDS(touchRewardType, touchRewardAmount, summary)
};
struct GuildDiscountPurchaseResponse {
    int64_t applied_price = 0;
    std::vector<std::string> rewardTypes;
    std::vector<int32_t> rewardCounts;
    std::optional<GuildDiscountTodayResponse> summary;
    FIELDS(applied_price, rewardTypes, rewardCounts, summary)
};
struct GuildDonateResponse {
    std::optional<GuildDoc> guild;
    int64_t contributionGained = 0;
    int64_t currencyGained = 0;
    int32_t donationCount = 0;
    bool leveledUp = false;
    FIELDS(guild, contributionGained, currencyGained, donationCount, leveledUp)
};
struct GuildDailyDonationResponse {
    int32_t donation_count = 0;
    int32_t max_donation = 0;
    bool ad_used_today = false;
    FIELDS(donation_count, max_donation, ad_used_today)
};
struct GuildQuestStatusResponse {
    std::string daily_key;
    int32_t progress_exp = 0;
    std::vector<GuildQuestStatusItem> quests;
    std::vector<GuildQuestProgressStage> progress_stages;
    FIELDS(daily_key, progress_exp, quests, progress_stages)
};
struct GuildQuestClaimMissionResponse {
    int32_t progressExp = 0;
    bool leveledUp = false;
    std::optional<GuildDoc> guild;
    FIELDS(progressExp, leveledUp, guild)
};
struct GuildQuestClaimProgressResponse {
    int32_t progressExp = 0;
    bool leveledUp = false;
    std::optional<GuildDoc> guild;
    FIELDS(progressExp, leveledUp, guild)
};
struct GuildQuestIncrementResponse {
    // Absent from a reply that changed nothing; an empty list still counts as an answer.
    std::optional<std::vector<GuildQuestIncrementUpdatedItem>> updated;
    std::string daily_key;
    FIELDS(updated, daily_key)
};
struct GuildShopCatalogResponse {
    std::vector<GuildShopCatalogItem> catalog;
    std::optional<int32_t> guild_level;
    FIELDS(catalog, guild_level)
};
struct GuildShopBuyResponse {
    int32_t itemID = 0;
    int32_t groupPurchasedCount = 0;
    int32_t costType = 0;
    int64_t costAmount = 0;
    int32_t rewardCurrencyType = 0;
    int32_t rewardAmount = 0;
    int32_t purchaseLimit = 0;
    int32_t purchased = 0;
    int32_t purchaseRemaining = 0;
    FIELDS(itemID, groupPurchasedCount, costType, costAmount, rewardCurrencyType, rewardAmount, purchaseLimit,
           purchased, purchaseRemaining)
};
struct GuildRentalListCandidatesResponse {
    std::vector<GuildRentalCandidateDoc> candidates;
    std::string daily_key;
    int32_t rental_count = 0;
    int32_t rental_limit = 0;
    std::vector<std::string> blocked_lender_gamer_ids;
    FIELDS(candidates, daily_key, rental_count, rental_limit, blocked_lender_gamer_ids)
};
struct GuildRentalConfirmResponse {
    bool leveledUp = false;
    std::optional<GuildDoc> guild;
    std::vector<GuildRentalMinionLoadoutEntry> lender_minions;
    FIELDS(leveledUp, guild, lender_minions)
    JSON_NAMES(lender_minions = lender_minions_info)
};
struct GuildRentalSetMinionInfoResponse {
    FIELDS()
};

// ---- replies: raid ----

struct GuildRaidEnterResponse {
    std::optional<GuildRaidStatusDoc> status;
    FIELDS(status)
};
struct GuildRaidClearResponse {
    int64_t my_daily_damage = 0;
    int64_t guild_daily_damage = 0;
    FIELDS(my_daily_damage, guild_daily_damage)
};
struct GuildRaidRankingResponse {
    std::optional<GuildRaidClanRankingDoc> clan;
    std::optional<GuildRaidServerRankingDoc> server;
    FIELDS(clan, server)
};
struct GuildRaidQuestStatusResponse {
    int64_t my_daily_damage = 0;
    int64_t guild_daily_damage = 0;
    std::optional<std::vector<int32_t>> claimed_personal_ids;
    std::optional<std::vector<int32_t>> claimed_member_ids;
    FIELDS(my_daily_damage, guild_daily_damage, claimed_personal_ids, claimed_member_ids)
};
struct GuildRaidQuestClaimResponse {
    int32_t quest_id = 0;
    bool is_claimed = false;
    FIELDS(quest_id, is_claimed)
};
struct GuildRaidQuestClaimMultiResponse {
    std::vector<GuildRaidQuestClaimResponse> claimed;
    FIELDS(claimed)
};

}  // namespace cb
