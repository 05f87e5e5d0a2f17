// The horde dungeon's weekly season: from Friday 00:00 UTC to the next Friday, the moment the
// boards count down to. Each account keeps its best run of each server day (days 1, Friday, to 7);
// the season score is the sum of the daily bests. The rivals run every day of every season at an
// hour of their own, worked out from the season, so a board fills from the first account on and
// starts each season empty.
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "localserver/families/content_limits.h"
#include "localserver/families/horde_tables.h"
#include "localserver/families/ranking_likes.h"
#include "localserver/families/rivals.h"
#include "localserver/families/seeds.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

const SchemaRegistration kHordeTables(R"(
CREATE TABLE IF NOT EXISTS horde_runs (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    season TEXT NOT NULL,
    day INTEGER NOT NULL,
    score INTEGER NOT NULL,
    record TEXT NOT NULL,
    reached_at TEXT NOT NULL,
    PRIMARY KEY (gamer_id, season, day));
CREATE TABLE IF NOT EXISTS horde_tiers (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    season TEXT NOT NULL,
    tier INTEGER NOT NULL,
    PRIMARY KEY (gamer_id, season));
CREATE TABLE IF NOT EXISTS horde_claims (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    season TEXT NOT NULL,
    PRIMARY KEY (gamer_id, season));
)");

constexpr int kSeasonDays = 7;
constexpr int kBoardSize = 100;
constexpr int kNoRun = 0;
constexpr int kDayToCome = -1;
// Each tier is one group: its accounts and the rivals, who play in every tier.
constexpr int kFirstGroup = 1;
constexpr std::string_view kTierNames[] = {"Bronze",  "Silver", "Gold",        "Emerald",
                                           "Diamond", "Master", "GrandMaster", "Challenger"};
// The oldest season an account's tier is carried forward from, counted back from its last stored one.
constexpr int kMaxSeasonsCarried = 520;
// The first rank of each reward grade inside a tier.
constexpr std::array<int, 4> kGradeCutlines = {1, 6, 21, 51};

// The numbers of a horde run, in the order its record keeps them, and what the board's 32-bit rows
// hold; a score is at most what the horde stages' content allows.
std::vector<WholeField> RunNumbers(LocalDatabase& db) {
    return {{"profile_border", kInt32}, {"profile_icon", kInt32}, {"applied_pass_type", kInt32},
            {"equip_weapon", kInt32},   {"equip_body", kInt32},   {"score", {0, MaxHordeScore(db)}},
            {"atk", kNonNegativeInt32}};
}

struct Season {
    engine::DateTime start;  // the Friday 00:00 UTC it began
    std::string key;         // that Friday as "YYYY-MM-DD"
    int today = 1;           // the server day's number, 1 to 7
};

Season SeasonOf(engine::DateTime now) {
    const int sinceFriday = DaysSinceFriday(now);
    Season season;
    season.start = WeekStartingFriday(now);
    season.key = IsoText(season.start).substr(0, 10);
    season.today = sinceFriday + 1;
    return season;
}

// One account's standing in the season.
struct Standing {
    std::string gamerId, nickName;
    int64_t score = 0;
    std::string earliest, reached;  // the first run, and the moment the sum was reached
    std::array<int64_t, kSeasonDays> days{};
    engine::Json record;  // the numbers of its latest run
};

// A rival's run of one day: its score, and the minute of the day it is played (never in the
// day's first hour, so a season's first moments have an empty board). Its stage is one of the
// theme's, `lastStep` at most, and its level one a battle reaches: no more than a player can score.
struct RivalRun {
    int64_t score;
    int minuteOfDay;
};

RivalRun RivalRunOn(const Rival& rival, const Season& season, int day, int64_t lastStep) {
    const uint64_t roll = SeedHash(fmt::format("{}|{}|{}", season.key, rival.gamerId, day));
    const int64_t stage = std::min<int64_t>(1 + rival.hordeSkill / 2 + static_cast<int>(roll % 3), lastStep);
    const int64_t level =
        std::min<int64_t>(8 + rival.hordeSkill + static_cast<int>((roll >> 8) % 8), kMaxBattleLevel);
    const int kills = static_cast<int>((roll >> 16) % 400);
    constexpr int kMinutesAfterFirstHour = 23 * 60;
    return {stage * 100000 + level * 500 + 3 * 50 + 12 * 10 + kills,
            60 + static_cast<int>((roll >> 32) % kMinutesAfterFirstHour)};
}

