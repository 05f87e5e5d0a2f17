/*
 * Keeps guilds, their members, chat and quest progress in SQLite and turns them into the JSON
 * documents that guild endpoints answer with. A member's request starts at RequireMember, which
 * lets the bots act, looks up the membership and stamps the activity; its refusal must be tested
 * before the membership is used. Joining and leaving go through AddMember and RemoveMember, which
 * keep ranks, leader and join requests in step. Contribution goes through AddContribution, which
 * may raise the guild's level, and such events are written to the chat as system lines. Balance
 * values are read from served tables through RowInt, and days, weeks and seasons are derived from
 * the time the caller passes in.
 */
#include "localserver/families/guild_store.h"

#include <fmt/format.h>

#include <map>

#include "localserver/families/balance_tables.h"
#include "localserver/families/content_limits.h"
#include "localserver/families/guild_bots.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_database.h"

namespace cb::local::guild {
namespace {

// gamer_id alone is the key of guild_members, so a player is in one guild at most; AddMember's
// upsert depends on it. The day in the keys of guild_days and guild_quests makes daily values
// start afresh without a reset. A disbanded guild keeps its row with disbanded set, so lookups by
// guild_idx have to test that flag where it matters.
const SchemaRegistration kGuildTables(R"(
CREATE TABLE IF NOT EXISTS guilds (
    guild_idx INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    name_key TEXT NOT NULL UNIQUE,
    notice TEXT NOT NULL DEFAULT '',
    intro TEXT NOT NULL DEFAULT '',
    icon INTEGER NOT NULL DEFAULT 1,
    join_type TEXT NOT NULL DEFAULT 'FREE',
    leader_gamer_id TEXT NOT NULL,
    level INTEGER NOT NULL DEFAULT 1,
    total_contribution INTEGER NOT NULL DEFAULT 0,
    currency INTEGER NOT NULL DEFAULT 0,
    country TEXT NOT NULL DEFAULT 'US',
    disbanded INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    bot INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS guild_members (
    gamer_id TEXT PRIMARY KEY,
    guild_idx INTEGER NOT NULL,
    rank TEXT NOT NULL,
    level INTEGER NOT NULL DEFAULT 1,
    profile_border INTEGER NOT NULL DEFAULT 0,
    profile_icon INTEGER NOT NULL DEFAULT 0,
    combat_power INTEGER NOT NULL DEFAULT 0,
    total_contribution INTEGER NOT NULL DEFAULT 0,
    last_active_at INTEGER NOT NULL,
    joined_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS guild_members_by_guild ON guild_members (guild_idx);
CREATE TABLE IF NOT EXISTS guild_join_requests (
    guild_idx INTEGER NOT NULL,
    gamer_id TEXT NOT NULL,
    message TEXT NOT NULL DEFAULT '',
    level INTEGER NOT NULL DEFAULT 1,
    profile_border INTEGER NOT NULL DEFAULT 0,
    profile_icon INTEGER NOT NULL DEFAULT 0,
    combat_power INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (guild_idx, gamer_id));
CREATE TABLE IF NOT EXISTS guild_chats (
    id INTEGER PRIMARY KEY,
    guild_idx INTEGER NOT NULL,
    type TEXT NOT NULL,
    sender_gamer_id TEXT NOT NULL DEFAULT '',
    target_gamer_id TEXT NOT NULL DEFAULT '',
    message TEXT NOT NULL DEFAULT '',
    gift_idx INTEGER NOT NULL DEFAULT 0,
    applied_pass_type INTEGER NOT NULL DEFAULT 0,
    currency_type INTEGER NOT NULL DEFAULT 0,
    expires_at INTEGER NOT NULL DEFAULT 0,
    sent_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS guild_chats_by_time ON guild_chats (guild_idx, sent_at);
CREATE TABLE IF NOT EXISTS guild_days (
    guild_idx INTEGER NOT NULL,
    day TEXT NOT NULL,
    kicks INTEGER NOT NULL DEFAULT 0,
    progress_exp INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (guild_idx, day));
CREATE TABLE IF NOT EXISTS guild_quests (
    gamer_id TEXT NOT NULL,
    day TEXT NOT NULL,
    quest_id INTEGER NOT NULL,
    progress INTEGER NOT NULL DEFAULT 0,
    claimed INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (gamer_id, day, quest_id));
)");

// The names are sent to the client along with the numeric code. An Error missing here is still
// refused by Refuse, but under the name of an invalid request, so a new value needs its own entry.
constexpr std::pair<Error, std::string_view> kErrorNames[] = {
    {Error::InvalidRequest, "GUILD_INVALID_REQUEST"},
    {Error::NotFound, "GUILD_NOT_FOUND"},
    {Error::NotJoined, "GUILD_NOT_JOINED"},
    {Error::AlreadyJoined, "GUILD_ALREADY_JOINED"},
    {Error::NoPermission, "GUILD_NO_PERMISSION"},
    {Error::Full, "GUILD_FULL"},
    {Error::NameInvalid, "GUILD_NAME_INVALID"},
    {Error::NameDuplicated, "GUILD_NAME_DUPLICATED"},
    {Error::InvalidNotice, "GUILD_INVALID_NOTICE"},
    {Error::JoinRequestExists, "GUILD_JOIN_REQUEST_EXISTS"},
    {Error::KickLimit, "GUILD_KICK_LIMIT"},
    {Error::SubLeaderLimit, "GUILD_SUB_LEADER_LIMIT"},
    {Error::TargetNotMember, "GUILD_TARGET_NOT_MEMBER"},
    {Error::NotEnoughGems, "GUILD_NOT_ENOUGH_GEMS"},
    {Error::NotEnoughCurrency, "GUILD_NOT_ENOUGH_CURRENCY"},
    {Error::ChatInvalid, "GUILD_CHAT_INVALID"},
    {Error::GiftNotFound, "GUILD_GIFT_NOT_FOUND"},
    {Error::GiftExpired, "GUILD_GIFT_EXPIRED"},
    {Error::GiftDailyLimit, "GUILD_GIFT_DAILY_LIMIT"},
    {Error::GiftAlreadyClaimed, "GUILD_GIFT_ALREADY_CLAIMED"},
    {Error::GiftNoBox, "GUILD_GIFT_NO_BOX"},
    {Error::DonationLimit, "GUILD_DONATION_LIMIT"},
    {Error::DonationType, "GUILD_DONATION_TYPE"},
    {Error::DiscountState, "GUILD_DISCOUNT_STATE"},
    {Error::ShopLimit, "GUILD_SHOP_LIMIT"},
    {Error::ShopLocked, "GUILD_SHOP_LOCKED"},
    {Error::RentalLimitExceeded, "GUILD_RENTAL_LIMIT_EXCEEDED"},
    {Error::RentalAlreadyRented, "GUILD_RENTAL_ALREADY_RENTED"},
    {Error::RaidNoAttempts, "GUILD_RAID_NO_ATTEMPTS"},
    {Error::RaidStrengthen, "GUILD_RAID_STRENGTHEN"},
    {Error::QuestState, "GUILD_QUEST_STATE"},
};

// The level effect that widens the guild, as the level table names it.
constexpr std::string_view kMemberEffect = "ClanLevelEffect_MEMBER";
// Pairs each effect name column of the level table with the column holding its number, so
// LevelEffect can search all four.
constexpr std::string_view kLevelDescriptions[][2] = {{"clanLevelDesc", "arg1"},
                                                      {"clanLevelDesc2", "arg2"},
                                                      {"clanLevelDesc3", "arg3"},
                                                      {"clanLevelDesc4", "arg4"}};

// Reads by position: the statement must stand on a row and select its columns in the order
// GuildDoc does. A column added in the middle there shifts every index here.
engine::Json MemberDoc(Statement& read) {
    engine::Json member = engine::Json::MakeObject();
    member["gamerId"] = read.Text(0);
    member["nick_name"] = read.Text(1);
    member["level"] = read.Int(2);
    member["profile_border"] = read.Int(3);
    member["profile_icon"] = read.Int(4);
    member["rank"] = read.Text(5);
    member["last_active_at"] = TickText(read.Int(6));
    member["total_contribution"] = read.Int(7);
    member["combat_power"] = read.Int(8);
    return member;
}

// The member who takes the lead from one who leaves: the sub-leader, else the member, of highest
// contribution.
std::optional<std::string> Successor(LocalDatabase& db, int guildIdx, std::string_view leaving) {
    // The rank is compared before the contribution, so a sub-leader with 10 precedes a member with
    // 500. Equal contributions fall to whoever joined first, then to the lower ID. As the leaving
    // player is excluded by the query, it works before that player's row is deleted, and it finds
    // nobody only when no one else is in the guild.
    auto read = db.Prepare(
        "SELECT gamer_id FROM guild_members WHERE guild_idx = ? AND gamer_id <> ? "
        "ORDER BY CASE rank WHEN 'SUB_LEADER' THEN 0 ELSE 1 END, total_contribution DESC, joined_at, "
        "gamer_id "
        "LIMIT 1");
    read.Bind(1, guildIdx).Bind(2, leaving);
    if (!read.Step()) return std::nullopt;
    return read.Text(0);
}

}  // namespace

// Turns an error into a refusal with three parts: the enum's number, its name and a text key,
// which is the name itself except in two cases.
EndpointResult Refuse(Error error) {
    for (auto [known, name] : kErrorNames) {
        if (known != error) continue;
        // Two refusals say what the game's own texts already say.
        const std::string key = error == Error::NotJoined   ? "server_error_7003"
                                : error == Error::GiftNoBox ? "guild_gift_no_box"
                                                            : std::string(name);
        return EndpointResult::Refuse(static_cast<int>(error), std::string(name), key);
    }
    // Keeps the error's own number even though its name wasn't found.
    return EndpointResult::Refuse(static_cast<int>(error), "GUILD_INVALID_REQUEST", "GUILD_INVALID_REQUEST");
}

// Call this after the change is stored, since the guild is read anew here; the wallet is the one
// the caller holds after paying.
EndpointResult PaidGuildReply(EndpointContext& context, int guildIdx,
                              const std::optional<engine::Json>& wallet) {
    engine::Json data = One("guild", GuildDoc(context.db, guildIdx, context.gamerId));
    data[kAnsweredWalletKey] = AnsweredWallet(wallet);
    return EndpointResult::Data(std::move(data));
}

// Other currency types are passed over without a result, so a caller may hand in any reward but
// must deal with the others itself.
void GrantGuildCoins(EndpointContext& context, int64_t type, int64_t amount) {
    if (type != kGuildCoins) return;
    std::optional<engine::Json> wallet = StoredWallet(context.db, context.gamerId);
    GrantStoredCurrency(context, wallet, type, amount);
}

// Shares the number of InvalidNotice but has its own name. Refuse can't produce it, because the
// first name listed for a number is the one it uses.
EndpointResult RefuseIntro() {
    return EndpointResult::Refuse(static_cast<int>(Error::InvalidNotice), "GUILD_INVALID_INTRO",
                                  "GUILD_INVALID_INTRO");
}

std::vector<engine::Json> TableRows(LocalDatabase& db, std::string_view tableName) {
    return ServedTableRows(db, tableName);
}

// The table is read on the first call and the result kept for the life of the process: later calls
// ignore their db argument, and a changed table takes effect after a restart.
const Constants& ConstantsOf(LocalDatabase& db) {
    static Constants constants = [&db] {
        Constants read;
        auto rows = TableRows(db, "ClanConstData");
        // Without a row the defaults of Constants apply.
        if (rows.empty()) return read;
        const engine::Json& row = rows.front();
        // A value that is missing, 0 or negative leaves the default in place, so the table can't
        // switch a cost or limit off by setting it to 0.
        auto take = [&row](std::string_view key, auto& field) {
            if (RowInt(row, key) > 0) field = static_cast<std::decay_t<decltype(field)>>(RowInt(row, key));
        };
        take("DAILY_KICK_LIMIT", read.kickLimit);
        take("DAILY_DONATION_LIMIT", read.donationLimit);
        take("DAILY_BUFF_REROLL_LIMIT", read.rerollLimit);
        take("BASE_CONTRIBUTION_PER_DONATE", read.baseContributionPerDonate);
        take("GIFT_DAILY_CLAIM_LIMIT", read.giftDailyClaimLimit);
        take("GIFT_EXPIRES_MS", read.giftExpiresMs);
        take("CHAT_MAX_LEN", read.chatMaxLength);
        take("DM_MAX_LEN", read.dmMaxLength);
        take("NOTICE_MAX_BYTE", read.noticeMaxBytes);
        take("INTRO_MAX_BYTE", read.introMaxBytes);
        take("GUILD_NAME_MIN_LEN", read.nameMinLength);
        take("GUILD_NAME_MAX_LEN", read.nameMaxLength);
        take("SERVER_LIST_PAGE_SIZE", read.listPageSize);
        take("CREATE_GEM_COST", read.createGemCost);
        take("NAME_CHANGE_GEM_COST", read.nameChangeGemCost);
        take("ICON_CHANGE_GEM_COST", read.iconChangeGemCost);
        take("DAILY_DONATION_GEM_COST", read.donationGemCost);
        take("RAID_SPEND_GEM", read.raidSpendGem);
        return read;
    }();
    return constants;
}

// Looks at the rows of exactly this level and doesn't add up lower ones, so the table has to hold
// the full value for each level. An effect that isn't listed gives 0, and if it is listed twice
// the last one counts.
double LevelEffect(LocalDatabase& db, int level, std::string_view effectName) {
    double value = 0;
    for (const engine::Json& row : TableRows(db, "ClanLevelData")) {
        if (RowInt(row, "clanLevel") != level) continue;
        for (const auto& pair : kLevelDescriptions) {
            const engine::Json* name = row.Find(pair[0]);
            const engine::Json* arg = row.Find(pair[1]);
            if (name && name->IsString() && name->AsString() == effectName && arg && arg->IsNumber())
                value = arg->AsDouble();
        }
    }
    return value;
}

// The join hides memberships of disbanded guilds, so their players count as being in no guild.
std::optional<Membership> MembershipOf(LocalDatabase& db, std::string_view gamerId) {
    auto read = db.Prepare(
        "SELECT m.guild_idx, m.rank, m.level FROM guild_members m JOIN guilds g ON g.guild_idx = m.guild_idx "
        "WHERE m.gamer_id = ? AND g.disbanded = 0");
    read.Bind(1, gamerId);
    if (!read.Step()) return std::nullopt;
    return Membership{static_cast<int>(read.Int(0)), read.Text(1), static_cast<int>(read.Int(2))};
}

bool IsOfficer(const Membership& membership) {
    return membership.rank == kLeader || membership.rank == kSubLeader;
}

// The entry check of member endpoints. When refusal is set, the membership beside it is just a
// default value.
MemberContext RequireMember(EndpointContext& context) {
    // The bots run before the membership is read, so the request sees the guild as they left it.
    RunBots(context.db, context.now, context.idSeed);
    auto membership = MembershipOf(context.db, context.gamerId);
    if (!membership) return {{}, Refuse(Error::NotJoined)};
    // Reached by members only; the time is shown in the member list as last_active_at.
    context.db.Prepare("UPDATE guild_members SET last_active_at = ? WHERE gamer_id = ?")
        .Bind(1, context.now.Ticks())
        .Bind(2, context.gamerId)
        .Run();
    return {*membership, std::nullopt};
}

int MemberCount(LocalDatabase& db, int guildIdx) {
    auto read = db.Prepare("SELECT COUNT(*) FROM guild_members WHERE guild_idx = ?");
    // COUNT(*) yields a row even for an unknown guild, so the result of Step needs no test and the
    // answer is then 0.
    read.Bind(1, guildIdx).Step();
    return static_cast<int>(read.Int(0));
}

// The base size plus the level's member effect. A fraction in the effect is cut off, so 2.9 adds
// two places.
int MaxMemberCount(LocalDatabase& db, int guildIdx) {
    auto read = db.Prepare("SELECT level FROM guilds WHERE guild_idx = ?");
    read.Bind(1, guildIdx);
    const int level = read.Step() ? static_cast<int>(read.Int(0)) : 1;
    return kBaseMemberCount + static_cast<int>(LevelEffect(db, level, kMemberEffect));
}

// An ID without an account gives an empty name. ChatDoc relies on this for system lines, which may
// have no sender or target.
std::string NickNameOf(LocalDatabase& db, std::string_view gamerId) {
    auto read = db.Prepare("SELECT nick_name FROM accounts WHERE gamer_id = ?");
    read.Bind(1, gamerId);
    return read.Step() ? read.Text(0) : std::string();
}

// A disbanded guild counts as absent here, although its row is still stored.
bool GuildExists(LocalDatabase& db, int guildIdx) {
    auto read = db.Prepare("SELECT 1 FROM guilds WHERE guild_idx = ? AND disbanded = 0");
    read.Bind(1, guildIdx);
    return read.Step();
}

// The full guild document as seen by one player: has_pending_join_request depends on the
// requester. An unknown guild gives a null document, while a disbanded one is still returned with
// its flag set.
engine::Json GuildDoc(LocalDatabase& db, int guildIdx, std::string_view requester) {
    auto read = db.Prepare(
        "SELECT guild_idx, name, notice, intro, icon, join_type, leader_gamer_id, level, total_contribution, "
        "currency, country, disbanded, created_at FROM guilds WHERE guild_idx = ?");
    read.Bind(1, guildIdx);
    if (!read.Step()) return engine::Json();
    engine::Json doc = engine::Json::MakeObject();
    doc["_id"] = fmt::format("guild-{}", read.Int(0));
    doc["guild_idx"] = read.Int(0);
    doc["guild_name"] = read.Text(1);
    doc["guild_notice"] = read.Text(2);
    doc["guild_intro"] = read.Text(3);
    doc["guild_icon"] = read.Int(4);
    doc["join_type"] = read.Text(5);
    doc["leader_gamer_id"] = read.Text(6);
    doc["guild_level"] = read.Int(7);
    doc["guild_total_contribution"] = read.Int(8);
    doc["guild_currency"] = read.Int(9);
    doc["countryCode"] = read.Text(10);
    doc["disbanded"] = read.Int(11) != 0;
    doc["createdAt"] = read.Text(12);
    // Derived from the level at the time of the call, so a level-up shows here at once.
    doc["max_member_count"] = MaxMemberCount(db, guildIdx);
    // The column order must match MemberDoc. The leader comes first, then sub-leaders, then the
    // rest by joining time. A member without an account row appears neither in the list nor in the
    // power total.
    auto members = db.Prepare(
        "SELECT m.gamer_id, a.nick_name, m.level, m.profile_border, m.profile_icon, m.rank, "
        "m.last_active_at, "
        "m.total_contribution, m.combat_power FROM guild_members m JOIN accounts a ON a.gamer_id = "
        "m.gamer_id "
        "WHERE m.guild_idx = ? ORDER BY CASE m.rank WHEN 'LEADER' THEN 0 WHEN 'SUB_LEADER' THEN 1 ELSE 2 "
        "END, "
        "m.joined_at, m.gamer_id");
    members.Bind(1, guildIdx);
    engine::Json list = engine::Json::MakeArray();
    int64_t combatPower = 0;
    while (members.Step()) {
        combatPower += members.Int(8);
        list.Push(MemberDoc(members));
    }
    doc["members"] = std::move(list);
    // The sum of the powers stored for the listed members at this moment, not a figure kept per
    // day.
    doc["daily_combat_power_total"] = combatPower;
    auto pending = db.Prepare("SELECT 1 FROM guild_join_requests WHERE guild_idx = ? AND gamer_id = ?");
    pending.Bind(1, guildIdx).Bind(2, requester);
    doc["has_pending_join_request"] = pending.Step();
    return doc;
}

// Reads the profile a player sends along. Each field has a default, and one that comes back empty
// refuses the whole profile, so no half-read profile is stored.
std::optional<Profile> ProfileOf(LocalDatabase& db, const engine::Json& body) {
    // The inner max keeps the range from turning upside down if the level table gives a maximum
    // below 1.
    const auto level = WholeNumberOr(body, "level", {1, std::max<int64_t>(1, MaxPlayerLevel(db))}, 1);
    const auto border = WholeNumberOr(body, "profile_border", kInt32, 0);
    const auto icon = WholeNumberOr(body, "profile_icon", kInt32, 0);
    const auto power = WholeNumberOr(body, "combat_power", kStrength, 0);
    if (!level || !border || !icon || !power) return std::nullopt;
    return Profile{static_cast<int>(*level), static_cast<int>(*border), static_cast<int>(*icon), *power};
}

// Puts a player into a guild, moving the row if one exists and starting the contribution at 0
// again. It tests neither the free places nor a present membership, so callers must do that first;
// moving a leader this way would leave the old guild pointing at a player who is gone.
void AddMember(LocalDatabase& db, int guildIdx, std::string_view gamerId, std::string_view rank,
               const Profile& profile, engine::DateTime now) {
    db.Prepare(
          "INSERT INTO guild_members (gamer_id, guild_idx, rank, level, profile_border, profile_icon, "
          "combat_power, last_active_at, joined_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
          "ON CONFLICT(gamer_id) DO UPDATE SET guild_idx = excluded.guild_idx, rank = excluded.rank, "
          "level = excluded.level, profile_border = excluded.profile_border, profile_icon = "
          "excluded.profile_icon, combat_power = excluded.combat_power, total_contribution = 0, "
          "last_active_at = excluded.last_active_at, joined_at = excluded.joined_at")
        .Bind(1, gamerId)
        .Bind(2, guildIdx)
        .Bind(3, rank)
        .Bind(4, profile.level)
        .Bind(5, profile.profileBorder)
        .Bind(6, profile.profileIcon)
        .Bind(7, profile.combatPower)
        .Bind(8, now.Ticks())
        .Bind(9, now.Ticks())
        .Run();
    // A member has no requests elsewhere any more.
    db.Prepare("DELETE FROM guild_join_requests WHERE gamer_id = ?").Bind(1, gamerId).Run();
}

// Takes a player out and settles what becomes of the guild. Returns true when the guild was
// disbanded because nobody remained.
bool RemoveMember(LocalDatabase& db, int guildIdx, std::string_view gamerId, engine::DateTime now) {
    auto leader = db.Prepare("SELECT leader_gamer_id FROM guilds WHERE guild_idx = ?");
    leader.Bind(1, guildIdx);
    // Both this and the successor are settled before the delete, while the guild is still in its
    // former state.
    const bool wasLeader = leader.Step() && leader.Text(0) == gamerId;
    const std::optional<std::string> successor = Successor(db, guildIdx, gamerId);
    db.Prepare("DELETE FROM guild_members WHERE gamer_id = ? AND guild_idx = ?")
        .Bind(1, gamerId)
        .Bind(2, guildIdx)
        .Run();
    // The name key is unique, so it is replaced to free the name for a new guild: guild 12 gets
    // "#disbanded-12", which can't clash because guild_idx is unique too. Open join requests go as
    // well, since no one is left to answer them.
    if (!successor) {
        db.Prepare("UPDATE guilds SET disbanded = 1, name_key = ? WHERE guild_idx = ?")
            .Bind(1, fmt::format("#disbanded-{}", guildIdx))
            .Bind(2, guildIdx)
            .Run();
        db.Prepare("DELETE FROM guild_join_requests WHERE guild_idx = ?").Bind(1, guildIdx).Run();
        return true;
    }
    // The lead is stored twice, in the guild's leader_gamer_id and in the member's rank. Both have
    // to change together, or IsOfficer and the guild document would disagree.
    if (wasLeader) {
        db.Prepare("UPDATE guilds SET leader_gamer_id = ? WHERE guild_idx = ?")
            .Bind(1, *successor)
            .Bind(2, guildIdx)
            .Run();
        db.Prepare("UPDATE guild_members SET rank = 'LEADER' WHERE gamer_id = ?").Bind(1, *successor).Run();
        SystemLine(db, guildIdx, "guild_sys_leader", gamerId, *successor, now);
    }
    return false;
}

// The requests are deleted in either case, because RemoveMember doesn't touch those the leaving
// player has made to other guilds.
void RemoveWithdrawnAccount(LocalDatabase& db, std::string_view gamerId, engine::DateTime now) {
    if (const std::optional<Membership> membership = MembershipOf(db, gamerId))
        RemoveMember(db, membership->guildIdx, gamerId, now);
    db.Prepare("DELETE FROM guild_join_requests WHERE gamer_id = ?").Bind(1, gamerId).Run();
}

// Adds to the guild and, unless gamerId is empty, to that member, then raises the level as far as
// the new total allows. Returns true only when the level rose; an amount of 0 or less changes
// nothing.
bool AddContribution(LocalDatabase& db, int guildIdx, std::string_view gamerId, int64_t amount,
                     engine::DateTime now) {
    if (amount <= 0) return false;
    if (!gamerId.empty())
        db.Prepare("UPDATE guild_members SET total_contribution = total_contribution + ? WHERE gamer_id = ?")
            .Bind(1, amount)
            .Bind(2, gamerId)
            .Run();
    db.Prepare("UPDATE guilds SET total_contribution = total_contribution + ? WHERE guild_idx = ?")
        .Bind(1, amount)
        .Bind(2, guildIdx)
        .Run();
    // The thresholds are compared with the guild's lifetime total, which isn't reduced by a
    // level-up. With 100 for level 1, 300 for level 2 and 0 for level 3, a total of 350 takes a
    // guild from level 1 to 3 in one call.
    std::map<int64_t, int64_t> thresholds;
    for (const engine::Json& row : TableRows(db, "ClanLevelData"))
        thresholds[RowInt(row, "clanLevel")] = RowInt(row, "requiredExp");
    auto read = db.Prepare("SELECT level, total_contribution FROM guilds WHERE guild_idx = ?");
    read.Bind(1, guildIdx);
    if (!read.Step()) return false;
    int64_t level = read.Int(0);
    const int64_t total = read.Int(1);
    const int64_t before = level;
    // The last level's threshold is 0: it has no next level.
    while (thresholds.contains(level + 1) && thresholds[level] > 0 && total >= thresholds[level]) ++level;
    // The level is written and announced only when it changed, and a rise of several levels makes
    // a single chat line.
    if (level == before) return false;
    db.Prepare("UPDATE guilds SET level = ? WHERE guild_idx = ?").Bind(1, level).Bind(2, guildIdx).Run();
    SystemLine(db, guildIdx, "guild_sys_level_up", "", "", now);
    return true;
}

// Stores a line and returns its ID, which ChatDoc takes to build the document.
int64_t StoreChatLine(LocalDatabase& db, int guildIdx, const ChatLine& line, engine::DateTime now) {
    // Lines of one guild keep strictly increasing times, so that a page boundary never splits a tie.
    auto last = db.Prepare("SELECT MAX(sent_at) FROM guild_chats WHERE guild_idx = ?");
    // MAX over no lines still yields a row, but with a null in it, hence the IsNull test below.
    last.Bind(1, guildIdx).Step();
    int64_t sentAt = now.Ticks();
    // If the last line has tick 1000 and the clock says 1000 or less, the new one gets 1001. This
    // also covers a clock that was set back.
    if (!last.IsNull(0) && last.Int(0) >= sentAt) sentAt = last.Int(0) + 1;
    db.Prepare(
          "INSERT INTO guild_chats (guild_idx, type, sender_gamer_id, target_gamer_id, message, gift_idx, "
          "applied_pass_type, currency_type, expires_at, sent_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, guildIdx)
        .Bind(2, line.type)
        .Bind(3, line.sender)
        .Bind(4, line.target)
        .Bind(5, line.message)
        .Bind(6, line.giftIdx)
        .Bind(7, line.appliedPassType)
        .Bind(8, line.currencyType)
        .Bind(9, line.expiresAtTicks)
        .Bind(10, sentAt)
        .Run();
    // This gives the connection's latest insert, so no other insert may come between it and the
    // one above.
    auto id = db.Prepare("SELECT last_insert_rowid()");
    id.Step();
    return id.Int(0);
}

// The message holds a text key rather than a sentence, and the player IDs travel beside it; either
// ID may be empty.
void SystemLine(LocalDatabase& db, int guildIdx, std::string_view key, std::string_view sender,
                std::string_view target, engine::DateTime now) {
    ChatLine line;
    line.type = "SYSTEM";
    line.sender = std::string(sender);
    line.target = std::string(target);
    line.message = std::string(key);
    StoreChatLine(db, guildIdx, line, now);
}

// Builds the line as one player sees it, so the document mustn't be reused for another: claimed
// depends on the requester. An unknown ID gives a null document.
engine::Json ChatDoc(LocalDatabase& db, int64_t chatId, std::string_view requester) {
    auto read = db.Prepare(
        "SELECT id, guild_idx, type, sender_gamer_id, target_gamer_id, message, gift_idx, applied_pass_type, "
        "currency_type, expires_at, sent_at FROM guild_chats WHERE id = ?");
    read.Bind(1, chatId);
    if (!read.Step()) return engine::Json();
    engine::Json doc = engine::Json::MakeObject();
    doc["_id"] = fmt::format("chat-{}", read.Int(0));
    doc["guild_idx"] = read.Int(1);
    doc["type"] = read.Text(2);
    doc["sender_gamer_id"] = read.Text(3);
    doc["sender_nick_name"] = NickNameOf(db, read.Text(3));
    doc["target_gamer_id"] = read.Text(4);
    doc["target_nick_name"] = NickNameOf(db, read.Text(4));
    doc["message"] = read.Text(5);
    // A stored 0 means the line carries no gift and is sent as null. Currency, expiry and claimed
    // state are added below for gift lines only.
    doc["gift_idx"] = read.Int(6) > 0 ? engine::Json(read.Int(6)) : engine::Json();
    doc["applied_pass_type"] = read.Int(7);
    doc["sent_at"] = TickText(read.Int(10));
    if (read.Int(6) > 0) {
        doc["currency_type"] = read.Int(8);
        doc["expires_at"] = TickText(read.Int(9));
        auto claimed = db.Prepare("SELECT 1 FROM guild_gift_claims WHERE gift_idx = ? AND gamer_id = ?");
        claimed.Bind(1, read.Int(6)).Bind(2, requester);
        doc["claimed"] = claimed.Step();
    }
    return doc;
}

// Advances today's progress of every active quest with this condition. Quests are found anew in
// the table on each call, and their rows are created when first needed.
void CountQuestCondition(LocalDatabase& db, std::string_view gamerId, int condition, int amount,
                         engine::DateTime now) {
    if (amount <= 0) return;
    for (const engine::Json& row : TableRows(db, "ClanQuestData")) {
        const engine::Json* active = row.Find("isActive");
        // A quest without the isActive field counts as active; only an explicit false turns it
        // off.
        if (RowInt(row, "questCondition") != condition || (active && active->IsBool() && !active->AsBool()))
            continue;
        // Progress stops at the target in both the insert and the update: with a target of 3, a
        // progress of 2 and an amount of 5 it becomes 3. CAPPED_ADD isn't built into SQLite, so
        // the connection must provide it. The claimed flag isn't touched.
        db.Prepare(
              "INSERT INTO guild_quests (gamer_id, day, quest_id, progress) VALUES (?, ?, ?, MIN(?, ?)) "
              "ON CONFLICT(gamer_id, day, quest_id) DO UPDATE SET progress = MIN(CAPPED_ADD(progress, ?), ?)")
            .Bind(1, gamerId)
            .Bind(2, DayKey(now))
            .Bind(3, RowInt(row, "questID"))
            .Bind(4, amount)
            .Bind(5, RowInt(row, "targetValue"))
            .Bind(6, amount)
            .Bind(7, RowInt(row, "targetValue"))
            .Run();
    }
}

namespace {
// Seasons count from the first Monday of 2024.
const engine::DateTime kSeasonAnchor = engine::DateTime::Make(2024, 1, 1);
// This length and the anchor above also shape the seasonal shop key, so changing either would
// renumber the seasons under which purchases are already counted.
constexpr int kGiftSeasonDays = 28;
constexpr int kRaidSeasonDays = 7;

// Numbers the period a time falls in, with 0 starting at the anchor and negative numbers before
// it.
int64_t PeriodIndex(engine::DateTime now, int days) {
    const int64_t elapsed = now.Ticks() - kSeasonAnchor.Ticks();
    const int64_t period = days * engine::TimeSpan::kTicksPerDay;
    // Integer division rounds towards zero, which would put the last tick before the anchor into
    // period 0. Shifting by period - 1 rounds down instead: for -1 it gives -period / period = -1.
    return elapsed >= 0 ? elapsed / period : (elapsed - period + 1) / period;
}
}  // namespace

int64_t GiftSeasonIndex(engine::DateTime now) { return PeriodIndex(now, kGiftSeasonDays); }
int64_t RaidSeasonId(engine::DateTime now) { return PeriodIndex(now, kRaidSeasonDays); }

// The end is the first moment of the next season: for season 0 it is 29 January 2024 at midnight.
engine::DateTime GiftSeasonEndUtc(engine::DateTime now) {
    return kSeasonAnchor.AddDays(static_cast<double>((GiftSeasonIndex(now) + 1) * kGiftSeasonDays));
}

// Lists the current period with eight on either side, 17 rows in all, so a client finds
// neighbouring seasons without asking again. Raid and gift rows differ in the name of the number
// and in the stage ID.
engine::Json SeasonTable(engine::DateTime now, bool raid) {
    const int days = raid ? kRaidSeasonDays : kGiftSeasonDays;
    const int64_t current = PeriodIndex(now, days);
    constexpr int kPeriodsAround = 8;
    engine::Json rows = engine::Json::MakeArray();
    for (int64_t index = current - kPeriodsAround; index <= current + kPeriodsAround; ++index) {
        const engine::DateTime start = kSeasonAnchor.AddDays(static_cast<double>(index * days));
        // Turns ticks into whole seconds since the Unix epoch.
        const auto seconds = [](engine::DateTime time) {
            return (time.Ticks() - engine::DateTime::kUnixEpochTicks) / engine::TimeSpan::kTicksPerSecond;
        };
        engine::Json row = engine::Json::MakeObject();
        row[raid ? "seasonID" : "index"] = index;
        if (raid) row["stageID"] = kRaidStageId;
        row["startTimestamp"] = seconds(start);
        // Equals the start of the next row, so periods join without a gap and the end belongs to
        // the following one.
        row["endTimestamp"] = seconds(start.AddDays(days));
        rows.Push(std::move(row));
    }
    return One("datas", std::move(rows));
}

// A field that is missing or isn't a number reads as 0. The shop builds on that: a row without
// groupId is ungrouped and one without purchaseLimit is unlimited.
int64_t RowInt(const engine::Json& row, std::string_view key) {
    const engine::Json* value = row.Find(key);
    return value && value->IsNumber() ? value->AsInt() : 0;
}

engine::Json One(std::string_view key, engine::Json value) {
    engine::Json data = engine::Json::MakeObject();
    data[key] = std::move(value);
    return data;
}

// The day key shared by quests, rentals and the daily shop. All of them change day together, at
// midnight of the time passed in.
std::string DayKey(engine::DateTime now) { return *now.Format("yyyy-MM-dd"); }

engine::DateTime WeekStart(engine::DateTime now) {
    // Turns a count from Sunday into one from Monday: Monday (1) gives 0 and Sunday (0) gives 6,
    // so a Sunday belongs to the week begun six days earlier.
    const int sinceMonday = (static_cast<int>(now.WeekDay()) + 6) % 7;
    return now.Date().AddDays(-sinceMonday);
}

std::string TickText(int64_t ticks) {
    // The seven fraction digits keep chat lines distinct that StoreChatLine set a single tick
    // apart.
    return *engine::DateTime(ticks, engine::DateTimeKind::Utc).Format("yyyy-MM-dd'T'HH:mm:ss.fffffff'Z'");
}

// Text that can't be parsed gives an empty result, which the caller has to tell apart from a real
// time.
std::optional<int64_t> TicksOfText(std::string_view text) {
    auto parsed = engine::DateTime::ParseIso(text);
    if (!parsed) return std::nullopt;
    return parsed->Ticks();
}

// An empty string counts as present; only the type is tested.
bool HasText(const engine::Json& body, std::string_view key) {
    const engine::Json* value = body.Find(key);
    return value && value->IsString();
}

// The fallback also covers a value WholeNumber doesn't accept, so callers can't tell a bad value
// from a missing one and must call WholeNumber themselves where that matters.
int64_t IntOr(const engine::Json& body, std::string_view key, int64_t fallback) {
    return WholeNumber(body, key).value_or(fallback);
}

}  // namespace cb::local::guild
