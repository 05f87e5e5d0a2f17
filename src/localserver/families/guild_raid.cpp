// The guild family's raid: entering, the clears with their damage by day and season, the guild's
// strengthen buff, the rankings and the two reward tracks of the raid quests.
#include <algorithm>

#include "localserver/families/balance_tables.h"
#include "localserver/families/guild_store.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_database.h"

namespace cb::local::guild {
namespace {

// One row per player and day carries the damage, and its guild_idx and season_id let the same rows
// be summed for a player, a guild or a season without separate running totals. Buff state is kept
// per guild, but the cooldown per player. The key of guild_raid_claims is what limits a quest to
// one claim per player, track and day.
const SchemaRegistration kRaidTables(R"(
CREATE TABLE IF NOT EXISTS guild_raid_days (
    gamer_id TEXT NOT NULL,
    day TEXT NOT NULL,
    guild_idx INTEGER NOT NULL,
    season_id INTEGER NOT NULL,
    damage INTEGER NOT NULL DEFAULT 0,
    attempts INTEGER NOT NULL DEFAULT 0,
    profile_border INTEGER NOT NULL DEFAULT 0,
    profile_icon INTEGER NOT NULL DEFAULT 0,
    equip_weapon INTEGER NOT NULL DEFAULT 0,
    equip_body INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (gamer_id, day));
CREATE TABLE IF NOT EXISTS guild_raid_strengthen (
    guild_idx INTEGER PRIMARY KEY,
    stack INTEGER NOT NULL,
    effect_expire INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS guild_raid_cooldowns (
    gamer_id TEXT PRIMARY KEY,
    cooldown_until INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS guild_raid_claims (
    gamer_id TEXT NOT NULL,
    day TEXT NOT NULL,
    track TEXT NOT NULL,
    quest_id INTEGER NOT NULL,
    PRIMARY KEY (gamer_id, day, track, quest_id));
)");

// Counts the free attempt and the paid one together: the first clear of a day is free, the second
// costs gems and a third is refused.
constexpr int kDailyAttempts = 2;
// The day's attempts that cost nothing; each later one is paid in gems.
constexpr int kFreeAttempts = 1;
// At this stack Strengthen refuses everyone until the running effect has ended.
constexpr int kMaxStack = 5;
// Counted from the latest strengthening, not from the first, so each new stack renews the time of
// the whole effect.
constexpr double kEffectHours = 1;
// Binds the player, not the guild. With one-hour effects, the fifth stack must come less than four
// hours after the first, while the first player's cooldown still runs, so a full stack takes five
// different members.
constexpr double kCooldownHours = 4;
constexpr int kTopCount = 3;
// Limits the rows sent in both rankings; the caller's own guild is still ranked beyond it.
constexpr int kRankingSize = 50;

// The one number a total's statement reads.
int64_t Total(Statement& read) {
    // The result of Step is not checked because an aggregate without GROUP BY yields exactly one
    // row, even when nothing matches. A query that could return no row must not be passed here.
    read.Step();
    return read.Int(0);
}

// Sums by player and day alone, whatever guild the row names. The table's key allows at most one
// such row, so this is that row's damage.
int64_t MyDaily(EndpointContext& context) {
    auto read =
        context.db.Prepare("SELECT CAPPED_SUM(damage) FROM guild_raid_days WHERE gamer_id = ? AND day = ?");
    read.Bind(1, context.gamerId).Bind(2, DayKey(context.now));
    return Total(read);
}

// Follows the guild written in the day's rows, not the present member list, so the damage of
// someone who has left still counts for the day.
int64_t GuildDaily(EndpointContext& context, int guildIdx) {
    auto read =
        context.db.Prepare("SELECT CAPPED_SUM(damage) FROM guild_raid_days WHERE guild_idx = ? AND day = ?");
    read.Bind(1, guildIdx).Bind(2, DayKey(context.now));
    return Total(read);
}

// Counts just the days recorded under this guild; what the player did elsewhere in the same season
// stays out.
int64_t MemberSeasonTotal(LocalDatabase& db, std::string_view gamerId, int guildIdx, int64_t season) {
    auto read = db.Prepare(
        "SELECT CAPPED_SUM(damage) FROM guild_raid_days WHERE gamer_id = ? AND guild_idx = ? AND season_id = "
        "?");
    read.Bind(1, gamerId).Bind(2, guildIdx).Bind(3, season);
    return Total(read);
}

int64_t GuildSeasonTotal(LocalDatabase& db, int64_t guildIdx, int64_t season) {
    auto read =
        db.Prepare("SELECT CAPPED_SUM(damage) FROM guild_raid_days WHERE guild_idx = ? AND season_id = ?");
    read.Bind(1, guildIdx).Bind(2, season);
    return Total(read);
}

// Builds the buff state both for the client and for Strengthen, which decides from the same
// fields. Keeping the expiry rule here means that what is shown and what is enforced can't drift
// apart.
engine::Json StrengthenDoc(EndpointContext& context, int guildIdx) {
    auto read =
        context.db.Prepare("SELECT stack, effect_expire FROM guild_raid_strengthen WHERE guild_idx = ?");
    read.Bind(1, guildIdx);
    int64_t stack = 0, expire = 0;
    // An ended effect leaves its row in the table, so the time has to be compared. An effect that
    // ends exactly now already counts as over, and stack and expire then both stay 0.
    if (read.Step() && read.Int(1) > context.now.Ticks()) {
        stack = read.Int(0);
        expire = read.Int(1);
    }
    auto cooldown = context.db.Prepare("SELECT cooldown_until FROM guild_raid_cooldowns WHERE gamer_id = ?");
    cooldown.Bind(1, context.gamerId);
    const int64_t until = cooldown.Step() ? cooldown.Int(0) : 0;
    engine::Json doc = engine::Json::MakeObject();
    doc["stack"] = stack;
    doc["max_stack"] = kMaxStack;
    doc["effect_expire"] = TickText(expire);
    doc["my_cooldown_expire"] = TickText(until);
    return doc;
}

// Reads the statement's current row by position, so each query passed here must select gamer id,
// name, icon, border, damage, body, weapon in that order. Body comes before weapon, unlike the
// column order of the table.
engine::Json MemberRank(Statement& read, int rank) {
    engine::Json row = engine::Json::MakeObject();
    row["rank"] = rank;
    row["gamer_id"] = read.Text(0);
    row["nick_name"] = read.Text(1);
    row["profile_icon"] = read.Int(2);
    row["profile_border"] = read.Int(3);
    row["damage"] = read.Int(4);
    row["equip_body"] = read.Int(5);
    row["equip_weapon"] = read.Int(6);
    return row;
}

EndpointResult Enter(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const int guildIdx = member.member.guildIdx;
    // Players with equal damage are ordered by gamer_id, which keeps the order stable between
    // calls. They still get separate ranks: 500, 500 and 300 become 1, 2 and 3.
    auto top = context.db.Prepare(
        "SELECT d.gamer_id, a.nick_name, d.profile_icon, d.profile_border, d.damage, d.equip_body, "
        "d.equip_weapon "
        "FROM guild_raid_days d JOIN accounts a ON a.gamer_id = d.gamer_id WHERE d.guild_idx = ? AND d.day = "
        "? "
        "AND d.damage > 0 ORDER BY d.damage DESC, d.gamer_id LIMIT ?");
    top.Bind(1, guildIdx).Bind(2, DayKey(context.now)).Bind(3, kTopCount);
    engine::Json top3 = engine::Json::MakeArray();
    int rank = 0;
    while (top.Step()) top3.Push(MemberRank(top, ++rank));
    auto attempts = context.db.Prepare("SELECT attempts FROM guild_raid_days WHERE gamer_id = ? AND day = ?");
    attempts.Bind(1, context.gamerId).Bind(2, DayKey(context.now));
    engine::Json status = engine::Json::MakeObject();
    status["season_id"] = RaidSeasonId(context.now);
    status["stage_id"] = kRaidStageId;
    // No row means the player has not cleared the raid today, which is reported as 0 attempts.
    status["today_attempt_count"] = attempts.Step() ? attempts.Int(0) : 0;
    status["my_daily_damage"] = MyDaily(context);
    status["guild_daily_damage"] = GuildDaily(context, guildIdx);
    status["top3"] = std::move(top3);
    status["strengthen"] = StrengthenDoc(context, guildIdx);
    return EndpointResult::Data(One("status", std::move(status)));
}

// Works in a fixed order: check the input, check the attempts, take the gems, then write the row.
// A refused request therefore leaves the day's damage and attempts untouched.
EndpointResult Clear(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto damage = WholeNumber(context.body, "damage", kStrength);
    const auto atk = WholeNumber(context.body, "atk", kStrength);
    // The profile's numbers are the ranking rows' 32-bit fields; absent ones are 0.
    const auto border = WholeNumberOr(context.body, "profile_border", kInt32, 0),
               icon = WholeNumberOr(context.body, "profile_icon", kInt32, 0),
               weapon = WholeNumberOr(context.body, "equip_weapon", kInt32, 0),
               body = WholeNumberOr(context.body, "equip_body", kInt32, 0);
    if (!damage || !atk || !border || !icon || !weapon || !body) return Refuse(Error::InvalidRequest);
    const std::string day = DayKey(context.now);
    auto attempts = context.db.Prepare("SELECT attempts FROM guild_raid_days WHERE gamer_id = ? AND day = ?");
    attempts.Bind(1, context.gamerId).Bind(2, day);
    // With no row yet, used is 0 and the clear is free. The next finds 1 and must pay
    // raidSpendGem, and one after that finds 2 and is refused before the wallet is touched.
    const int64_t used = attempts.Step() ? attempts.Int(0) : 0;
    if (used >= kDailyAttempts) return Refuse(Error::RaidNoAttempts);
    std::optional<engine::Json> wallet = StoredWallet(context.db, context.gamerId);
    if (used >= kFreeAttempts && !ChargeStoredGems(context, wallet, ConstantsOf(context.db).raidSpendGem))
        return Refuse(Error::NotEnoughGems);
    // A day's damage adds up held at the 64-bit limit, never wrapping.
    context.db
        .Prepare(
            "INSERT INTO guild_raid_days (gamer_id, day, guild_idx, season_id, damage, attempts, "
            "profile_border, "
            "profile_icon, equip_weapon, equip_body) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?) "
            "ON CONFLICT(gamer_id, day) DO UPDATE SET damage = CAPPED_ADD(damage, excluded.damage), "
            "attempts = attempts + 1, "
            "guild_idx = excluded.guild_idx, profile_border = excluded.profile_border, profile_icon = "
            "excluded.profile_icon, equip_weapon = excluded.equip_weapon, equip_body = excluded.equip_body")
        .Bind(1, context.gamerId)
        .Bind(2, day)
        .Bind(3, member.member.guildIdx)
        .Bind(4, RaidSeasonId(context.now))
        .Bind(5, *damage)
        .Bind(6, *border)
        .Bind(7, *icon)
        .Bind(8, *weapon)
        .Bind(9, *body)
        .Run();
    // Both totals are read after the write, so they include the clear just stored.
    engine::Json data = One("my_daily_damage", MyDaily(context));
    data["guild_daily_damage"] = GuildDaily(context, member.member.guildIdx);
    return EndpointResult::Data(std::move(data));
}

// Adds one stack to the guild's buff and starts the caller's own cooldown. A guild at stack 3 with
// 20 minutes left goes to stack 4 with a full hour.
EndpointResult Strengthen(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const int guildIdx = member.member.guildIdx;
    // An expired effect comes back as stack 0, so the write below restarts it at 1 instead of
    // adding to the old stack.
    engine::Json current = StrengthenDoc(context, guildIdx);
    // The document holds the time as text, so it is turned back into ticks to compare. Text that
    // gives no ticks counts as no cooldown.
    const auto cooldown = TicksOfText(current["my_cooldown_expire"].AsString());
    if (current["stack"].AsInt() >= kMaxStack || (cooldown && *cooldown > context.now.Ticks()))
        return Refuse(Error::RaidStrengthen);
    context.db
        .Prepare(
            "INSERT INTO guild_raid_strengthen (guild_idx, stack, effect_expire) VALUES (?, ?, ?) "
            "ON CONFLICT(guild_idx) DO UPDATE SET stack = excluded.stack, effect_expire = "
            "excluded.effect_expire")
        .Bind(1, guildIdx)
        .Bind(2, current["stack"].AsInt() + 1)
        .Bind(3, context.now.AddHours(kEffectHours).Ticks())
        .Run();
    context.db
        .Prepare(
            "INSERT INTO guild_raid_cooldowns (gamer_id, cooldown_until) VALUES (?, ?) "
            "ON CONFLICT(gamer_id) DO UPDATE SET cooldown_until = excluded.cooldown_until")
        .Bind(1, context.gamerId)
        .Bind(2, context.now.AddHours(kCooldownHours).Ticks())
        .Run();
    // Built again from the tables, since the document read earlier still holds the old stack and
    // times.
    return EndpointResult::Data(StrengthenDoc(context, guildIdx));
}

EndpointResult Ranking(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const int64_t season = RaidSeasonId(context.now);
    // The join with guild_members keeps just those who are in the guild now; a player who left
    // drops out of this list, though their days still count in the guild's total. Grouping folds a
    // player's days into one row, and MAX picks one profile value from among them.
    auto members = context.db.Prepare(
        "SELECT d.gamer_id, a.nick_name, MAX(d.profile_icon), MAX(d.profile_border), CAPPED_SUM(d.damage) AS "
        "total, "
        "MAX(d.equip_body), MAX(d.equip_weapon) FROM guild_raid_days d JOIN accounts a ON a.gamer_id = "
        "d.gamer_id "
        "JOIN guild_members m ON m.gamer_id = d.gamer_id AND m.guild_idx = d.guild_idx "
        "WHERE d.guild_idx = ? AND d.season_id = ? GROUP BY d.gamer_id ORDER BY total DESC, d.gamer_id LIMIT "
        "?");
    members.Bind(1, member.member.guildIdx).Bind(2, season).Bind(3, kRankingSize);
    engine::Json clanMembers = engine::Json::MakeArray();
    int rank = 0;
    while (members.Step()) {
        engine::Json row = MemberRank(members, ++rank);
        row["damage"] = MemberSeasonTotal(context.db, members.Text(0), member.member.guildIdx, season);
        clanMembers.Push(std::move(row));
    }
    // Has no LIMIT, because the caller's guild has to be found however far down it stands.
    // Disbanded guilds are left out and so take up no rank.
    auto guilds = context.db.Prepare(
        "SELECT g.guild_idx, g.name, g.icon, CAPPED_SUM(d.damage) AS total FROM guild_raid_days d "
        "JOIN guilds g ON g.guild_idx = d.guild_idx WHERE d.season_id = ? AND g.disbanded = 0 "
        "GROUP BY g.guild_idx ORDER BY total DESC, g.guild_idx");
    guilds.Bind(1, season);
    engine::Json list = engine::Json::MakeArray();
    // Both stay 0 when the caller's guild has no raid day in this season, as it then never appears
    // in the loop.
    int64_t myRank = 0, myTotal = 0;
    rank = 0;
    while (guilds.Step()) {
        ++rank;
        const int64_t total = GuildSeasonTotal(context.db, guilds.Int(0), season);
        if (guilds.Int(0) == member.member.guildIdx) {
            myRank = rank;
            myTotal = total;
        }
        // Skips the row but keeps looping, so a guild in 73rd place still learns its rank and
        // total while the list ends at 50.
        if (rank > kRankingSize) continue;
        engine::Json row = engine::Json::MakeObject();
        row["rank"] = rank;
        row["guild_idx"] = guilds.Int(0);
        row["guild_name"] = guilds.Text(1);
        row["guild_icon_index"] = guilds.Int(2);
        row["total_damage"] = total;
        list.Push(std::move(row));
    }
    engine::Json server = One("guilds", std::move(list));
    server["my_guild_rank"] = myRank;
    server["my_guild_total_damage"] = myTotal;
    engine::Json data = One("clan", One("members", std::move(clanMembers)));
    data["server"] = std::move(server);
    return EndpointResult::Data(std::move(data));
}

// Limited to today's key, so the claimed lists start empty each new day without any rows being
// deleted.
engine::Json ClaimedIds(EndpointContext& context, std::string_view track) {
    auto read = context.db.Prepare(
        "SELECT quest_id FROM guild_raid_claims WHERE gamer_id = ? AND day = ? AND track = ? ORDER BY "
        "quest_id");
    read.Bind(1, context.gamerId).Bind(2, DayKey(context.now)).Bind(3, track);
    engine::Json ids = engine::Json::MakeArray();
    while (read.Step()) ids.Push(read.Int(0));
    return ids;
}

EndpointResult QuestStatus(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    engine::Json data = One("my_daily_damage", MyDaily(context));
    data["guild_daily_damage"] = GuildDaily(context, member.member.guildIdx);
    data["claimed_personal_ids"] = ClaimedIds(context, "personal");
    data["claimed_member_ids"] = ClaimedIds(context, "member");
    return EndpointResult::Data(std::move(data));
}

// Claims one quest of a track when today's damage reaches it; false when it may not be claimed.
bool ClaimQuest(EndpointContext& context, int guildIdx, std::string_view track, int64_t questId) {
    // Any track other than "personal" is handled as the member track, so callers pass the name
    // through TrackOf first.
    const bool personal = track == "personal";
    // The personal track measures the player's own damage, the member track the whole guild's.
    // Claims are stored per player on both, so each member collects the guild's reward separately.
    const int64_t damage = personal ? MyDaily(context) : GuildDaily(context, guildIdx);
    for (const engine::Json& row :
         TableRows(context.db, personal ? "ClanRaidPersonalReward" : "ClanRaidMemberReward")) {
        if (RowInt(row, "id") != questId) continue;
        // Reaching minDamage exactly is enough: with a minimum of 1000, damage of 1000 passes and
        // 999 does not.
        if (damage < RowInt(row, "minDamage")) return false;
        auto exists = context.db.Prepare(
            "SELECT 1 FROM guild_raid_claims WHERE gamer_id = ? AND day = ? AND track = ? AND quest_id = ?");
        exists.Bind(1, context.gamerId).Bind(2, DayKey(context.now)).Bind(3, track).Bind(4, questId);
        // Also stops an id listed twice in one claim-all request, since the first pass has already
        // stored its claim.
        if (exists.Step()) return false;
        context.db
            .Prepare("INSERT INTO guild_raid_claims (gamer_id, day, track, quest_id) VALUES (?, ?, ?, ?)")
            .Bind(1, context.gamerId)
            .Bind(2, DayKey(context.now))
            .Bind(3, track)
            .Bind(4, questId)
            .Run();
        GrantGuildCoins(context, RowInt(row, "rewardType"), RowInt(row, "rewardAmount"));
        return true;
    }
    // Reached when no row of the track's table has this id.
    return false;
}

// Accepts just the two exact names, because the track becomes part of the claim's key; another
// spelling would count as a separate, unclaimed quest.
std::optional<std::string> TrackOf(const engine::Json& body) {
    const std::string track = TextOf(body, "track");
    if (track != "personal" && track != "member") return std::nullopt;
    return track;
}

EndpointResult QuestClaim(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto track = TrackOf(context.body);
    const auto questId = WholeNumber(context.body, "quest_id");
    if (!track || !questId) return Refuse(Error::InvalidRequest);
    // An unknown quest, too little damage and a repeated claim all end in this same error.
    if (!ClaimQuest(context, member.member.guildIdx, *track, *questId)) return Refuse(Error::QuestState);
    engine::Json data = One("quest_id", *questId);
    data["is_claimed"] = true;
    return EndpointResult::Data(std::move(data));
}

EndpointResult QuestClaimAll(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto track = TrackOf(context.body);
    const engine::Json* ids = context.body.Find("quest_ids");
    // At most 50 ids are taken, as each one runs its own damage query and table search.
    if (!track || !ids || !ids->IsArray() || ids->size() > 50) return Refuse(Error::InvalidRequest);
    engine::Json claimed = engine::Json::MakeArray();
    for (const engine::Json& id : ids->AsArray()) {
        // An id that is no integer or can't be claimed is skipped without failing the rest. The
        // reply names just the quests claimed now, so it can be an empty list and still a success.
        if (!id.IsInt() || !ClaimQuest(context, member.member.guildIdx, *track, id.AsInt())) continue;
        engine::Json one = One("quest_id", id.AsInt());
        one["is_claimed"] = true;
        claimed.Push(std::move(one));
    }
    return EndpointResult::Data(One("claimed", std::move(claimed)));
}

// The season tables are built from the time passed in, not read from stored rows; the flag is all
// that tells the raid's table from the gift one.
const BuiltTableRegistration kRaidSeasons("ClanRaidSeasonData",
                                          [](engine::DateTime now) { return SeasonTable(now, true).Dump(); });
const BuiltTableRegistration kGiftSeasons("ClanGiftSeasonData", [](engine::DateTime now) {
    return SeasonTable(now, false).Dump();
});

// In this list the handlers that write to the raid tables are registered with GUILD_GRANT and
// those that just read with GUILD_PATH; a new route should follow the same split.
GUILD_PATH("/guild/raid/enter", Enter);
GUILD_GRANT("/guild/raid/clear", Clear);
GUILD_GRANT("/guild/raid/buff/strengthen", Strengthen);
GUILD_PATH("/guild/raid/ranking", Ranking);
GUILD_PATH("/guild/raid/quest/status", QuestStatus);
GUILD_GRANT("/guild/raid/quest/claim", QuestClaim);
GUILD_GRANT("/guild/raid/quest/claim-all", QuestClaimAll);

}  // namespace

// A bot's raid clear of the day, stored as a member's would be.
void BotRaidClear(LocalDatabase& db, const std::string& gamerId, int guildIdx, int64_t damage,
                  engine::DateTime now) {
    // OR IGNORE keeps the first clear of the day: a second call with the same bot and day changes
    // nothing, where a member's clear would add its damage. The profile and equipment columns take
    // their default of 0.
    db.Prepare(
          "INSERT OR IGNORE INTO guild_raid_days (gamer_id, day, guild_idx, season_id, damage, attempts) "
          "VALUES (?, ?, ?, ?, ?, 1)")
        .Bind(1, gamerId)
        .Bind(2, DayKey(now))
        .Bind(3, guildIdx)
        .Bind(4, RaidSeasonId(now))
        .Bind(5, damage)
        .Run();
}

}  // namespace cb::local::guild
