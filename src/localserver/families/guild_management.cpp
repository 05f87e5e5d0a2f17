// The guild family's management paths: the officers' edits of the guild, the handling of members
// and the review of join requests. The leader alone renames, changes the icon and the join type,
// sets ranks and hands the lead on; officers edit the texts, kick and review requests.
#include "localserver/families/guild_store.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_database.h"

namespace cb::local::guild {
namespace {

// The applicants each guild turned down, so that a rejection retried is answered as it was.
const SchemaRegistration kRejections(R"(
CREATE TABLE IF NOT EXISTS guild_rejections (
    guild_idx INTEGER NOT NULL,
    gamer_id TEXT NOT NULL,
    PRIMARY KEY (guild_idx, gamer_id));
)");

// Used when the body gives no usable "limit"; ListJoinRequests then clamps the value to 0 through
// kMaxRequestPage.
constexpr int kDefaultRequestPage = 50;
constexpr int kMaxRequestPage = 100;
// Icons are numbered from 1, so the accepted values are 1 through 8, both ends included.
constexpr int kFlagCount = 8;

// A check result that is either a refusal or a cleared member. Callers must return the refusal, if
// set, before they use the member: for a requester who is in no guild the member is only a default
// value.
struct Officer {
    Membership member;
    std::optional<EndpointResult> refusal;
};

// The requester as a member of the rank a path needs.
Officer RequireRank(EndpointContext& context, bool leaderOnly) {
    MemberContext member = RequireMember(context);
    // A requester outside a guild gets the refusal RequireMember chose, not NoPermission, which is
    // kept for members whose rank is too low.
    if (member.refusal) return {{}, member.refusal};
    // The leader-only test compares the rank exactly, so a sub-leader fails it. The wider test
    // leaves the decision to IsOfficer.
    const bool allowed = leaderOnly ? member.member.rank == kLeader : IsOfficer(member.member);
    if (!allowed) return {member.member, Refuse(Error::NoPermission)};
    return {member.member, std::nullopt};
}

// Handlers call this after their writes, so the guild document is read from the changed rows and
// the client needs no second request to see the result.
EndpointResult GuildReply(EndpointContext& context, int guildIdx) {
    return EndpointResult::Data(One("guild", GuildDoc(context.db, guildIdx, context.gamerId)));
}

// A member of the same guild, by the body's "target_gamer_id".
std::optional<Membership> TargetIn(EndpointContext& context, int guildIdx) {
    const std::string target = TextOf(context.body, "target_gamer_id");
    if (target.empty()) return std::nullopt;
    auto membership = MembershipOf(context.db, target);
    // An empty id, a player in no guild and a member of another guild all come out as nullopt.
    // Callers can therefore change a member row by gamer_id alone once this has returned a value.
    if (!membership || membership->guildIdx != guildIdx) return std::nullopt;
    return membership;
}

// Shared by the notice and the intro, which differ in body key, column, byte limit and the refusal
// for a text that is too long. Any officer may use it, not just the leader.
EndpointResult UpdateText(EndpointContext& context, std::string_view key, std::string_view column,
                          int maxBytes, bool intro) {
    Officer officer = RequireRank(context, false);
    if (officer.refusal) return *officer.refusal;
    // This test comes before TextOf, so a body without the text is refused and the stored one is
    // kept instead of being overwritten with a fallback.
    if (!HasText(context.body, key)) return Refuse(Error::InvalidRequest);
    const std::string text = TextOf(context.body, key);
    // The limit counts bytes, not characters: a character that takes three bytes in UTF-8 uses up
    // three of it. A text of exactly maxBytes still passes, and a longer one is refused, not cut.
    if (static_cast<int>(text.size()) > maxBytes) return intro ? RefuseIntro() : Refuse(Error::InvalidNotice);
    // A column name cannot be bound as a parameter, so one of two fixed statements is picked. Any
    // column other than "intro" ends up writing the notice, so a third text needs its own branch
    // here.
    const std::string sql = column == "intro" ? "UPDATE guilds SET intro = ? WHERE guild_idx = ?"
                                              : "UPDATE guilds SET notice = ? WHERE guild_idx = ?";
    context.db.Prepare(sql).Bind(1, text).Bind(2, officer.member.guildIdx).Run();
    return GuildReply(context, officer.member.guildIdx);
}

EndpointResult UpdateNotice(EndpointContext& context) {
    return UpdateText(context, "notice", "notice", ConstantsOf(context.db).noticeMaxBytes, false);
}

EndpointResult UpdateIntro(EndpointContext& context) {
    return UpdateText(context, "intro", "intro", ConstantsOf(context.db).introMaxBytes, true);
}

EndpointResult UpdateGuildIcon(EndpointContext& context) {
    Officer leader = RequireRank(context, true);
    if (leader.refusal) return *leader.refusal;
    const auto icon = WholeNumber(context.body, "guild_icon");
    if (!icon || *icon < 1 || *icon > kFlagCount) return Refuse(Error::InvalidRequest);
    // The flag the guild already has costs nothing: a retry after a lost reply is answered alike.
    auto current = context.db.Prepare("SELECT icon FROM guilds WHERE guild_idx = ?");
    current.Bind(1, leader.member.guildIdx);
    // A missing row counts as a change, and the short circuit keeps Int from being read when Step
    // found nothing. The comparison has to come before the UPDATE, or the old and new icons would
    // always match.
    const bool changed = !current.Step() || current.Int(0) != *icon;
    std::optional<engine::Json> wallet = StoredWallet(context.db, context.gamerId);
    // The charge is tried only for a real change, and a failed one returns before the UPDATE, so
    // the old icon stays. With the same icon the wallet goes into the reply uncharged.
    if (changed && !ChargeStoredGems(context, wallet, ConstantsOf(context.db).iconChangeGemCost))
        return Refuse(Error::NotEnoughGems);
    context.db.Prepare("UPDATE guilds SET icon = ? WHERE guild_idx = ?")
        .Bind(1, *icon)
        .Bind(2, leader.member.guildIdx)
        .Run();
    return PaidGuildReply(context, leader.member.guildIdx, wallet);
}

// Checks the form of the name, then its uniqueness, then the price, and writes last, so that a
// refusal at any step leaves the name and its key as they were.
EndpointResult UpdateGuildName(EndpointContext& context) {
    Officer leader = RequireRank(context, true);
    if (leader.refusal) return *leader.refusal;
    const std::string name = TextOf(context.body, "new_name");
    const Constants& constants = ConstantsOf(context.db);
    // The size is in bytes, which equals the number of characters for the names that pass, since
    // the loop below admits only ASCII letters and digits.
    bool valid = static_cast<int>(name.size()) >= constants.nameMinLength &&
                 static_cast<int>(name.size()) <= constants.nameMaxLength;
    std::string key;
    // One pass both checks the characters and builds the lower-case key: "Wolf7" gives "wolf7". A
    // bad character does not stop the loop, but the key is then thrown away, because the name is
    // refused before the key is used.
    for (char c : name) {
        valid = valid && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (!valid) return Refuse(Error::NameInvalid);
    // A rename to the guild's own name is done already: a retry after a lost reply is answered
    // alike, and costs nothing more.
    auto taken = context.db.Prepare("SELECT guild_idx FROM guilds WHERE name_key = ?");
    taken.Bind(1, key);
    // Uniqueness goes by the key, so "WOLF" collides with another guild's "wolf". A hit on the
    // leader's own guild is let through, which is what allows a change of case alone.
    if (taken.Step() && taken.Int(0) != leader.member.guildIdx) return Refuse(Error::NameDuplicated);
    auto current = context.db.Prepare("SELECT name FROM guilds WHERE guild_idx = ?");
    current.Bind(1, leader.member.guildIdx);
    // This compares the name as written, not the key: going from "wolf" to "Wolf" keeps the key
    // but is still a change and is charged.
    const bool changed = !current.Step() || current.Text(0) != name;
    std::optional<engine::Json> wallet = StoredWallet(context.db, context.gamerId);
    if (changed && !ChargeStoredGems(context, wallet, constants.nameChangeGemCost))
        return Refuse(Error::NotEnoughGems);
    // The name and its key must be written together, since duplicates are looked up by the key
    // alone.
    context.db.Prepare("UPDATE guilds SET name = ?, name_key = ? WHERE guild_idx = ?")
        .Bind(1, name)
        .Bind(2, key)
        .Bind(3, leader.member.guildIdx)
        .Run();
    return PaidGuildReply(context, leader.member.guildIdx, wallet);
}

int KicksToday(EndpointContext& context, int guildIdx) {
    auto read = context.db.Prepare("SELECT kicks FROM guild_days WHERE guild_idx = ? AND day = ?");
    read.Bind(1, guildIdx).Bind(2, DayKey(context.now));
    // The day's row is first created by a kick, so no row means that nobody has been removed on
    // that day. The count starts afresh when DayKey gives a new day.
    return read.Step() ? static_cast<int>(read.Int(0)) : 0;
}

// Whether the member's last coming or going in the guild, as its system lines in the chat keep
// them, was a removal.
bool WasLastKickedFrom(LocalDatabase& db, int guildIdx, std::string_view gamerId) {
    auto read = db.Prepare(
        "SELECT message FROM guild_chats WHERE guild_idx = ? AND type = 'SYSTEM' AND target_gamer_id = ? "
        "AND message IN ('guild_sys_joined', 'guild_sys_left', 'guild_sys_kicked') ORDER BY id DESC LIMIT 1");
    // The highest id is the latest line, and other system lines are filtered out by the query.
    // After joined, kicked, joined the newest is a joining, so the answer is false; after joined,
    // kicked it is true.
    read.Bind(1, guildIdx).Bind(2, gamerId);
    return read.Step() && read.Text(0) == "guild_sys_kicked";
}

EndpointResult KickMember(EndpointContext& context) {
    Officer officer = RequireRank(context, false);
    if (officer.refusal) return *officer.refusal;
    const std::string targetId = TextOf(context.body, "target_gamer_id");
    // The raw id is kept beside the lookup because a player who is already gone yields no target,
    // and the retry check still needs to know whom the request named.
    const auto target = TargetIn(context, officer.member.guildIdx);
    // One removed already is answered as his removal was: a retry after a lost reply finds him gone.
    if (!target && !targetId.empty() && WasLastKickedFrom(context.db, officer.member.guildIdx, targetId))
        return GuildReply(context, officer.member.guildIdx);
    if (!target) return Refuse(Error::TargetNotMember);
    // Nobody removes himself or the leader. The leader may remove sub-leaders and plain members,
    // while a sub-leader may remove plain members only.
    const bool allowed = targetId != context.gamerId && target->rank != kLeader &&
                         (officer.member.rank == kLeader || target->rank == kMember);
    if (!allowed) return Refuse(Error::NoPermission);
    // The count is read before this kick is added, so with a limit of 3 the counts 0, 1 and 2 pass
    // and 3 is refused. The limit belongs to the guild, not to the officer, and a retry answered
    // above never reaches it.
    if (KicksToday(context, officer.member.guildIdx) >= ConstantsOf(context.db).kickLimit)
        return Refuse(Error::KickLimit);
    RemoveMember(context.db, officer.member.guildIdx, targetId, context.now);
    // The first kick of a day inserts the row with 1 and later ones add to it. The key must come
    // from DayKey of the same time that KicksToday uses, or the limit would look at a different
    // row.
    context.db
        .Prepare(
            "INSERT INTO guild_days (guild_idx, day, kicks) VALUES (?, ?, 1) "
            "ON CONFLICT(guild_idx, day) DO UPDATE SET kicks = kicks + 1")
        .Bind(1, officer.member.guildIdx)
        .Bind(2, DayKey(context.now))
        .Run();
    // WasLastKickedFrom searches for this very message key, so renaming it here alone would make a
    // retried kick answer TargetNotMember.
    SystemLine(context.db, officer.member.guildIdx, "guild_sys_kicked", context.gamerId, targetId,
               context.now);
    return GuildReply(context, officer.member.guildIdx);
}

int SubLeaderCount(LocalDatabase& db, int guildIdx) {
    auto read = db.Prepare("SELECT COUNT(*) FROM guild_members WHERE guild_idx = ? AND rank = 'SUB_LEADER'");
    // COUNT without GROUP BY gives one row even when nothing matches, so the result of Step need
    // not be tested and an empty match reads as 0.
    read.Bind(1, guildIdx).Step();
    return static_cast<int>(read.Int(0));
}

// Moves a member between plain member and sub-leader. Leadership is outside its reach in both
// directions: it is not an accepted rank, and the leader is not an accepted target.
EndpointResult SetMemberRank(EndpointContext& context) {
    Officer leader = RequireRank(context, true);
    if (leader.refusal) return *leader.refusal;
    const std::string targetId = TextOf(context.body, "target_gamer_id");
    const std::string rank = TextOf(context.body, "new_rank");
    // "LEADER" is refused here because handing over the lead also has to demote the old leader and
    // update the guild row, which TransferLeader does.
    if (rank != kSubLeader && rank != kMember) return Refuse(Error::InvalidRequest);
    const auto target = TargetIn(context, leader.member.guildIdx);
    if (!target) return Refuse(Error::TargetNotMember);
    if (targetId == context.gamerId || target->rank == kLeader) return Refuse(Error::NoPermission);
    // Only a real promotion is measured against the limit. Naming a present sub-leader again
    // passes even when all the places are taken, so a repeated request gets the same reply, and a
    // demotion is never held up.
    if (rank == kSubLeader && target->rank != kSubLeader &&
        SubLeaderCount(context.db, leader.member.guildIdx) >= kMaxSubLeaders)
        return Refuse(Error::SubLeaderLimit);
    // No guild filter is needed, because TargetIn has already shown that this player's membership
    // is in the leader's guild.
    context.db.Prepare("UPDATE guild_members SET rank = ? WHERE gamer_id = ?")
        .Bind(1, rank)
        .Bind(2, targetId)
        .Run();
    return GuildReply(context, leader.member.guildIdx);
}

// Leadership is stored twice, as the rank in guild_members and as leader_gamer_id in guilds. The
// three updates belong together: with one left out, the two records would disagree or the guild
// would have two leaders or none.
EndpointResult TransferLeader(EndpointContext& context) {
    Officer leader = RequireRank(context, true);
    if (leader.refusal) return *leader.refusal;
    const std::string targetId = TextOf(context.body, "target_gamer_id");
    const auto target = TargetIn(context, leader.member.guildIdx);
    if (!target || targetId == context.gamerId) return Refuse(Error::TargetNotMember);
    // The old leader drops to plain member, not to sub-leader, so he loses the officer paths as
    // well. This also means that the transfer cannot push the guild over the sub-leader limit.
    context.db.Prepare("UPDATE guild_members SET rank = 'MEMBER' WHERE gamer_id = ?")
        .Bind(1, context.gamerId)
        .Run();
    context.db.Prepare("UPDATE guild_members SET rank = 'LEADER' WHERE gamer_id = ?").Bind(1, targetId).Run();
    context.db.Prepare("UPDATE guilds SET leader_gamer_id = ? WHERE guild_idx = ?")
        .Bind(1, targetId)
        .Bind(2, leader.member.guildIdx)
        .Run();
    SystemLine(context.db, leader.member.guildIdx, "guild_sys_leader", context.gamerId, targetId,
               context.now);
    return GuildReply(context, leader.member.guildIdx);
}

engine::Json RequestDocs(LocalDatabase& db, int guildIdx, int limit) {
    // The oldest request comes first, and gamer_id settles equal times so that the order is
    // stable. The inner join supplies the nick name and leaves out a request whose applicant has
    // no account row. The indexes read below follow the column order of this query.
    auto read = db.Prepare(
        "SELECT r.guild_idx, r.gamer_id, a.nick_name, r.level, r.profile_border, r.profile_icon, r.message, "
        "r.combat_power FROM guild_join_requests r JOIN accounts a ON a.gamer_id = r.gamer_id "
        "WHERE r.guild_idx = ? ORDER BY r.created_at, r.gamer_id LIMIT ?");
    read.Bind(1, guildIdx).Bind(2, limit);
    engine::Json list = engine::Json::MakeArray();
    while (read.Step()) {
        engine::Json doc = engine::Json::MakeObject();
        doc["guild_idx"] = read.Int(0);
        doc["gamerId"] = read.Text(1);
        doc["nick_name"] = read.Text(2);
        doc["level"] = read.Int(3);
        doc["profile_border"] = read.Int(4);
        doc["profile_icon"] = read.Int(5);
        doc["message"] = read.Text(6);
        doc["combat_power"] = read.Int(7);
        list.Push(std::move(doc));
    }
    return list;
}

std::string GuildJoinType(LocalDatabase& db, int guildIdx) {
    auto read = db.Prepare("SELECT join_type FROM guilds WHERE guild_idx = ?");
    read.Bind(1, guildIdx);
    // A guild without a row is reported as "FREE", so callers always get a usable type.
    return read.Step() ? read.Text(0) : std::string("FREE");
}

EndpointResult ListJoinRequests(EndpointContext& context) {
    Officer officer = RequireRank(context, false);
    if (officer.refusal) return *officer.refusal;
    // The clamp works on the 64-bit value before it is narrowed to int: 500 becomes 100 and -5
    // becomes 0. The lower bound matters because SQLite takes a negative LIMIT as no limit, while
    // 0 gives an empty list.
    const int64_t limit =
        std::clamp<int64_t>(IntOr(context.body, "limit", kDefaultRequestPage), 0, kMaxRequestPage);
    engine::Json data = engine::Json::MakeObject();
    data["requests"] = RequestDocs(context.db, officer.member.guildIdx, static_cast<int>(limit));
    data["join_type"] = GuildJoinType(context.db, officer.member.guildIdx);
    return EndpointResult::Data(std::move(data));
}

// The applicant's request, with the profile it was filed with.
std::optional<Profile> RequestOf(LocalDatabase& db, int guildIdx, std::string_view gamerId) {
    auto read = db.Prepare(
        "SELECT level, profile_border, profile_icon, combat_power FROM guild_join_requests "
        "WHERE guild_idx = ? AND gamer_id = ?");
    read.Bind(1, guildIdx).Bind(2, gamerId);
    if (!read.Step()) return std::nullopt;
    // The values are placed by position, so the order of the selected columns has to match the
    // order of Profile's fields.
    return Profile{static_cast<int>(read.Int(0)), static_cast<int>(read.Int(1)),
                   static_cast<int>(read.Int(2)), read.Int(3)};
}

// Shared by a fresh acceptance and a repeated one, so that both replies have the same shape.
EndpointResult AcceptedReply(EndpointContext& context, int guildIdx, const std::string& applicant) {
    engine::Json data = One("guild", GuildDoc(context.db, guildIdx, context.gamerId));
    data["accepted_gamer_id"] = applicant;
    return EndpointResult::Data(std::move(data));
}

EndpointResult AcceptJoinRequest(EndpointContext& context) {
    Officer officer = RequireRank(context, false);
    if (officer.refusal) return *officer.refusal;
    const int guildIdx = officer.member.guildIdx;
    const std::string applicant = TextOf(context.body, "target_gamer_id");
    // The profile filed with the request is what AddMember receives below, so the applicant need
    // not be present when an officer accepts him.
    const auto request = RequestOf(context.db, guildIdx, applicant);
    // An applicant who is in the guild already was let in: a retry after a lost reply is answered
    // as the acceptance was.
    if (!request && !applicant.empty() && TargetIn(context, guildIdx))
        return AcceptedReply(context, guildIdx, applicant);
    if (!request) return Refuse(Error::InvalidRequest);
    if (MembershipOf(context.db, applicant)) {
        // The applicant has found a guild in the meantime. The delete has no guild filter, so it
        // clears his requests to every guild and not just the one under review.
        context.db.Prepare("DELETE FROM guild_join_requests WHERE gamer_id = ?").Bind(1, applicant).Run();
        return Refuse(Error::AlreadyJoined);
    }
    // This refusal leaves the request in place, so an officer can accept it later once there is
    // room.
    if (MemberCount(context.db, guildIdx) >= MaxMemberCount(context.db, guildIdx)) return Refuse(Error::Full);
    AddMember(context.db, guildIdx, applicant, kMember, *request, context.now);
    SystemLine(context.db, guildIdx, "guild_sys_joined", context.gamerId, applicant, context.now);
    return AcceptedReply(context, guildIdx, applicant);
}

EndpointResult RejectJoinRequest(EndpointContext& context) {
    Officer officer = RequireRank(context, false);
    if (officer.refusal) return *officer.refusal;
    const std::string applicant = TextOf(context.body, "target_gamer_id");
    if (!RequestOf(context.db, officer.member.guildIdx, applicant)) {
        // A rejection done is answered as it was: a retry after a lost reply finds no request.
        auto rejected =
            context.db.Prepare("SELECT 1 FROM guild_rejections WHERE guild_idx = ? AND gamer_id = ?");
        rejected.Bind(1, officer.member.guildIdx).Bind(2, applicant);
        if (rejected.Step()) return EndpointResult::Data(engine::Json::MakeObject());
        return Refuse(Error::InvalidRequest);
    }
    // Limited to this guild: the applicant's requests to other guilds stay open.
    context.db.Prepare("DELETE FROM guild_join_requests WHERE guild_idx = ? AND gamer_id = ?")
        .Bind(1, officer.member.guildIdx)
        .Bind(2, applicant)
        .Run();
    // The pair is the primary key, so a player who applies again and is turned down again already
    // has a row. OR IGNORE lets that second rejection pass instead of failing on the duplicate.
    context.db.Prepare("INSERT OR IGNORE INTO guild_rejections (guild_idx, gamer_id) VALUES (?, ?)")
        .Bind(1, officer.member.guildIdx)
        .Bind(2, applicant)
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult UpdateJoinType(EndpointContext& context) {
    Officer leader = RequireRank(context, true);
    if (leader.refusal) return *leader.refusal;
    const std::string text = TextOf(context.body, "join_type");
    // Either the name or its number as text is accepted, so "1" and "APPROVAL" mean the same.
    // Anything else, a missing value included, becomes the empty string and is refused below.
    const std::string joinType = text == "FREE" || text == "0"       ? "FREE"
                                 : text == "APPROVAL" || text == "1" ? "APPROVAL"
                                                                     : "";
    if (joinType.empty()) return Refuse(Error::InvalidRequest);
    const int guildIdx = leader.member.guildIdx;
    // Must be read before the UPDATE, or it would always equal the new type and the chat line
    // would never be written.
    const bool changed = GuildJoinType(context.db, guildIdx) != joinType;
    context.db.Prepare("UPDATE guilds SET join_type = ? WHERE guild_idx = ?")
        .Bind(1, joinType)
        .Bind(2, guildIdx)
        .Run();
    if (changed) SystemLine(context.db, guildIdx, "guild_sys_join_type", context.gamerId, "", context.now);
    // An open guild takes in the waiting applicants, first come first, while it has room.
    if (joinType == "FREE") {
        // The ids are gathered in full before anyone is added, so the loop below does not write to
        // the database while this query is still being stepped. This runs whenever the request
        // asks for "FREE", even if the guild was open already.
        auto waiting = context.db.Prepare(
            "SELECT gamer_id FROM guild_join_requests WHERE guild_idx = ? ORDER BY created_at, gamer_id");
        waiting.Bind(1, guildIdx);
        std::vector<std::string> applicants;
        while (waiting.Step()) applicants.push_back(waiting.Text(0));
        for (const std::string& applicant : applicants) {
            const auto request = RequestOf(context.db, guildIdx, applicant);
            if (!request) continue;
            // Membership and room are read anew for each applicant, as each one let in changes the
            // count. With 28 of 30 places taken and five eligible applicants waiting, the first
            // two get in and the other three are passed over.
            if (MembershipOf(context.db, applicant) ||
                MemberCount(context.db, guildIdx) >= MaxMemberCount(context.db, guildIdx))
                continue;
            AddMember(context.db, guildIdx, applicant, kMember, *request, context.now);
            SystemLine(context.db, guildIdx, "guild_sys_joined", context.gamerId, applicant, context.now);
        }
    }
    return GuildReply(context, guildIdx);
}

// The handlers sit in an unnamed namespace and cannot be named from other files, so these lines
// are what ties each one to its request path. A new handler needs its own line here.
GUILD_PATH("/guild/management/updateNotice", UpdateNotice);
GUILD_PATH("/guild/management/updateIntro", UpdateIntro);
GUILD_PATH("/guild/management/updateGuildIcon", UpdateGuildIcon);
GUILD_PATH("/guild/management/updateGuildName", UpdateGuildName);
GUILD_PATH("/guild/management/kickMember", KickMember);
GUILD_PATH("/guild/management/setMemberRank", SetMemberRank);
GUILD_GRANT("/guild/management/transferLeader", TransferLeader);
GUILD_PATH("/guild/management/listJoinRequests", ListJoinRequests);
GUILD_PATH("/guild/management/acceptJoinRequest", AcceptJoinRequest);
GUILD_PATH("/guild/management/rejectJoinRequest", RejectJoinRequest);
GUILD_PATH("/guild/management/updateJoinType", UpdateJoinType);

}  // namespace
}  // namespace cb::local::guild
