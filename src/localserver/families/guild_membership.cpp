// The guild family's membership paths: creating, joining, leaving and finding guilds, the group
// ranking, the member's combat power and the badge summary.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "localserver/families/guild_store.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_database.h"

namespace cb::local::guild {

// Defined with the activities: the badge flags of the member's day.
bool DonationBadge(EndpointContext& context);
// These declarations have to stay outside the unnamed namespace below. Inside it they would name
// separate functions local to this file, and the link to the real definitions would fail.
bool DiscountBadge(EndpointContext& context, int guildIdx);
bool QuestMissionBadge(EndpointContext& context);
bool QuestProgressBadge(EndpointContext& context, int guildIdx);

namespace {

// Counted in bytes of the message, not in characters.
constexpr int kMaxRequestMessageLength = 200;
// Limits the rows sent, not the counting: a guild below the tenth place still learns its own rank.
constexpr int kRankingSize = 10;
constexpr int kFlagCount = 8;

bool IsValidName(std::string_view name, const Constants& constants) {
    if (static_cast<int>(name.size()) < constants.nameMinLength ||
        static_cast<int>(name.size()) > constants.nameMaxLength)
        return false;
    // Where char is signed, the c > 0 test turns away the bytes of multi-byte UTF-8 characters
    // before isalnum sees them. A space or a dash fails isalnum, so "Wolf 7" is refused and
    // "Wolf7" passes.
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return c > 0 && std::isalnum(static_cast<unsigned char>(c)); });
}

// The form in which names are compared: "Wolf7" and "WOLF7" both give "wolf7". Storing, the
// duplicate check and the search all go through it and must keep doing so, or equal names would
// stop matching. The cast to unsigned char is needed because tolower is undefined for negative
// values.
std::string NameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool NameTaken(LocalDatabase& db, std::string_view name) {
    // There is no filter on disbanded here, so a disbanded guild whose row still holds the key
    // keeps the name taken.
    auto read = db.Prepare("SELECT 1 FROM guilds WHERE name_key = ?");
    read.Bind(1, NameKey(name));
    return read.Step();
}

// The join type of a body: its name, or a number taken as the value.
std::optional<std::string> JoinTypeOf(const engine::Json& body) {
    const std::string text = TextOf(body, "join_type");
    if (text == "FREE" || text == "0") return std::string("FREE");
    if (text == "APPROVAL" || text == "1") return std::string("APPROVAL");
    // An absent or unknown type gives nullopt, so CreateGuild refuses it instead of picking a
    // default.
    return std::nullopt;
}

int NextGuildIdx(LocalDatabase& db) {
    auto read = db.Prepare("SELECT MAX(guild_idx) FROM guilds");
    read.Step();
    // MAX over an empty table still returns one row, holding NULL, hence the IsNull test.
    // Otherwise the next number is one above the highest, and never below kFirstGuildIdx.
    // Disbanded guilds count too, so a number is not given out again while its row remains.
    return read.IsNull(0) ? kFirstGuildIdx : std::max<int>(kFirstGuildIdx, static_cast<int>(read.Int(0)) + 1);
}

