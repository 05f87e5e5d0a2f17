// The guild as the client holds it: the models that the guild manager caches and the screens show,
// made from the wire documents (server/services/guild_records.h) by the conversions here, and the
// readers of the documents' values: enumeration names, ISO dates, currency codes, error texts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/values/date_time.h"
#include "player/currency/currency_type.h"
#include "server/server_response.h"
#include "server/services/guild_records.h"

namespace cb {

struct RankingItem;

struct GuildMember {
    std::string GamerId;
    std::string NickName;
    int32_t Level = 0;
    int32_t ProfileBorder = 0;
    int32_t ProfileIcon = 0;
    EGuildMemberRank Rank = EGuildMemberRank::LEADER;
    engine::DateTime LastActiveAt;
    int64_t TotalContribution = 0;
    std::optional<int64_t> DailyContribution;
    int64_t CombatPower = 0;
    bool IsActive = false;
};

// The player's guild as the client caches it.
struct Guild {
    std::string Id;
    int32_t GuildIdx = 0;
    std::string Name;
    std::string Intro;
    std::string Notice;
    int32_t IconIndex = 0;
    EGuildJoinType JoinType = EGuildJoinType::FREE;
    std::string LeaderGamerId;
    int32_t Level = 0;
    int64_t TotalContribution = 0;
    int64_t Currency = 0;
    int32_t MaxMemberCount = 0;
    std::string CountryCode;
    bool Disbanded = false;
    int64_t DailyCombatPowerTotal = 0;
    engine::DateTime CreatedAt;
    std::vector<GuildMember> Members;
};

struct GuildBuffEffect {
    std::string Id;
    float Value = 0;
};

struct GuildBuff {
    std::string GamerId;
    int32_t GuildIdx = 0;
    std::string DailyKey;
    int32_t RerollCount = 0;
    engine::DateTime UpdatedAt;
    std::vector<GuildBuffEffect> Effects;
};

struct GuildGiftClaim {
    std::string GamerId;
    std::string NickName;
    int32_t Amount = 0;
};

struct GuildGiftBox {
    std::string Id;
    int32_t GiftIdx = 0;
    int32_t GuildIdx = 0;
    int32_t Grade = 0;
    ECurrencyType CurrencyType = ECurrencyType::None;
    ECurrencyType CostCurrencyType = ECurrencyType::None;
    int32_t TotalAmount = 0;
    int32_t MaxClaimers = 0;
    int32_t RemainingAmount = 0;
    int32_t RemainingClaimers = 0;
    EGuildGiftStatus Status = EGuildGiftStatus::OPEN;
    engine::DateTime ExpiresAt;
    engine::DateTime SentAt;
    engine::DateTime CreatedAt;
    std::string SenderGamerId;
    std::string SenderNickName;
    std::vector<GuildGiftClaim> Claims;
    bool ClaimedByMe = false;
    int32_t MyClaimedAmount = 0;
};

struct GuildChatMessage {
    std::string Id;
    int32_t GuildIdx = 0;
    EGuildChatMessageType Type = EGuildChatMessageType::MEMBER;
    std::string SenderGamerId;
    std::string SenderNickName;
    std::string TargetGamerId;
    std::string TargetNickName;
    std::string Message;
    int32_t GiftIdx = 0;
    engine::DateTime SentAt;
    int32_t AppliedPassType = 0;
    std::optional<GuildGiftBox> GiftBox;
};

struct GuildJoinRequest {
    int32_t GuildIdx = 0;
    std::string GamerId;
    std::string NickName;
    int32_t Level = 0;
    int32_t ProfileBorder = 0;
    int32_t ProfileIcon = 0;
    std::string Message;
    int64_t CombatPower = 0;
};

// A guild as a row of a list or a ranking.
struct GuildListEntry {
    int32_t GuildIdx = 0;
    std::string Name;
    int32_t IconIndex = 0;
    int32_t Level = 0;
    std::string LeaderGamerId;
    std::string LeaderNick;
    int32_t MemberCount = 0;
    int32_t MaxMemberCount = 0;
    int64_t CombatPowerTotal = 0;
    EGuildJoinType JoinType = EGuildJoinType::FREE;
    int32_t Rank = 0;
    bool HasPendingJoinRequest = false;
};

CB_ENUM(EGuildHistoryType, int32_t, JOIN = 0, LEAVE = 1, KICK = 2, LEADER_TRANSFER = 3,
        JOIN_REQUEST_REJECTED = 4, JOIN_TYPE_CHANGE = 5, INTRO_CHANGE = 6, NOTICE_CHANGE = 7, ICON_CHANGE = 8,
        NAME_CHANGE = 9, RANK_CHANGE = 10, GUILD_LEVEL_UP = 11, DISBAND = 12)

// One event of a guild's history; the history reply carries none of them yet.
struct GuildHistoryEntry {
    engine::DateTime OccurredAt;
    EGuildHistoryType Type = EGuildHistoryType::JOIN;
    std::string ActorNick;
    std::string TargetNick;
};

struct GuildRaidStrengthen {
    int32_t Stack = 0;
    int32_t MaxStack = 0;
    engine::DateTime EffectExpireUtc;
    engine::DateTime MyCooldownExpireUtc;
};

struct GuildRaidMemberRank {
    int32_t Rank = 0;
    std::string GamerId;
    std::string NickName;
    int32_t ProfileIcon = 0;
    int32_t ProfileBorder = 0;
    int64_t Damage = 0;
    int32_t EquipBody = 0;
    int32_t EquipWeapon = 0;

