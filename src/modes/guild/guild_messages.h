// What the guild client announces on the event bus, one record per event: a new record for every
// dispatch, valid only during the call.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "modes/guild/guild_models.h"

namespace cb {

// Declaring the enum with its underlying type makes it usable as a field without including the
// header that lists its values.
enum class EDailyQuestCondition : int32_t;

// Holds its own copy of the guild, so later cache changes do not alter it. The field shares its
// type's name, hence the cb:: in front.
struct GuildJoinedMessage {
    cb::Guild Guild;
};
struct GuildLeftMessage {
    // 0 when no guild was cached at the time of leaving.
    int32_t GuildIdx = 0;
    bool Disbanded = false;
    bool Kicked = false;  // the server said the player is in no guild
};
struct GuildUpdatedMessage {
    cb::Guild Guild;
};
struct GuildMemberJoinedMessage {
    std::string GamerId;
};
struct GuildMemberLeftMessage {
    std::string GamerId;
    // True when KickMemberAsync removed the member.
    bool WasKicked = false;
};
struct GuildLeaderChangedMessage {
    // Empty when no guild was cached before the transfer.
    std::string OldGamerId;
    std::string NewGamerId;
};
struct GuildLevelUpMessage {
    int32_t OldLevel = 0;
    int32_t NewLevel = 0;
};
struct GuildCurrencyChangedMessage {
    int64_t Currency = 0;
    int64_t Contribution = 0;
};
struct GuildJoinRequestSentMessage {
    int32_t GuildIdx = 0;
};
struct GuildJoinRequestCanceledMessage {
    int32_t GuildIdx = 0;
};
struct GuildJoinTypeChangedMessage {
    // The type requested from the server, sent once it has accepted the change.
    EGuildJoinType JoinType = EGuildJoinType::FREE;
};
struct GuildChatReceivedMessage {
    GuildChatMessage Chat;
};
struct GuildDmReceivedMessage {
    GuildChatMessage Dm;
};
struct GuildBuffChangedMessage {
    GuildBuff Buff;
};
struct GuildDailyDonationChangedMessage {
    int32_t DonationCount = 0;
    int32_t MaxDonation = 0;
};
// Records without fields only signal that something changed; listeners fetch the state themselves.
struct GuildPersonnelOfficeClosedMessage {};
struct GuildPendingJoinRequestCountChangedMessage {
    int32_t Count = 0;
};
struct GuildDiscountTodayChangedMessage {};
struct GuildMainRedDotChangedMessage {};
struct GuildGiftSeasonExpiredMessage {
    int32_t ExpiredSeasonIndex = 0;
};
struct GuildGiftClaimStateChangedMessage {
    std::vector<int32_t> GiftIdxs;
};
struct GuildRaidStatusUpdatedMessage {};
struct ClanQuestProgressChangedMessage {
    // Starts at zero, since the enum's value names are not known here.
    EDailyQuestCondition Condition{};
};
struct ClanQuestClaimedMessage {
    int32_t QuestId = 0;
};
struct ClanQuestExpChangedMessage {
    int32_t TotalExp = 0;
};
struct ClanQuestProgressTierClaimedMessage {
    int32_t TierIndex = 0;
};
struct ClanQuestStatusRefreshedMessage {};

}  // namespace cb