std::string DateOfDay(const Season& season, int day) {
    return IsoText(season.start.AddDays(day - 1)).substr(0, 10);
}

Standing RivalStanding(const Rival& rival, const Season& season, engine::DateTime now, int64_t lastStep) {
    Standing standing{rival.gamerId, rival.nickName};
    for (int day = 1; day <= season.today; ++day) {
        const RivalRun run = RivalRunOn(rival, season, day, lastStep);
        const engine::DateTime at = season.start.AddDays(day - 1).AddMinutes(run.minuteOfDay);
        if (at > now) continue;
        standing.days[day - 1] = run.score;
        standing.score += run.score;
        if (standing.earliest.empty()) standing.earliest = IsoText(at);
        standing.reached = IsoText(at);
    }
    engine::Json record = engine::Json::MakeObject();
    record["profile_border"] = rival.frame;
    record["profile_icon"] = rival.icon;
    record["applied_pass_type"] = rival.passType;
    record["equip_weapon"] = rival.weaponSkin;
    record["equip_body"] = rival.heroSkin;
    record["atk"] = rival.atk;
    standing.record = std::move(record);
    return standing;
}

// Every account with a score this season, best first: the higher sum, then the earlier reaching,
// then the gamer id.
std::vector<Standing> Standings(LocalDatabase& db, const Season& season, engine::DateTime now) {
    std::vector<Standing> standings;
    auto read = db.Prepare(
        "SELECT r.gamer_id, a.nick_name, r.day, r.score, r.record, r.reached_at FROM horde_runs r "
        "JOIN accounts a ON a.gamer_id = r.gamer_id WHERE r.season = ? AND a.banned = 0 "
        "ORDER BY r.gamer_id, r.reached_at");
    read.Bind(1, season.key);
    while (read.Step()) {
        if (standings.empty() || standings.back().gamerId != read.Text(0))
            standings.push_back({read.Text(0), read.Text(1)});
        Standing& standing = standings.back();
        const int day = static_cast<int>(read.Int(2));
        if (day < 1 || day > kSeasonDays) continue;
        standing.days[day - 1] = read.Int(3);
        standing.score = SaturatingAdd(standing.score, read.Int(3));
        if (standing.earliest.empty()) standing.earliest = read.Text(5);
        standing.reached = read.Text(5);
        standing.record = engine::Json::Parse(read.Text(4));
    }
    for (const Rival& rival : kRivals) {
        Standing standing = RivalStanding(rival, season, now, LastHordeStageStep(db));
        if (standing.score > 0) standings.push_back(std::move(standing));
    }
    std::erase_if(standings, [](const Standing& s) { return s.score <= 0; });
    std::sort(standings.begin(), standings.end(), [](const Standing& a, const Standing& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.reached != b.reached) return a.reached < b.reached;
        return a.gamerId < b.gamerId;
    });
    return standings;
}

engine::Json Row(LocalDatabase& db, const Standing& standing, int rank) {
    engine::Json row = engine::Json::MakeObject();
    row["score"] = standing.score;
    row["earliestCreatedAt"] = standing.earliest;
    row["lastCreatedAt"] = standing.reached;
    row["updatedAt"] = standing.reached;
    row["gamerId"] = standing.gamerId;
    row["nick_name"] = standing.nickName;
    for (std::string_view key :
         {"profile_border", "profile_icon", "applied_pass_type", "equip_weapon", "equip_body", "atk"}) {
        const engine::Json* value = standing.record.IsObject() ? standing.record.Find(key) : nullptr;
        row[key] = value && value->IsInt() ? value->AsInt() : 0;
    }
    row["like"] = RankingLikes::ReceivedBy(db, standing.gamerId);
    row["ranking_group"] = kFirstGroup;
    row["rank"] = rank;
    return row;
}