    // The member in the shared ranking row; the damage is not carried.
    RankingItem ToRankingItem() const;
};

struct GuildRaidGuildRank {
    int32_t Rank = 0;
    int32_t GuildIdx = 0;
    std::string GuildName;
    int32_t GuildIconIndex = 0;
    int64_t TotalDamage = 0;
};

struct GuildRaidStatus {
    int32_t SeasonId = 0;
    int32_t StageId = 0;
    int32_t BossId = 0;  // filled by the guild manager from the raid stage
    std::string BossName;
    int64_t MyDailyDamage = 0;
    int64_t GuildDailyDamage = 0;
    std::vector<GuildRaidMemberRank> Top3;
    std::optional<GuildRaidStrengthen> Strengthen;
    int32_t TodayAttemptCount = 0;
};

// The readers of the documents' values.
class GuildEnumParser {
public:
    static EGuildJoinType ParseJoinType(std::string_view raw);
    static EGuildMemberRank ParseMemberRank(std::string_view raw);
    static EGuildChatMessageType ParseChatType(std::string_view raw);
    static EGuildGiftStatus ParseGiftStatus(std::string_view raw);
    // A gift or chat currency code: 1 is gems there, 820-822 the gift boxes, 1128/1129 the guild's
    // currency and contribution.
    static ECurrencyType ResolveCurrencyType(int32_t rawCode);
    // The minimum date for a missing or unreadable text; a zone or an offset is turned into UTC.
    static engine::DateTime ParseUtc(std::string_view iso);
    // Active within the last 15 days of the device clock (or in the future).
    static bool IsActiveSince(engine::DateTime lastActiveAt);
};

// The shop's currency codes: 1128 is the guild currency, any other value of the wallet stands.
class GuildShopCurrencyMapper {
public:
    static ECurrencyType Resolve(int32_t code);
};

// The text key of a failed guild reply: its key, else its message, else "UNKNOWN_ERROR".
class GuildErrorMessage {
public:
    template <class T>
    static std::string Resolve(const ServerReply<T>& reply) {
        if (reply && !reply->localizeKey.empty()) return reply->localizeKey;
        if (reply && !reply->message.empty()) return reply->message;
        return "UNKNOWN_ERROR";
    }
    static std::string Resolve(std::nullopt_t) { return "UNKNOWN_ERROR"; }
    static std::string ResolveByCode(std::string_view code) {
        return code.empty() ? "UNKNOWN_ERROR" : std::string(code);
    }
};

// Guild texts are limited in UTF-8 bytes, not characters.
class TextByteValidator {
public:
    static bool IsWithinBytes(std::string_view text, int32_t maxBytes);
};

// The conversions of the documents into models; each builds new objects.
namespace GuildConvert {
Guild ToModel(const GuildDoc& doc);
GuildMember ToModel(const GuildMemberDoc& doc);
GuildListEntry ToListEntry(const GuildDoc& doc);
std::string ResolveLeaderNick(const GuildDoc& doc);
GuildListEntry ToListEntry(const GuildRankingItemDoc& doc, int32_t rank);
GuildBuff ToModel(const GuildBuffDoc& doc);
// A gift line gets a preliminary box from the gift table row of its cost currency.
GuildChatMessage ToModel(const GuildChatMessageDoc& doc);
GuildGiftBox ToModel(const GuildGiftDoc& doc, std::string_view myGamerId = {});
GuildGiftClaim ToModel(const GuildGiftClaimDoc& doc);
GuildJoinRequest ToModel(const GuildJoinRequestDoc& doc);
GuildRaidStatus ToModel(const GuildRaidStatusDoc& doc);
GuildRaidStrengthen ToModel(const GuildRaidStrengthenDoc& doc);
GuildRaidMemberRank ToModel(const GuildRaidMemberRankDoc& doc);
GuildRaidGuildRank ToModel(const GuildRaidGuildRankDoc& doc);
}  // namespace GuildConvert

}  // namespace cb
