// What the guild client announces on the event bus, one record per event; their fields come with
// the guild client.
#pragma once

namespace cb {

struct GuildJoinedMessage {};
struct GuildLeftMessage {};
struct GuildUpdatedMessage {};
struct GuildMemberJoinedMessage {};
struct GuildLeaderChangedMessage {};
struct GuildJoinTypeChangedMessage {};
struct GuildDailyDonationChangedMessage {};
struct GuildPendingJoinRequestCountChangedMessage {};
struct GuildDiscountTodayChangedMessage {};
struct GuildMainRedDotChangedMessage {};
struct GuildRaidStatusUpdatedMessage {};
struct ClanQuestProgressChangedMessage {};
struct ClanQuestClaimedMessage {};
struct ClanQuestExpChangedMessage {};
struct ClanQuestProgressTierClaimedMessage {};
struct ClanQuestStatusRefreshedMessage {};

}  // namespace cb
