// Stage clears and the stage ranking: each account's latest clear of every stage, the clear
// records that other players see on a stage, the board of the highest cleared stage, and likes,
// one per ranked player a day. Rival players fill the boards from the first account on.
#include <fmt/format.h>

#include "localserver/families/content_limits.h"
#include "localserver/families/ranking_likes.h"
#include "localserver/families/rivals.h"
#include "localserver/local_accounts.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

constexpr int kFirstNormalStage = 2001;
constexpr int kMaxUnits = 13;
// A unit's picks in one battle: one a card offer, and a battle makes far fewer offers than this.
constexpr int64_t kMaxUnitPicks = 100;
constexpr int kClearListSize = 20;
constexpr int kBoardSize = 50;
constexpr int kRankingGroup = 1;

// The refusals of a like, each with a text of its own on the client ("server_error_{code}").
constexpr int kAlreadyLikedToday = 6101;
constexpr int kOwnEntry = 6102;
constexpr int kNoSuchPlayer = 6103;

const SchemaRegistration kStageTables(R"(
CREATE TABLE IF NOT EXISTS stage_clears (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    stage_id INTEGER NOT NULL,
    record TEXT NOT NULL,
    atk INTEGER NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    version INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (gamer_id, stage_id));
CREATE TABLE IF NOT EXISTS ranking_likes (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    liked_gamer_id TEXT NOT NULL,
    day TEXT NOT NULL,
    PRIMARY KEY (gamer_id, liked_gamer_id, day));
CREATE INDEX IF NOT EXISTS ranking_likes_received ON ranking_likes (liked_gamer_id);
)");

// Each player's highest normal stage with its clear's attack, kept by the store itself whatever
// writes the clears, in the board's order: the board reads its first rows and counts the rows
// ahead of the caller, rather than finding every player's highest clear at each read.
constexpr std::string_view kBestOfPlayer =
    "INSERT INTO stage_bests SELECT gamer_id, MAX(stage_id), atk FROM stage_clears "
    "WHERE gamer_id = {0} AND stage_id < 3000 GROUP BY gamer_id";

// Sets a player's kept best again after `event` on one of its normal clears (`row`: NEW or OLD).
// A clear's player and stage never change, so the row before or after an update is the same one.
std::string KeepBestAfter(std::string_view event, std::string_view row) {
    const std::string player = fmt::format("{}.gamer_id", row);
    return fmt::format(
        "CREATE TRIGGER IF NOT EXISTS stage_bests_after_{0} AFTER {0} ON stage_clears WHEN {1}.stage_id < "
        "3000 BEGIN DELETE FROM stage_bests WHERE gamer_id = {2}; {3}; END;",
        event, row, player, fmt::format(fmt::runtime(kBestOfPlayer), player));
}

const SchemaRegistration kStageBests(
    R"(
CREATE TABLE IF NOT EXISTS stage_bests (
    gamer_id TEXT PRIMARY KEY,
    stage_id INTEGER NOT NULL,
    atk INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS stage_bests_board ON stage_bests (stage_id DESC, atk DESC, gamer_id);
)" + KeepBestAfter("insert", "NEW") +
    KeepBestAfter("update", "NEW") + KeepBestAfter("delete", "OLD") +
    // A store from before the kept bests gets them at its first open.
    "INSERT INTO stage_bests SELECT gamer_id, MAX(stage_id), atk FROM stage_clears WHERE stage_id < 3000 "
    "AND NOT EXISTS (SELECT 1 FROM stage_bests) GROUP BY gamer_id;");

// The numbers of a clear, in the order its record keeps them, and what the boards' 32-bit rows hold.
// The player's level is at most the level table's last; the client sends 0.
std::vector<WholeField> ClearNumbers(LocalDatabase& db) {
    return {{"profile_border", kInt32},
            {"profile_icon", kInt32},
            {"equip_weapon", kInt32},
            {"equip_body", kInt32},
            {"atk", kNonNegativeInt32},
            {"applied_pass_type", kInt32},
            {"user_level", {0, MaxPlayerLevel(db)}}};
}

