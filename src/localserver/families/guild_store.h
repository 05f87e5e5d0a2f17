// What the guild family's files share: the store's guild rows, the refusals of the guild paths,
// the guild tables the server reads, and the day and time keys. Every guild path takes the
// requester from the session and checks his membership and rank here before it changes anything.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "localserver/families/request_replies.h"

#include "engine/records/json.h"
#include "engine/values/date_time.h"
#include "localserver/local_endpoints.h"

namespace cb::local {

class LocalDatabase;

namespace guild {

// The refusals of the guild paths: a code, and the name that is both message and text key.
enum class Error {
    InvalidRequest = 7001,
    NotFound = 7002,
    NotJoined = 7003,
    AlreadyJoined = 7004,
    NoPermission = 7005,
    Full = 7006,
    NameInvalid = 7007,
    NameDuplicated = 7008,
    InvalidNotice = 7009,
    JoinRequestExists = 7010,
    KickLimit = 7011,
    SubLeaderLimit = 7012,
    TargetNotMember = 7013,
    NotEnoughGems = 7014,
    NotEnoughCurrency = 7015,
    ChatInvalid = 7020,
    GiftNotFound = 7030,
    GiftExpired = 7031,
    GiftDailyLimit = 7032,
    GiftAlreadyClaimed = 7034,
    GiftNoBox = 7035,
    DonationLimit = 7040,
    DonationType = 7041,
    DiscountState = 7050,
    ShopLimit = 7060,
    ShopLocked = 7061,
    RentalLimitExceeded = 7070,
    RentalAlreadyRented = 7071,
    RaidNoAttempts = 7080,
    RaidStrengthen = 7081,
    QuestState = 7090,
};
EndpointResult Refuse(Error error);
// 7009 names the text it refuses.
EndpointResult RefuseIntro();

inline constexpr int kFirstGuildIdx = 1001;
inline constexpr int kBaseMemberCount = 20;
inline constexpr int kMaxSubLeaders = 3;
inline constexpr int kRankingGroup = 1;

// The ranks as they travel.
inline constexpr std::string_view kLeader = "LEADER";
inline constexpr std::string_view kSubLeader = "SUB_LEADER";
inline constexpr std::string_view kMember = "MEMBER";

// The constants of "ClanConstData", read from the served table.
struct Constants {
    int kickLimit = 5;
    int donationLimit = 5;
    int rerollLimit = 3;
    int baseContributionPerDonate = 5;
    int giftDailyClaimLimit = 50;
    int64_t giftExpiresMs = 86400000;
    int chatMaxLength = 200;
    int dmMaxLength = 300;
    int noticeMaxBytes = 400;
    int introMaxBytes = 400;
    int nameMinLength = 2;
    int nameMaxLength = 8;
    int listPageSize = 10;
    // What founding, renaming, a new flag and a gem donation cost, taken from the stored wallet here.
    int createGemCost = 200;
    int nameChangeGemCost = 200;
    int iconChangeGemCost = 100;
    int donationGemCost = 100;
    int raidSpendGem = 50;  // a raid attempt past the free one
};
const Constants& ConstantsOf(LocalDatabase& db);

// The rows of a served guild table ("datas"), or none when the server has no such table.
std::vector<engine::Json> TableRows(LocalDatabase& db, std::string_view tableName);
// The level table's effect of a level, as the table writes it (a percentage, or a count of members).
double LevelEffect(LocalDatabase& db, int level, std::string_view effectName);

struct Membership {
    int guildIdx = 0;
    std::string rank;
    int level = 1;
};
std::optional<Membership> MembershipOf(LocalDatabase& db, std::string_view gamerId);
bool IsOfficer(const Membership& membership);

// The requester as a member: his membership, with `last_active_at` stamped; refused 7003 outside a
// guild. The bots of his guild get their turn first.
struct MemberContext {
    Membership member;
    std::optional<EndpointResult> refusal;
};
MemberContext RequireMember(EndpointContext& context);

int MemberCount(LocalDatabase& db, int guildIdx);
int MaxMemberCount(LocalDatabase& db, int guildIdx);
std::string NickNameOf(LocalDatabase& db, std::string_view gamerId);

// The guild document of a reply, with its members; `requester` fills `has_pending_join_request`.
engine::Json GuildDoc(LocalDatabase& db, int guildIdx, std::string_view requester);
bool GuildExists(LocalDatabase& db, int guildIdx);

// Adds a member (the rank as it travels) with the profile of his request.
struct Profile {
    int level = 1;
    int profileBorder = 0;
    int profileIcon = 0;
    int64_t combatPower = 0;
};
// Nothing when a member that is there does not fit its field: a level past the level table's, a
// negative combat power, a number wider than the member list's 32-bit fields.
std::optional<Profile> ProfileOf(LocalDatabase& db, const engine::Json& body);
void AddMember(LocalDatabase& db, int guildIdx, std::string_view gamerId, std::string_view rank,
               const Profile& profile, engine::DateTime now);
// Takes the member out; the last one's leave disbands the guild, a leader's hands the lead on.
// True when the guild was disbanded.
bool RemoveMember(LocalDatabase& db, int guildIdx, std::string_view gamerId, engine::DateTime now);
// A withdrawn account leaves its guild as a member who leaves does, so that its lead passes on
// (or its last seat disbands the guild), and its join requests go with it.
void RemoveWithdrawnAccount(LocalDatabase& db, std::string_view gamerId, engine::DateTime now);

// Contribution added to the member (when given) and to the guild, which levels up while its total
// reaches the level's threshold. True when it gained a level.
bool AddContribution(LocalDatabase& db, int guildIdx, std::string_view gamerId, int64_t amount,
                     engine::DateTime now);

// A system line of the guild's chat: a text key with the acting and the concerned player.
void SystemLine(LocalDatabase& db, int guildIdx, std::string_view key, std::string_view sender,
                std::string_view target, engine::DateTime now);
// Stores a chat line at the first free tick at or after `now`; answers its id.
struct ChatLine {
    std::string type = "MEMBER";
    std::string sender;
    std::string target;
    std::string message;
    int64_t giftIdx = 0;
    int appliedPassType = 0;
    int currencyType = 0;
    int64_t expiresAtTicks = 0;
};
int64_t StoreChatLine(LocalDatabase& db, int guildIdx, const ChatLine& line, engine::DateTime now);
engine::Json ChatDoc(LocalDatabase& db, int64_t chatId, std::string_view requester);

// Counts the server's own quest conditions (chat, donation, shop) for the player today.
void CountQuestCondition(LocalDatabase& db, std::string_view gamerId, int condition, int amount,
                         engine::DateTime now);
inline constexpr int kConditionChat = 9001;
inline constexpr int kConditionDonation = 9002;
inline constexpr int kConditionShop = 9003;

// "yyyy-MM-dd" of the server clock's UTC date.
std::string DayKey(engine::DateTime now);
// Monday 00:00 UTC of the week of `now`.
engine::DateTime WeekStart(engine::DateTime now);
// ISO text with seven fraction digits, as the chat pages compare them.
std::string TickText(int64_t ticks);
std::optional<int64_t> TicksOfText(std::string_view text);

// Reading the body: texts, and whole numbers with a fallback (the others: WholeNumber).
bool HasText(const engine::Json& body, std::string_view key);
int64_t IntOr(const engine::Json& body, std::string_view key, int64_t fallback);

// Sends a box of a grade from a member into his guild's chat; answers the box and its chat line, or
// nothing for a grade the gift table lacks.
std::optional<std::pair<engine::Json, engine::Json>> SendGiftBox(LocalDatabase& db, int guildIdx,
                                                                 const std::string& sender, int64_t grade,
                                                                 engine::DateTime now);

// The gift season's number at a time: 28-day periods from the first Monday of 2024.
int64_t GiftSeasonIndex(engine::DateTime now);
// The raid season's number: weeks from that Monday.
int64_t RaidSeasonId(engine::DateTime now);
inline constexpr int kRaidStageId = 9001;
// "ClanRaidSeasonData" or "ClanGiftSeasonData" as the server's clock makes them: eight periods
// either side of now.
engine::Json SeasonTable(engine::DateTime now, bool raid);

// A whole number of a table row, 0 when it has none.
int64_t RowInt(const engine::Json& row, std::string_view key);

// A reply of one member.
engine::Json One(std::string_view key, engine::Json value);
// A reply holding the guild and the stored wallet after a change paid in gems: founding, renaming
// and a new flag are charged here, and the game shows the gems the server answers.
EndpointResult PaidGuildReply(EndpointContext& context, int guildIdx,
                              const std::optional<engine::Json>& wallet);

// The guild coins that a reward of the guild pays (a row's currency `type`, `amount` of it) go into
// the stored wallet, where the shop takes its prices; the game adds every reward to its own wallet
// too, but its saves cannot change them (KeepServerCurrencies). Other currencies reach the store
// with the game's save.
void GrantGuildCoins(EndpointContext& context, int64_t type, int64_t amount);

// The bots' turn: what they do between this request and the last one, by the server clock.
void RunBots(LocalDatabase& db, engine::DateTime now, uint64_t seed);

}  // namespace guild
}  // namespace cb::local

// Registers a guild path of the signed-in account.
// Text limits other than the server's own follow the handler (local_endpoints.h).
#define GUILD_PATH(path, handler, ...) \
    const EndpointRegistration k##handler({path, Access::Account, &handler, {__VA_ARGS__}})
// The same for a path that grants, sells, joins, leaves, hands on the lead or posts once, or spends
// the day's one reroll: a retry under the request's id gets the first answer.
#define GUILD_GRANT(path, handler, ...)                                                                    \
    const EndpointRegistration k##handler({path,                                                           \
                                           Access::Account,                                                \
                                           [](EndpointContext& context) {                                  \
                                               return AnswerOnce(context, path,                            \
                                                                 [&context] { return handler(context); }); \
                                           },                                                              \
                                           {__VA_ARGS__}})