// The player's seven days: the day's best, 0 for a day without a run, -1 for a day to come.
engine::Json DailyScores(const Season& season, const Standing* mine) {
    engine::Json days = engine::Json::MakeArray();
    for (int day = 1; day <= kSeasonDays; ++day) {
        engine::Json one = engine::Json::MakeObject();
        one["day"] = day;
        one["date"] = DateOfDay(season, day);
        one["score"] = day > season.today ? kDayToCome : mine ? mine->days[day - 1] : kNoRun;
        days.Push(std::move(one));
    }
    return days;
}

struct Board {
    Season season;
    engine::Json rows = engine::Json::MakeArray();
    const Standing* mine = nullptr;
    int myRank = 0;
    int tier = 0;
    std::vector<Standing> standings;
};

// ---- tiers

std::optional<int> StoredTier(LocalDatabase& db, const std::string& gamerId, const std::string& season) {
    auto read = db.Prepare("SELECT tier FROM horde_tiers WHERE gamer_id = ? AND season = ?");
    read.Bind(1, gamerId).Bind(2, season);
    if (!read.Step()) return std::nullopt;
    return static_cast<int>(read.Int(0));
}

int64_t SeasonScore(LocalDatabase& db, const std::string& gamerId, const std::string& season) {
    auto read = db.Prepare("SELECT CAPPED_SUM(score) FROM horde_runs WHERE gamer_id = ? AND season = ?");
    read.Bind(1, gamerId).Bind(2, season);
    return read.Step() ? read.Int(0) : 0;
}

// The first season an account shows in, by its runs and its stored tiers; empty for none.
std::string EarliestSeason(LocalDatabase& db, const std::string& gamerId) {
    auto read = db.Prepare(
        "SELECT MIN(season) FROM (SELECT season FROM horde_runs WHERE gamer_id = ? UNION ALL "
        "SELECT season FROM horde_tiers WHERE gamer_id = ?)");
    read.Bind(1, gamerId).Bind(2, gamerId);
    return read.Step() && !read.IsNull(0) ? read.Text(0) : std::string();
}

Season PreviousSeason(const Season& season) {
    Season previous = SeasonOf(season.start.AddDays(-1));
    previous.today = kSeasonDays;
    return previous;
}

// One tier up when the season's score reached the next tier's lowest grade.
int TierAfter(int tier, int64_t seasonScore) {
    const auto& floors = HordeTierFloors();
    return tier + 1 < kHordeTierCount && seasonScore >= floors[tier + 1] ? tier + 1 : tier;
}

// The tier an account plays in during a season, stored once worked out: Bronze in its first
// season, then carried from season to season, one up after each season that reached the next.
int TierIn(LocalDatabase& db, const std::string& gamerId, const Season& season) {
    if (std::optional<int> stored = StoredTier(db, gamerId, season.key)) return *stored;
    const std::string earliest = EarliestSeason(db, gamerId);
    std::vector<Season> missing{season};
    int tier = 0;
    for (int n = 0; n < kMaxSeasonsCarried && !earliest.empty() && missing.back().key > earliest; ++n) {
        const Season before = PreviousSeason(missing.back());
        if (std::optional<int> stored = StoredTier(db, gamerId, before.key)) {
            tier = TierAfter(*stored, SeasonScore(db, gamerId, before.key));
            break;
        }
        missing.push_back(before);
    }
    // The oldest missing season starts from what came before it; each later one follows its predecessor.
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        if (at != missing.rbegin()) tier = TierAfter(tier, SeasonScore(db, gamerId, std::prev(at)->key));
        db.Prepare("INSERT OR IGNORE INTO horde_tiers (gamer_id, season, tier) VALUES (?, ?, ?)")
            .Bind(1, gamerId)
            .Bind(2, at->key)
            .Bind(3, tier)
            .Run();
    }
    return tier;
}