void StoreClear(LocalDatabase& db, const std::string& gamerId, int64_t stageId, const engine::Json& record,
                const std::string& now) {
    db.Prepare(
          "INSERT INTO stage_clears (gamer_id, stage_id, record, atk, created_at, updated_at) VALUES (?, ?, "
          "?, ?, ?, "
          "?) ON CONFLICT(gamer_id, stage_id) DO UPDATE SET record = excluded.record, atk = excluded.atk, "
          "updated_at = excluded.updated_at, version = version + 1")
        .Bind(1, gamerId)
        .Bind(2, stageId)
        .Bind(3, record.Dump())
        .Bind(4, record["atk"].AsInt())
        .Bind(5, now)
        .Bind(6, now)
        .Run();
}

const AccountCreatedRegistration kRivalPlayers([](LocalDatabase& db, const std::string&,
                                                  const std::string& now) {
    SeedRivalAccounts(db, now);
    for (const Rival& rival : kRivals) {
        for (int stage = kFirstNormalStage; stage <= rival.highestStage; stage += 3) {
            engine::Json record = engine::Json::MakeObject();
            record["profile_border"] = rival.frame;
            record["profile_icon"] = rival.icon;
            record["equip_weapon"] = rival.weaponSkin;
            record["equip_body"] = rival.heroSkin;
            record["atk"] = rival.atk - (rival.highestStage - stage) * 40;
            record["applied_pass_type"] = rival.passType;
            record["user_level"] = 1 + (stage - kFirstNormalStage) / 2;
            engine::Json unit = engine::Json::MakeObject();
            unit["unit_type"] = 0;
            unit["unit_level"] = 5;
            record["units_info"] = engine::Json(engine::Json::Array{unit});
            StoreClear(db, rival.gamerId, stage, record, now);
        }
    }
});

// A clear is checked whole before anything is stored: a stage of the stage table, whole numbers
// that the boards hold, and units that name a unit type and a count of picks.
EndpointResult StageClear(EndpointContext& context) {
    auto stageId = WholeNumber(context.body, "stage_id");
    if (!stageId || !IsStage(context.db, *stageId))
        return EndpointResult::Refuse("stage_id must be a stage of the stage table");
    engine::Json record = engine::Json::MakeObject();
    if (auto unfit = ReadWholeFields(context.body, ClearNumbers(context.db), record))
        return EndpointResult::Refuse(fmt::format("{} must be a whole number the boards hold", *unfit));
    const engine::Json* units = context.body.Find("units_info");
    if (!units || !units->IsArray() || units->size() > kMaxUnits)
        return EndpointResult::Refuse("units_info must be a list of at most 13 units");
    engine::Json kept = engine::Json::MakeArray();
    for (const engine::Json& unit : units->AsArray()) {
        auto type = WholeNumber(unit, "unit_type", {0, kLastUnitType});
        auto level = WholeNumber(unit, "unit_level", {1, kMaxUnitPicks});
        if (!type || !level)
            return EndpointResult::Refuse("each unit has a unit type and a unit_level of 1 to 100");
        engine::Json one = engine::Json::MakeObject();
        one["unit_type"] = *type;
        one["unit_level"] = *level;
        kept.Push(std::move(one));
    }
    record["units_info"] = std::move(kept);
    StoreClear(context.db, context.gamerId, *stageId, record, IsoText(context.now));
    return EndpointResult::Data(engine::Json::MakeObject());
}

// One clear with its player, as the rows of both boards carry it.
engine::Json ClearRow(Statement& read) {
    engine::Json row = engine::Json::Parse(read.Text(2));
    row["gamerId"] = read.Text(0);
    row["nick_name"] = read.Text(1);
    row["stage_id"] = read.Int(3);
    return row;
}