// All the checks of the body, the player and the name come before the charge, and the rows are
// written after it. A step that can refuse must therefore stay above ChargeStoredGems, or the
// player could pay for a guild that is not created.
EndpointResult CreateGuild(EndpointContext& context) {
    RunBots(context.db, context.now, context.idSeed);
    const Constants& constants = ConstantsOf(context.db);
    if (!HasText(context.body, "guild_name")) return Refuse(Error::InvalidRequest);
    const std::string name = TextOf(context.body, "guild_name");
    const std::string notice = TextOf(context.body, "guild_notice");
    const auto joinType = JoinTypeOf(context.body);
    // An absent icon falls back to 1, the first valid one; a number outside 1 through 8 is refused
    // below.
    const int64_t icon = IntOr(context.body, "guild_icon", 1);
    const std::optional<Profile> profile = ProfileOf(context.db, context.body);
    if (!joinType || icon < 1 || icon > kFlagCount || !profile) return Refuse(Error::InvalidRequest);
    if (MembershipOf(context.db, context.gamerId)) return Refuse(Error::AlreadyJoined);
    if (!IsValidName(name, constants)) return Refuse(Error::NameInvalid);
    if (NameTaken(context.db, name)) return Refuse(Error::NameDuplicated);
    if (static_cast<int>(notice.size()) > constants.noticeMaxBytes) return Refuse(Error::InvalidNotice);
    std::optional<engine::Json> wallet = StoredWallet(context.db, context.gamerId);
    // The wallet is handed on to PaidGuildReply at the end, so the reply is built from the same
    // wallet that was charged here.
    if (!ChargeStoredGems(context, wallet, constants.createGemCost)) return Refuse(Error::NotEnoughGems);
    const int guildIdx = NextGuildIdx(context.db);
    // The key is made with the same NameKey that NameTaken used above. Columns not listed here,
    // such as the level and the intro, start from their table defaults.
    context.db
        .Prepare(
            "INSERT INTO guilds (guild_idx, name, name_key, notice, icon, join_type, leader_gamer_id, "
            "created_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, guildIdx)
        .Bind(2, name)
        .Bind(3, NameKey(name))
        .Bind(4, notice)
        .Bind(5, icon)
        .Bind(6, *joinType)
        .Bind(7, context.gamerId)
        .Bind(8, IsoText(context.now))
        .Run();
    // The founder needs a member row besides leader_gamer_id in the guild row: the permission
    // checks go by the rank in the membership, so without it he could not manage his own guild.
    AddMember(context.db, guildIdx, context.gamerId, kLeader, *profile, context.now);
    return PaidGuildReply(context, guildIdx, wallet);
}

std::string JoinTypeOfGuild(LocalDatabase& db, int guildIdx) {
    auto read = db.Prepare("SELECT join_type FROM guilds WHERE guild_idx = ?");
    read.Bind(1, guildIdx);
    // A missing guild gives an empty string, which equals neither type. QuickJoin relies on this
    // to pass such a guild over, as it accepts "FREE" only.
    return read.Step() ? read.Text(0) : std::string();
}

// Either files a request or joins at once, depending on the guild's join type, and "pending" in
// the reply tells the client which of the two happened.
EndpointResult JoinGuild(EndpointContext& context) {
    RunBots(context.db, context.now, context.idSeed);
    // The kInt32 range makes the later narrowing to int lossless; a larger number is refused
    // instead of turning into another guild's.
    const auto guildIdx = WholeNumber(context.body, "guild_idx", kInt32);
    if (!guildIdx) return Refuse(Error::InvalidRequest);
    const std::string message = TextOf(context.body, "message");
    if (static_cast<int>(message.size()) > kMaxRequestMessageLength) return Refuse(Error::InvalidRequest);
    const int idx = static_cast<int>(*guildIdx);
    if (!GuildExists(context.db, idx)) return Refuse(Error::NotFound);
    if (MembershipOf(context.db, context.gamerId)) return Refuse(Error::AlreadyJoined);
    // Checked before the join type is looked at, so a full guild takes no requests either.
    if (MemberCount(context.db, idx) >= MaxMemberCount(context.db, idx)) return Refuse(Error::Full);
    const std::optional<Profile> read = ProfileOf(context.db, context.body);
    if (!read) return Refuse(Error::InvalidRequest);
    const Profile& profile = *read;
    engine::Json data = engine::Json::MakeObject();
    if (JoinTypeOfGuild(context.db, idx) == "APPROVAL") {
        auto exists =
            context.db.Prepare("SELECT 1 FROM guild_join_requests WHERE guild_idx = ? AND gamer_id = ?");
        exists.Bind(1, idx).Bind(2, context.gamerId);
        // One open request per guild and player. Requests to several guilds at once are allowed,
        // since the lookup includes the guild.
        if (exists.Step()) return Refuse(Error::JoinRequestExists);
        // The profile is stored with the request because an officer may accept it much later, and
        // the member row is then filled from these values. created_at holds ticks, by which
        // waiting applicants are sorted, oldest first.
        context.db
            .Prepare(
                "INSERT INTO guild_join_requests (guild_idx, gamer_id, message, level, profile_border, "
                "profile_icon, combat_power, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, idx)
            .Bind(2, context.gamerId)
            .Bind(3, message)
            .Bind(4, profile.level)
            .Bind(5, profile.profileBorder)
            .Bind(6, profile.profileIcon)
            .Bind(7, profile.combatPower)
            .Bind(8, context.now.Ticks())
            .Run();
        data["pending"] = true;
    } else {
        AddMember(context.db, idx, context.gamerId, kMember, profile, context.now);
        // The player is both the actor and the target here, while an accepted request names the
        // officer as the actor.
        SystemLine(context.db, idx, "guild_sys_joined", context.gamerId, context.gamerId, context.now);
        data["pending"] = false;
    }
    // Built after the branch above, so a player who has just joined is already in the rows it is
    // read from.
    data["guild"] = GuildDoc(context.db, idx, context.gamerId);
    return EndpointResult::Data(std::move(data));
}

// Tries guilds in order of preference and joins the first that is open and has room. Guilds that
// need approval are passed over, so this path never files a request.
EndpointResult QuickJoin(EndpointContext& context) {
    RunBots(context.db, context.now, context.idSeed);
    if (MembershipOf(context.db, context.gamerId)) return Refuse(Error::AlreadyJoined);
    const std::optional<Profile> profile = ProfileOf(context.db, context.body);
    if (!profile) return Refuse(Error::InvalidRequest);
    std::vector<int> order;
    // The client's candidates go first, in the order given. A value that is not an array refuses
    // the whole request, but a single entry that is no integer or does not fit an int is just
    // skipped.
    if (const engine::Json* candidates = context.body.Find("candidate_guild_idxes")) {
        if (!candidates->IsArray()) return Refuse(Error::InvalidRequest);
        for (const engine::Json& idx : candidates->AsArray())
            if (idx.IsInt() && idx.AsInt() >= kInt32.min && idx.AsInt() <= kInt32.max)
                order.push_back(static_cast<int>(idx.AsInt()));
    }
    // The open guilds follow as a fallback, highest level first. A guild may then appear twice in
    // the list, which does no harm: it was either joined at its first turn, ending the loop, or
    // passed over.
    auto all = context.db.Prepare(
        "SELECT guild_idx FROM guilds WHERE disbanded = 0 AND join_type = 'FREE' ORDER BY level DESC, "
        "guild_idx");
    while (all.Step()) order.push_back(static_cast<int>(all.Int(0)));
    for (int idx : order) {
        // The candidates come straight from the body, so their existence and join type have to be
        // checked here, though the rows from the query above already meet the join type.
        if (!GuildExists(context.db, idx) || JoinTypeOfGuild(context.db, idx) != "FREE") continue;
        if (MemberCount(context.db, idx) >= MaxMemberCount(context.db, idx)) continue;
        AddMember(context.db, idx, context.gamerId, kMember, *profile, context.now);
        SystemLine(context.db, idx, "guild_sys_joined", context.gamerId, context.gamerId, context.now);
        return EndpointResult::Data(One("guild", GuildDoc(context.db, idx, context.gamerId)));
    }
    return Refuse(Error::NotFound);
}

EndpointResult CancelJoinRequest(EndpointContext& context) {
    const auto guildIdx = WholeNumber(context.body, "guild_idx", kInt32);
    if (!guildIdx) return Refuse(Error::InvalidRequest);
    auto exists =
        context.db.Prepare("SELECT 1 FROM guild_join_requests WHERE guild_idx = ? AND gamer_id = ?");
    exists.Bind(1, *guildIdx).Bind(2, context.gamerId);
    // Must be read before the DELETE, as it tells whether there was a request to cancel. Canceling
    // twice is no error: the second reply simply carries false.
    const bool had = exists.Step();
    context.db.Prepare("DELETE FROM guild_join_requests WHERE guild_idx = ? AND gamer_id = ?")
        .Bind(1, *guildIdx)
        .Bind(2, context.gamerId)
        .Run();
    return EndpointResult::Data(One("canceled", had));
}

EndpointResult ListMyJoinRequests(EndpointContext& context) {
    auto read = context.db.Prepare(
        "SELECT guild_idx FROM guild_join_requests WHERE gamer_id = ? ORDER BY created_at, guild_idx");
    // Oldest first, with the guild number settling equal times. A player without requests gets an
    // empty array, not a refusal.
    read.Bind(1, context.gamerId);
    engine::Json guilds = engine::Json::MakeArray();
    while (read.Step()) guilds.Push(read.Int(0));
    return EndpointResult::Data(One("guild_idxes", std::move(guilds)));
}

EndpointResult LeaveGuild(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    // RemoveMember also reports whether the guild came to an end with this departure, which
    // decides both the chat line and the reply.
    const bool disbanded = RemoveMember(context.db, member.member.guildIdx, context.gamerId, context.now);
    // A disbanded guild gets no line about the leaving, since nobody is left there to read it.
    if (!disbanded)
        SystemLine(context.db, member.member.guildIdx, "guild_sys_left", context.gamerId, context.gamerId,
                   context.now);
    return EndpointResult::Data(One("disbanded", disbanded));
}

// The player's guild, or none: this read answers a player outside a guild without refusing.
EndpointResult GetMyGuild(EndpointContext& context) {
    RunBots(context.db, context.now, context.idSeed);
    auto membership = MembershipOf(context.db, context.gamerId);
    if (!membership) return EndpointResult::Data(One("guild", engine::Json()));
    // This read also records the visit. The time is written before the guild document is built, so
    // the document is read from rows that already hold it.
    context.db.Prepare("UPDATE guild_members SET last_active_at = ? WHERE gamer_id = ?")
        .Bind(1, context.now.Ticks())
        .Bind(2, context.gamerId)
        .Run();
    return EndpointResult::Data(One("guild", GuildDoc(context.db, membership->guildIdx, context.gamerId)));
}

EndpointResult GetHistory(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult ListServerGuilds(EndpointContext& context) {
    RunBots(context.db, context.now, context.idSeed);
    const auto own = MembershipOf(context.db, context.gamerId);
    auto read = context.db.Prepare(
        "SELECT guild_idx FROM guilds WHERE disbanded = 0 AND guild_idx <> ? ORDER BY level DESC, guild_idx");
    // A player without a guild binds 0 so that the comparison still has a number to work with. A
    // NULL there would make it NULL for each row and leave the list empty.
    read.Bind(1, own ? own->guildIdx : 0);
    engine::Json guilds = engine::Json::MakeArray();
    const int pageSize = ConstantsOf(context.db).listPageSize;
    // The page is counted here and not with a LIMIT, because full guilds are dropped inside the
    // loop. With a page of 2 and the guilds A (full), B and C, the reply holds B and C; LIMIT 2
    // would have left only B.
    while (read.Step() && static_cast<int>(guilds.size()) < pageSize) {
        const int idx = static_cast<int>(read.Int(0));
        if (MemberCount(context.db, idx) >= MaxMemberCount(context.db, idx)) continue;
        guilds.Push(GuildDoc(context.db, idx, context.gamerId));
    }
    return EndpointResult::Data(One("guilds", std::move(guilds)));
}

// A LIKE pattern that matches the keyword as written: its own wildcards are escaped.
std::string ContainsPattern(std::string_view keyword) {
    std::string pattern = "%";
    for (char c : keyword) {
        // The backslash is escaped as well, since it is the ESCAPE character of the query. The
        // keyword a_b becomes %a\_b%, which matches a real underscore and not any character in its
        // place.
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

EndpointResult SearchGuild(EndpointContext& context) {
    const std::string keyword = TextOf(context.body, "keyword");
    // An empty keyword would turn into a pattern that matches every name and return an arbitrary
    // guild. It is answered as no match instead, as is one of more than 64 bytes.
    if (keyword.empty() || keyword.size() > 64) return EndpointResult::Data(One("guild", engine::Json()));
    // The exact name is tried first because the pattern search takes the lowest guild number. With
    // "wolfpack" as the older guild and "wolf" as the newer, a search for "wolf" would otherwise
    // return "wolfpack".
    auto exact = context.db.Prepare("SELECT guild_idx FROM guilds WHERE disbanded = 0 AND name_key = ?");
    exact.Bind(1, NameKey(keyword));
    if (exact.Step())
        return EndpointResult::Data(
            One("guild", GuildDoc(context.db, static_cast<int>(exact.Int(0)), context.gamerId)));
    auto like = context.db.Prepare(
        "SELECT guild_idx FROM guilds WHERE disbanded = 0 AND name_key LIKE ? ESCAPE '\\' ORDER BY guild_idx "
        "LIMIT 1");
    // The keyword is put into key form before it is escaped, because name_key holds lower-case
    // names; the escaping adds characters that belong only to the pattern.
    like.Bind(1, ContainsPattern(NameKey(keyword)));
    if (like.Step())
        return EndpointResult::Data(
            One("guild", GuildDoc(context.db, static_cast<int>(like.Int(0)), context.gamerId)));
    return EndpointResult::Data(One("guild", engine::Json()));
}

EndpointResult GetGuildByUid(EndpointContext& context) {
    const auto guildIdx = WholeNumber(context.body, "guild_idx", kInt32);
    if (!guildIdx) return Refuse(Error::InvalidRequest);
    // An unknown number is refused with NotFound, unlike SearchGuild, which answers a miss with an
    // empty guild.
    if (!GuildExists(context.db, static_cast<int>(*guildIdx))) return Refuse(Error::NotFound);
    return EndpointResult::Data(
        One("guild", GuildDoc(context.db, static_cast<int>(*guildIdx), context.gamerId)));
}

EndpointResult GetGroupRanking(EndpointContext& context) {
    RunBots(context.db, context.now, context.idSeed);
    const auto own = MembershipOf(context.db, context.gamerId);
    // The left join keeps guilds that have no member rows, and counting m.gamer_id gives them 0,
    // where COUNT(*) would give 1. Equal power is settled by the lower guild number, so the order
    // does not change between calls.
    auto read = context.db.Prepare(
        "SELECT g.guild_idx, g.name, g.icon, g.level, COUNT(m.gamer_id), CAPPED_SUM(m.combat_power) AS "
        "power "
        "FROM guilds g LEFT JOIN guild_members m ON m.guild_idx = g.guild_idx WHERE g.disbanded = 0 "
        "GROUP BY g.guild_idx ORDER BY power DESC, g.guild_idx");
    engine::Json ranking = engine::Json::MakeArray();
    // Stays without a number for a player who is in no ranked guild.
    engine::Json myRank;
    int rank = 0;
    while (read.Step()) {
        // Every row takes the next place, so two guilds of equal power get different ranks, such
        // as 3 and 4.
        ++rank;
        const int idx = static_cast<int>(read.Int(0));
        if (own && own->guildIdx == idx) myRank = rank;
        // The loop goes on instead of stopping after ten rows, because the player's own guild may
        // stand lower: one in 14th place sets my_rank to 14 without adding a row.
        if (rank > kRankingSize) continue;
        engine::Json row = engine::Json::MakeObject();
        row["guild_idx"] = idx;
        row["guild_name"] = read.Text(1);
        row["guild_icon"] = read.Int(2);
        row["guild_level"] = read.Int(3);
        row["member_count"] = read.Int(4);
        row["max_member_count"] = MaxMemberCount(context.db, idx);
        row["daily_combat_power_total"] = read.Int(5);
        ranking.Push(std::move(row));
    }
    engine::Json data = engine::Json::MakeObject();
    data["ranking"] = std::move(ranking);
    data["server_group_num"] = kRankingGroup;
    data["my_rank"] = std::move(myRank);
    data["my_guild_idx"] = own ? engine::Json(own->guildIdx) : engine::Json();
    return EndpointResult::Data(std::move(data));
}

EndpointResult GetMyCombatPower(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult SetMyCombatPower(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    // A value that is missing or outside the kStrength bounds is refused, and the stored power
    // stays as it was.
    const auto power = WholeNumber(context.body, "combat_power", kStrength);
    if (!power) return Refuse(Error::InvalidRequest);
    // GetGroupRanking sums this column over the members, so a new value counts from the next
    // ranking read on. A player has one membership at a time, so gamer_id alone picks the row.
    context.db.Prepare("UPDATE guild_members SET combat_power = ? WHERE gamer_id = ?")
        .Bind(1, *power)
        .Bind(2, context.gamerId)
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult GetMainRedDot(EndpointContext& context) {
    RunBots(context.db, context.now, context.idSeed);
    engine::Json data = engine::Json::MakeObject();
    const auto membership = MembershipOf(context.db, context.gamerId);
    // The flags start as false so that a player outside a guild gets a complete reply with nothing
    // lit, not a refusal.
    bool joinRequest = false, donation = false, discount = false, mission = false, progress = false;
    if (membership) {
        // Only officers can review requests, so only they are shown the badge for waiting ones.
        // One row is enough to light it, hence no count.
        if (IsOfficer(*membership)) {
            auto pending = context.db.Prepare("SELECT 1 FROM guild_join_requests WHERE guild_idx = ?");
            pending.Bind(1, membership->guildIdx);
            joinRequest = pending.Step();
        }
        // Each badge is worked out on its own and not inside the combined condition below, where
        // the short circuit would leave later flags unset once one is true.
        donation = DonationBadge(context);
        discount = DiscountBadge(context, membership->guildIdx);
        mission = QuestMissionBadge(context);
        progress = QuestProgressBadge(context, membership->guildIdx);
    }
    data["red_dot"] = joinRequest || donation || discount || mission || progress;
    data["has_guild"] = membership.has_value();
    data["join_request"] = joinRequest;
    data["donation"] = donation;
    data["discount"] = discount;
    data["quest_mission"] = mission;
    data["quest_progress"] = progress;
    return EndpointResult::Data(std::move(data));
}

// As the handlers are local to this file, these lines are what makes them reachable by path. The
// line for a new handler must use the path the client calls, as nothing else connects the two.
GUILD_GRANT("/guild/createGuild", CreateGuild);
GUILD_GRANT("/guild/joinGuild", JoinGuild);
GUILD_PATH("/guild/cancelJoinRequest", CancelJoinRequest);
GUILD_PATH("/guild/listMyJoinRequests", ListMyJoinRequests);
GUILD_GRANT("/guild/leaveGuild", LeaveGuild);
GUILD_PATH("/guild/getMyGuild", GetMyGuild);
GUILD_PATH("/guild/getHistory", GetHistory);
GUILD_PATH("/guild/listServerGuilds", ListServerGuilds);
GUILD_PATH("/guild/searchGuild", SearchGuild);
GUILD_PATH("/guild/getGuildByUid", GetGuildByUid);
GUILD_GRANT("/guild/quickJoin", QuickJoin);
GUILD_PATH("/guild/getGroupRanking", GetGroupRanking);
GUILD_PATH("/guild/getMyCombatPower", GetMyCombatPower);
GUILD_PATH("/guild/setMyCombatPower", SetMyCombatPower);
GUILD_PATH("/guild/getMainRedDot", GetMainRedDot);

}  // namespace
}  // namespace cb::local::guild