bool IsRival(const std::string& gamerId) {
    return std::any_of(std::begin(kRivals), std::end(kRivals),
                       [&](const Rival& rival) { return rival.gamerId == gamerId; });
}

// Whom a board ranks: the player's group (the tiered board), or every account of the season (the
// board by score alone, which knows no tiers).
enum class BoardScope { Group, Season };

Board ReadBoard(EndpointContext& context, const Season& season, BoardScope scope = BoardScope::Group) {
    Board board;
    board.season = season;
    board.tier = TierIn(context.db, context.gamerId, season);
    board.standings = Standings(context.db, season, context.now);
    // The player's group: the accounts of the same tier, and the rivals.
    if (scope == BoardScope::Group)
        std::erase_if(board.standings, [&](const Standing& s) {
            return !IsRival(s.gamerId) && s.gamerId != context.gamerId &&
                   TierIn(context.db, s.gamerId, season) != board.tier;
        });
    for (size_t i = 0; i < board.standings.size(); ++i) {
        const int rank = static_cast<int>(i + 1);
        if (board.standings[i].gamerId == context.gamerId) {
            board.mine = &board.standings[i];
            board.myRank = rank;
        }
        if (rank <= kBoardSize) board.rows.Push(Row(context.db, board.standings[i], rank));
    }
    return board;
}

Board ReadBoard(EndpointContext& context, BoardScope scope = BoardScope::Group) {
    return ReadBoard(context, SeasonOf(context.now), scope);
}

int GradeOfRank(int rank) {
    int grade = 0;
    for (size_t i = 0; i < kGradeCutlines.size(); ++i)
        if (rank >= kGradeCutlines[i]) grade = static_cast<int>(i + 1);
    return grade;
}

engine::Json TierInfo(const Board& board) {
    engine::Json tier = engine::Json::MakeObject();
    tier["tier"] = board.tier;
    tier["tierName"] = std::string(kTierNames[board.tier]);
    tier["grade"] = GradeOfRank(board.myRank);
    tier["group_num"] = kFirstGroup;
    return tier;
}