EndpointResult StageClearList(EndpointContext& context) {
    auto stageId = WholeNumber(context.body, "stage_id");
    if (!stageId) return EndpointResult::Refuse("stage_id must be a whole number");
    auto read = context.db.Prepare(
        "SELECT c.gamer_id, a.nick_name, c.record, c.stage_id, c.created_at, c.updated_at, c.version "
        "FROM stage_clears c JOIN accounts a ON a.gamer_id = c.gamer_id "
        "WHERE c.stage_id = ? ORDER BY c.updated_at DESC, c.gamer_id LIMIT ?");
    read.Bind(1, *stageId).Bind(2, kClearListSize);
    engine::Json list = engine::Json::MakeArray();
    while (read.Step()) {
        engine::Json row = ClearRow(read);
        row.AsObject().Erase("equip_weapon");
        row.AsObject().Erase("equip_body");
        row.AsObject().Erase("user_level");
        row["createdAt"] = read.Text(4);
        row["updatedAt"] = read.Text(5);
        row["__v"] = read.Int(6);
        list.Push(std::move(row));
    }
    return EndpointResult::Data(std::move(list));
}

// The columns of a board row: the player's highest clear as ClearRow reads it, then the likes the
// player received.
constexpr std::string_view kBoardColumns =
    "c.gamer_id, a.nick_name, c.record, c.stage_id, "
    "(SELECT COUNT(*) FROM ranking_likes l WHERE l.liked_gamer_id = b.gamer_id)";
constexpr int kLikesColumn = 4;

// A row of the board: the player's highest clear, its rank and the likes the player received.
engine::Json BoardRow(Statement& read, int rank) {
    engine::Json row = ClearRow(read);
    row["rank"] = rank;
    row["like"] = read.Int(kLikesColumn);
    row["ranking_group"] = kRankingGroup;
    return row;
}

// The caller's row and rank: one past the players ranked ahead of it (a higher stage, the same
// with a stronger attack, or both the same and an earlier gamer id). Nothing when the caller
// cleared no normal stage.
std::optional<std::pair<int, engine::Json>> CallerRow(LocalDatabase& db, const std::string& gamerId) {
    auto ahead = db.Prepare(
        "SELECT COUNT(*) FROM stage_bests b, stage_bests me WHERE me.gamer_id = ?1 AND "
        "(b.stage_id > me.stage_id OR (b.stage_id = me.stage_id AND b.atk > me.atk) OR "
        "(b.stage_id = me.stage_id AND b.atk = me.atk AND b.gamer_id < me.gamer_id)) AND "
        "b.gamer_id NOT IN (SELECT gamer_id FROM accounts WHERE banned != 0)");
    ahead.Bind(1, gamerId).Step();
    auto read = db.Prepare(fmt::format(
        "SELECT {} FROM stage_bests b JOIN stage_clears c ON c.gamer_id = b.gamer_id AND c.stage_id = "
        "b.stage_id JOIN accounts a ON a.gamer_id = b.gamer_id WHERE b.gamer_id = ? AND a.banned = 0",
        kBoardColumns));
    read.Bind(1, gamerId);
    if (!read.Step()) return std::nullopt;
    const int rank = static_cast<int>(ahead.Int(0)) + 1;
    return std::pair{rank, BoardRow(read, rank)};
}

// The board of the highest normal stage each player cleared; ties go to the stronger attack.
EndpointResult StageRanking(EndpointContext& context) {
    auto read = context.db.Prepare(fmt::format(
        "SELECT {} FROM stage_bests b JOIN stage_clears c ON c.gamer_id = b.gamer_id AND c.stage_id = "
        "b.stage_id JOIN accounts a ON a.gamer_id = b.gamer_id WHERE a.banned = 0 "
        "ORDER BY b.stage_id DESC, b.atk DESC, b.gamer_id LIMIT ?",
        kBoardColumns));
    read.Bind(1, kBoardSize);
    engine::Json board = engine::Json::MakeArray();
    engine::Json mine;
    std::optional<int> myRank;
    while (read.Step()) {
        engine::Json row = BoardRow(read, static_cast<int>(board.size()) + 1);
        if (read.Text(0) == context.gamerId) {
            myRank = static_cast<int>(board.size()) + 1;
            mine = row;
        }
        board.Push(std::move(row));
    }
    if (!myRank) {
        if (auto caller = CallerRow(context.db, context.gamerId)) {
            myRank = caller->first;
            mine = std::move(caller->second);
        }
    }
    engine::Json data = engine::Json::MakeObject();
    data["rankingData"] = std::move(board);
    data["myRankingInfo"] = std::move(mine);
    data["myRanking"] = myRank ? engine::Json(*myRank) : engine::Json();
    return EndpointResult::Data(std::move(data));
}

EndpointResult LikeRankingUser(EndpointContext& context) {
    std::string liked = TextOf(context.body, "gamerId");
    if (liked.empty() || !LocalAccounts::Find(context.db, liked))
        return EndpointResult::Refuse("gamerId must name a ranked player", kNoSuchPlayer);
    if (liked == context.gamerId)
        return EndpointResult::Refuse("a player cannot like their own entry", kOwnEntry);
    std::string day = RankingLikes::Day(context.now);
    engine::Json before = RankingLikes::LikedOn(context.db, context.gamerId, day);
    for (const engine::Json& id : before.AsArray())
        if (id.AsString() == liked) return EndpointResult::Refuse("already liked today", kAlreadyLikedToday);
    context.db.Prepare("INSERT INTO ranking_likes (gamer_id, liked_gamer_id, day) VALUES (?, ?, ?)")
        .Bind(1, context.gamerId)
        .Bind(2, liked)
        .Bind(3, day)
        .Run();
    auto account = LocalAccounts::Find(context.db, context.gamerId);
    engine::Json user = engine::Json::MakeObject();
    user["gamerId"] = account->gamerId;
    user["countryCode"] = account->country;
    user["createdAt"] = account->createdAt;
    user["nick_name"] = account->nickName;
    user["nick_name_change_count"] = account->nickChangeCount;
    user["claimed_daily_like_reward"] = true;
    user["daily_ranking_like_gamer_id"] = RankingLikes::LikedOn(context.db, context.gamerId, day);
    engine::Json data = engine::Json::MakeObject();
    data["userDataObject"] = std::move(user);
    data["claimedBonusReward"] = before.empty();  // the day's first like earns the bonus
    return EndpointResult::Data(std::move(data));
}

const EndpointRegistration kClear({"/stage/clear", Access::Account, &StageClear});
const EndpointRegistration kClearList({"/stage/getRank", Access::Account, &StageClearList});
const EndpointRegistration kRanking({"/ranking/getStageRanking", Access::Account, &StageRanking});
const EndpointRegistration kLike({"/ranking/likeRankingUser", Access::Account, &LikeRankingUser});

}  // namespace

std::string RankingLikes::Day(engine::DateTime now) { return IsoText(now).substr(0, 10); }

int64_t RankingLikes::ReceivedBy(LocalDatabase& db, const std::string& gamerId) {
    auto read = db.Prepare("SELECT COUNT(*) FROM ranking_likes WHERE liked_gamer_id = ?");
    read.Bind(1, gamerId).Step();
    return read.Int(0);
}

engine::Json RankingLikes::LikedOn(LocalDatabase& db, const std::string& gamerId, const std::string& day) {
    auto read =
        db.Prepare("SELECT liked_gamer_id FROM ranking_likes WHERE gamer_id = ? AND day = ? ORDER BY rowid");
    read.Bind(1, gamerId).Bind(2, day);
    engine::Json ids = engine::Json::MakeArray();
    while (read.Step()) ids.Push(read.Text(0));
    return ids;
}

}  // namespace cb::local