// A run is checked whole before it is stored; a lower score than the day's best keeps the best.
EndpointResult InfinityStageClear(EndpointContext& context) {
    engine::Json record = engine::Json::MakeObject();
    if (auto unfit = ReadWholeFields(context.body, RunNumbers(context.db), record))
        return EndpointResult::Refuse(fmt::format("{} must be a whole number a run can reach", *unfit));
    const Season season = SeasonOf(context.now);
    context.db
        .Prepare(
            "INSERT INTO horde_runs (gamer_id, season, day, score, record, reached_at) VALUES (?, ?, ?, ?, "
            "?, ?) "
            "ON CONFLICT(gamer_id, season, day) DO UPDATE SET score = excluded.score, record = "
            "excluded.record, "
            "reached_at = excluded.reached_at WHERE excluded.score > horde_runs.score")
        .Bind(1, context.gamerId)
        .Bind(2, season.key)
        .Bind(3, season.today)
        .Bind(4, record["score"].AsInt())
        .Bind(5, record.Dump())
        .Bind(6, IsoText(context.now))
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

// The whole season's board, every tier in it.
EndpointResult InfinityStageRank(EndpointContext& context) {
    Board board = ReadBoard(context, BoardScope::Season);
    engine::Json data = engine::Json::MakeObject();
    data["rankingData"] = std::move(board.rows);
    data["myScore"] = DailyScores(board.season, board.mine);
    data["myRanking"] = board.myRank;
    return EndpointResult::Data(std::move(data));
}

// The board of the player's group, with the player's tier and grade.
EndpointResult InfinityRankingRank(EndpointContext& context) {
    Board board = ReadBoard(context);
    engine::Json data = engine::Json::MakeObject();
    data["tierInfo"] = TierInfo(board);
    data["ranking"] = std::move(board.rows);
    data["myRank"] = board.myRank;
    data["myScore"] = board.mine ? board.mine->score : 0;
    data["myDailyScores"] = DailyScores(board.season, board.mine);
    return EndpointResult::Data(std::move(data));
}

// ---- entering the season, and the previous season's reward

constexpr int kMaintenanceCode = 6000;
constexpr int kAggregatingCode = 6001;

// Seven days, each with its best; a season that has ended has no day to come.
engine::Json SeasonDays(const Season& season, const Standing* mine) { return DailyScores(season, mine); }

// The ended season's standing of the player, while its reward waits: its rows, the player's days and
// rank, and the settlement of the tier played in and the grade of the final rank.
void AddPreviousSeason(EndpointContext& context, const Season& current, engine::Json& data) {
    const Season previous = PreviousSeason(current);
    const bool claimed = [&] {
        auto read = context.db.Prepare("SELECT 1 FROM horde_claims WHERE gamer_id = ? AND season = ?");
        read.Bind(1, context.gamerId).Bind(2, previous.key);
        return read.Step();
    }();
    Board board = ReadBoard(context, previous);
    data["prevMyRank"] = 0;
    data["prevTotalRanking"] = engine::Json::MakeArray();
    data["prevMyScoreData"] = engine::Json::MakeArray();
    if (claimed || !board.mine) return;
    engine::Json mine = Row(context.db, *board.mine, board.myRank);
    data["prevSeasonStartTime"] = IsoText(previous.start);
    data["prevSeasonEndTime"] = IsoText(current.start);
    data["prevTotalRanking"] = board.rows;
    data["prevMyScoreData"] = SeasonDays(previous, board.mine);
    data["prevMyRank"] = board.myRank;
    engine::Json settlement = engine::Json::MakeObject();
    settlement["tier"] = board.tier;
    settlement["tierName"] = std::string(kTierNames[board.tier]);
    settlement["grade"] = GradeOfRank(board.myRank);
    settlement["prev_season_score"] = board.mine->score;
    settlement["prevMyRank"] = board.myRank;
    settlement["prev_rank_list"] = std::move(board.rows);
    settlement["myInfo"] = std::move(mine);
    data["prevSeasonSettlement"] = std::move(settlement);
}

EndpointResult InfinityRankingEnter(EndpointContext& context) {
    if (LocalControls::GetInt(context.db, LocalControls::kMaintenance) != 0)
        return EndpointResult::Refuse(kMaintenanceCode, "the horde dungeon is under maintenance", "");
    if (LocalControls::GetInt(context.db, LocalControls::kHordeRankingAggregating) != 0)
        return EndpointResult::Refuse(kAggregatingCode, "the horde ranking is being counted", "");
    Board board = ReadBoard(context);
    engine::Json data = engine::Json::MakeObject();
    data["tierInfo"] = TierInfo(board);
    engine::Json buffs = engine::Json::MakeArray();
    for (int32_t id : HordeBuffIdsOfDay(context.now)) buffs.Push(id);
    data["dailyHordeBuff"] = std::move(buffs);
    AddPreviousSeason(context, board.season, data);
    return EndpointResult::Data(std::move(data));
}

// A second claim of the same season is no error: the reply to the first may have been lost.
EndpointResult InfinityRankingClaimSeasonReward(EndpointContext& context) {
    const Season previous = PreviousSeason(SeasonOf(context.now));
    context.db.Prepare("INSERT OR IGNORE INTO horde_claims (gamer_id, season) VALUES (?, ?)")
        .Bind(1, context.gamerId)
        .Bind(2, previous.key)
        .Run();
    return EndpointResult::Data(engine::Json());
}

const EndpointRegistration kInfinityClear({"/infinityStage/clear", Access::Account, &InfinityStageClear});
const EndpointRegistration kInfinityRank({"/infinityStage/getRank", Access::Account, &InfinityStageRank});
const EndpointRegistration kGroupRank({"/infinityRanking/getRank", Access::Account, &InfinityRankingRank});
const EndpointRegistration kEnter({"/infinityRanking/enter", Access::Account, &InfinityRankingEnter});
const EndpointRegistration kClaim({"/infinityRanking/claimSeasonReward", Access::Account,
                                   &InfinityRankingClaimSeasonReward});

}  // namespace
}  // namespace cb::local
