// The Ark's weekly season: played from Friday 00:00 UTC to the following Monday 00:00, settled
// on Monday before 03:00 (every Ark path then answers 6001), and from Monday 03:00 the coming
// season is announced with the one just ended as the previous. Each account keeps its best
// stage of a season, reached first at `updatedAt`; bots play every season from a seed. The
// settlement freezes the standings once per season, and only the last settled season is kept.
#include "localserver/families/ark_season.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "engine/values/stable_sort.h"
#include "localserver/families/content_limits.h"
#include "localserver/families/rivals.h"
#include "localserver/families/seeds.h"
#include "localserver/families/table_folders.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

const SchemaRegistration kArkTables(R"(
CREATE TABLE IF NOT EXISTS ark_clears (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    season TEXT NOT NULL,
    stage_id INTEGER NOT NULL,
    reached_at TEXT NOT NULL,
    profile_border INTEGER NOT NULL,
    profile_icon INTEGER NOT NULL,
    applied_pass_type INTEGER NOT NULL,
    atk INTEGER NOT NULL,
    card_count INTEGER NOT NULL,
    PRIMARY KEY (gamer_id, season));
CREATE TABLE IF NOT EXISTS ark_settled (
    season TEXT PRIMARY KEY,
    start TEXT NOT NULL,
    board TEXT NOT NULL,
    total_count INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ark_results (
    gamer_id TEXT PRIMARY KEY REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    season TEXT NOT NULL,
    rank INTEGER NOT NULL,
    best_stage INTEGER NOT NULL,
    claimed INTEGER NOT NULL DEFAULT 0);
)");

constexpr int kStageIdBase = 6000;
constexpr int kMaintenanceCode = 6000;
constexpr int kSettlementCode = 6001;
constexpr int kSeasonDays = 3;  // Friday, Saturday, Sunday
constexpr int kSettlementHours = 3;
constexpr int kBoardSize = 300;
constexpr int kBotCount = 120;
constexpr const char* kGroupName = "1";
constexpr int kRankingGroupNumber = 1;

// The ban sets that `arkBanSet` picks (0: none): unit names as the season writes them, and module
// ids, one of which no module row carries.
struct BanSet {
    std::vector<std::string> units;
    std::vector<int> modules;
};
const BanSet kBanSets[] = {
    {},
    {{"thor", "Ninja"}, {103, 999}},
    {{"thor", "Ninja", "Carrier", "Dragoon", "AirMan", "Vessel"}, {102, 110, 999}},
};

struct Season {
    engine::DateTime start;  // a Friday 00:00 UTC
    std::string id;          // "ark-YYYYMMDD" of that Friday
    engine::DateTime End() const { return start.AddDays(kSeasonDays); }
};

Season SeasonStartingOn(engine::DateTime friday) { return {friday, "ark-" + *friday.Format("yyyyMMdd")}; }

// The Friday of the week (Friday to Thursday) that holds `now`.
Season SeasonOfWeek(engine::DateTime now) { return SeasonStartingOn(WeekStartingFriday(now)); }

enum class Phase { Running, Settling, Between };

struct Calendar {
    Phase phase;
    Season shown;                 // the running season, or the coming one between seasons
    std::optional<Season> ended;  // between seasons: the season that ended last Monday
};

Calendar CalendarOf(engine::DateTime now) {
    const Season week = SeasonOfWeek(now);
    if (now < week.End()) return {Phase::Running, week, std::nullopt};
    if (now < week.End().AddHours(kSettlementHours)) return {Phase::Settling, week, week};
    return {Phase::Between, SeasonStartingOn(week.start.AddDays(7)), week};
}

// ---- the standings

struct Standing {
    std::string gamerId, nickName;
    int stageId = 0;
    std::string reachedAt;
    int border = 0, icon = 0, passType = 0, atk = 0, cardCount = 0;
};

constexpr const char* kBotSyllables[] = {"ka",   "ren", "vo",  "lis", "tar", "mi",  "dor", "sa",
                                         "quin", "el",  "bra", "zu",  "nox", "ira", "pel", "vek"};

std::string BotName(int n) {
    const uint64_t roll = SeedHash(fmt::format("ark-bot-name|{}", n));
    std::string name;
    for (int part = 0; part < 2 + static_cast<int>(roll % 2); ++part)
        name += kBotSyllables[(roll >> (8 * (part + 1))) % std::size(kBotSyllables)];
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return fmt::format("{}{}", name, n % 100);
}

// A bot's season: its best stage, attack and cards, and when in the season it got there. The
// first ten are the rivals the other boards know; the rest are named from their number. A bot's
// best is a stage of the table, `lastStage` steps at most, as a player's is.
Standing BotStanding(int n, const Season& season, engine::DateTime asOf, int lastStage) {
    Standing bot;
    if (n < static_cast<int>(std::size(kRivals))) {
        const Rival& rival = kRivals[n];
        bot.gamerId = rival.gamerId;
        bot.nickName = rival.nickName;
        bot.border = rival.frame;
        bot.icon = rival.icon;
        bot.passType = rival.passType;
    } else {
        bot.gamerId = fmt::format("ark-bot-{:03}", n);
        bot.nickName = BotName(n);
        bot.icon = n % 6;
    }
    const uint64_t roll = SeedHash(fmt::format("{}|{}", season.id, bot.gamerId));
    const int best = 1 + static_cast<int>(roll % static_cast<uint64_t>(std::max(lastStage, 1)));
    // The bot climbs through the season and has its best a share of the way in.
    const int64_t seasonSeconds = int64_t{kSeasonDays} * 24 * 3600;
    const int64_t at = static_cast<int64_t>((roll >> 16) % static_cast<uint64_t>(seasonSeconds));
    const engine::DateTime reached = season.start.AddSeconds(static_cast<double>(at));
    if (reached > asOf) {
        // Not there yet: the stage reached so far, in proportion.
        const int64_t elapsed = static_cast<int64_t>((asOf - season.start).TotalSeconds());
        const int64_t soFar = elapsed <= 0 ? 0 : best * elapsed / std::max<int64_t>(at, 1);
        if (soFar < 1) return {};
        bot.stageId = kStageIdBase + static_cast<int>(soFar);
        bot.reachedAt = IsoText(asOf);
    } else {
        bot.stageId = kStageIdBase + best;
        bot.reachedAt = IsoText(reached);
    }
    bot.atk = 100 + 20 * (bot.stageId - kStageIdBase) / 2 + static_cast<int>((roll >> 40) % 200);
    bot.cardCount = (bot.stageId - kStageIdBase) / 3 + static_cast<int>((roll >> 48) % 10);
    return bot;
}

std::vector<Standing> Standings(LocalDatabase& db, const Season& season, engine::DateTime asOf) {
    std::vector<Standing> standings;
    auto read = db.Prepare(
        "SELECT c.gamer_id, a.nick_name, c.stage_id, c.reached_at, c.profile_border, c.profile_icon, "
        "c.applied_pass_type, c.atk, c.card_count FROM ark_clears c JOIN accounts a ON a.gamer_id = "
        "c.gamer_id "
        "WHERE c.season = ? AND c.reached_at <= ? AND a.banned = 0");
    read.Bind(1, season.id).Bind(2, IsoText(asOf));
    while (read.Step())
        standings.push_back({read.Text(0), read.Text(1), static_cast<int>(read.Int(2)), read.Text(3),
                             static_cast<int>(read.Int(4)), static_cast<int>(read.Int(5)),
                             static_cast<int>(read.Int(6)), static_cast<int>(read.Int(7)),
                             static_cast<int>(read.Int(8))});
    const int lastStage = static_cast<int>(LastArkStage(db)) - kStageIdBase;
    for (int n = 0; n < kBotCount; ++n)
        if (Standing bot = BotStanding(n, season, asOf, lastStage); bot.stageId > 0)
            standings.push_back(std::move(bot));
    std::sort(standings.begin(), standings.end(), [](const Standing& a, const Standing& b) {
        if (a.stageId != b.stageId) return a.stageId > b.stageId;
        if (a.reachedAt != b.reachedAt) return a.reachedAt < b.reachedAt;
        return a.gamerId < b.gamerId;
    });
    return standings;
}

// ---- ranking bands, as the game packs them

struct Band {
    int start = 0, end = 0, minClearStage = 0;  // end 0: open
};

int IntOf(const engine::Json& row, std::string_view key) {
    const engine::Json* value = row.IsObject() ? row.Find(key) : nullptr;
    return value && value->IsNumber() ? static_cast<int>(value->AsInt()) : 0;
}

// Read once: the packed rows do not change while the server runs.
const std::vector<Band>& Bands() {
    static std::vector<Band> bands;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        std::vector<std::pair<int, Band>> indexed;
        ForEachTableRow("ark/ranking_groups", [&](const engine::Json& row) {
            indexed.push_back(
                {IntOf(row, "index"),
                 {IntOf(row, "startRanking"), IntOf(row, "endRanking"), IntOf(row, "minClearStage")}});
        });
        engine::StableSort(indexed, [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [index, band] : indexed) bands.push_back(band);
    });
    return bands;
}

// Walking the standings in order, each player takes the next free rank of the first band, from
// the current one on, whose stage condition its best stage meets; one meeting none is unranked.
std::vector<int> RanksOf(const std::vector<Standing>& standings) {
    const std::vector<Band>& bands = Bands();
    std::vector<int> ranks(standings.size(), 0);
    std::vector<int> next;
    for (const Band& band : bands) next.push_back(band.start);
    size_t current = 0;
    for (size_t i = 0; i < standings.size(); ++i) {
        const int stage = standings[i].stageId - kStageIdBase;
        for (size_t b = current; b < bands.size(); ++b) {
            const Band& band = bands[b];
            const bool full = band.end != 0 && next[b] > band.end;
            if (full || stage < band.minClearStage) continue;
            ranks[i] = next[b]++;
            current = b;
            break;
        }
    }
    return ranks;
}

engine::Json Row(const Standing& standing, int rank) {
    engine::Json row = engine::Json::MakeObject();
    row["gamerId"] = standing.gamerId;
    row["nick_name"] = standing.nickName;
    row["profile_border"] = standing.border;
    row["profile_icon"] = standing.icon;
    row["applied_pass_type"] = standing.passType;
    row["stage_id"] = standing.stageId;
    row["atk"] = standing.atk;
    row["card_count"] = standing.cardCount;
    row["updatedAt"] = standing.reachedAt;
    row["like"] = 0;
    row["rank"] = rank;
    row["groupName"] = kGroupName;
    return row;
}

struct Board {
    engine::Json rows = engine::Json::MakeArray();
    int myRank = 0;
    int myStage = 0;
    int totalCount = 0;
};

Board BoardOf(LocalDatabase& db, const Season& season, engine::DateTime asOf, const std::string& gamerId) {
    Board board;
    const std::vector<Standing> standings = Standings(db, season, asOf);
    const std::vector<int> ranks = RanksOf(standings);
    std::vector<std::pair<int, size_t>> ranked;
    for (size_t i = 0; i < standings.size(); ++i) {
        if (standings[i].gamerId == gamerId) {
            board.myRank = ranks[i];
            board.myStage = standings[i].stageId - kStageIdBase;
        }
        if (ranks[i] > 0) ranked.push_back({ranks[i], i});
    }
    std::sort(ranked.begin(), ranked.end());
    board.totalCount = static_cast<int>(ranked.size());
    for (const auto& [rank, i] : ranked)
        if (static_cast<int>(board.rows.AsArray().size()) < kBoardSize)
            board.rows.Push(Row(standings[i], rank));
    return board;
}

engine::Json RankingReply(engine::Json rows, int myRank, int totalCount) {
    engine::Json data = engine::Json::MakeObject();
    data["rankingResult"] = std::move(rows);
    if (myRank > 0) {
        engine::Json mine = engine::Json::MakeObject();
        mine["rank"] = myRank;
        mine["groupName"] = kGroupName;
        data["myRankInfo"] = std::move(mine);
    }
    data["totalCount"] = totalCount;
    return data;
}

// ---- settlement

// The latest season whose settlement hours are over: last Monday's between seasons, otherwise
// the one of the week before (a weekend may come without a single request from Monday to Friday).
Season LastSettleable(const Calendar& calendar) {
    if (calendar.phase == Phase::Between && calendar.ended) return *calendar.ended;
    return SeasonStartingOn(calendar.shown.start.AddDays(-7));
}

// Freezes the ended season once, at the first request after the settlement hours; an older
// unclaimed result gives way, as the client keeps only the last season's too.
void SettleIfDue(EndpointContext& context, const Calendar& calendar) {
    const Season ended = LastSettleable(calendar);
    auto known = context.db.Prepare("SELECT 1 FROM ark_settled WHERE season = ?");
    known.Bind(1, ended.id);
    if (known.Step()) return;
    const std::vector<Standing> standings = Standings(context.db, ended, ended.End());
    const std::vector<int> ranks = RanksOf(standings);
    Board board = BoardOf(context.db, ended, ended.End(), std::string());
    context.db.Prepare("DELETE FROM ark_settled").Run();
    context.db.Prepare("INSERT INTO ark_settled (season, start, board, total_count) VALUES (?, ?, ?, ?)")
        .Bind(1, ended.id)
        .Bind(2, IsoText(ended.start))
        .Bind(3, board.rows.Dump())
        .Bind(4, board.totalCount)
        .Run();
    context.db.Prepare("DELETE FROM ark_results").Run();
    for (size_t i = 0; i < standings.size(); ++i) {
        if (standings[i].gamerId.starts_with("rival-") || standings[i].gamerId.starts_with("ark-bot-"))
            continue;
        context.db.Prepare("INSERT INTO ark_results (gamer_id, season, rank, best_stage) VALUES (?, ?, ?, ?)")
            .Bind(1, standings[i].gamerId)
            .Bind(2, ended.id)
            .Bind(3, ranks[i])
            .Bind(4, standings[i].stageId - kStageIdBase)
            .Run();
    }
}

struct LastResult {
    std::string season;
    int rank = 0;
    int bestStage = 0;
    bool claimed = false;
};

std::optional<LastResult> LastResultOf(LocalDatabase& db, const std::string& gamerId) {
    auto read = db.Prepare("SELECT season, rank, best_stage, claimed FROM ark_results WHERE gamer_id = ?");
    read.Bind(1, gamerId);
    if (!read.Step()) return std::nullopt;
    return LastResult{read.Text(0), static_cast<int>(read.Int(1)), static_cast<int>(read.Int(2)),
                      read.Int(3) != 0};
}

std::optional<EndpointResult> RefusedNow(EndpointContext& context, const Calendar& calendar) {
    if (calendar.phase == Phase::Settling)
        return EndpointResult::Refuse(kSettlementCode, "the Ark ranking is being counted", "");
    return std::nullopt;
}

engine::Json SeasonData(EndpointContext& context, const Season& season) {
    engine::Json data = engine::Json::MakeObject();
    data["_id"] = season.id;
    data["rankingStartDate"] = IsoText(season.start);
    data["rankingEndDate"] = IsoText(season.End());
    const int64_t pick = LocalControls::GetInt(context.db, LocalControls::kArkBanSet);
    const BanSet& bans =
        pick >= 0 && pick < static_cast<int64_t>(std::size(kBanSets)) ? kBanSets[pick] : kBanSets[0];
    engine::Json units = engine::Json::MakeArray();
    for (const std::string& unit : bans.units) units.Push(unit);
    engine::Json modules = engine::Json::MakeArray();
    for (int module : bans.modules) modules.Push(module);
    data["bannedUnits"] = std::move(units);
    data["bannedModuleIds"] = std::move(modules);
    auto count = context.db.Prepare("SELECT COUNT(*) FROM ark_clears WHERE season = ?");
    count.Bind(1, season.id);
    data["user_count"] = (count.Step() ? count.Int(0) : 0) + kBotCount;
    return data;
}

// The previous season as the client shows it: its dates, the account's best stage there, and the
// frozen standings with the account's rank while it is unclaimed.
void AddPreviousSeason(EndpointContext& context, engine::Json& data) {
    auto settled = context.db.Prepare("SELECT season, start, board, total_count FROM ark_settled");
    if (!settled.Step()) return;
    const std::string seasonId = settled.Text(0);
    std::optional<engine::DateTime> start = engine::DateTime::ParseIso(settled.Text(1));
    if (!start) return;
    const Season previous = SeasonStartingOn(*start);
    data["prevSeasonStartTime"] = IsoText(previous.start);
    data["prevSeasonEndTime"] = IsoText(previous.End());
    std::optional<LastResult> mine = LastResultOf(context.db, context.gamerId);
    const bool mineHere = mine && mine->season == seasonId;
    if (mineHere) data["prevMaxClearedStage"] = mine->bestStage;
    const int myRank = mineHere && !mine->claimed ? mine->rank : 0;
    data["prevRankingInfo"] =
        RankingReply(engine::Json::Parse(settled.Text(2)), myRank, static_cast<int>(settled.Int(3)));
}

EndpointResult ArkEnter(EndpointContext& context) {
    const Calendar calendar = CalendarOf(context.now);
    if (auto refused = RefusedNow(context, calendar)) return *refused;
    if (LocalControls::GetInt(context.db, LocalControls::kArkMaintenance) != 0)
        return EndpointResult::Refuse(kMaintenanceCode, "the Ark is under maintenance", "");
    SettleIfDue(context, calendar);
    engine::Json data = engine::Json::MakeObject();
    data["seasonData"] = SeasonData(context, calendar.shown);
    engine::Json user = engine::Json::MakeObject();
    user["ark_ranking_group_num"] = kRankingGroupNumber;
    data["userDataObject"] = std::move(user);
    data["prevSeasonStartTime"] = "";
    data["prevSeasonEndTime"] = "";
    AddPreviousSeason(context, data);
    return EndpointResult::Data(std::move(data));
}

// A clear counts only while a season runs; the best stage keeps the moment it was first reached,
// and every clear brings the latest profile, pass, attack and cards.
EndpointResult ArkClear(EndpointContext& context) {
    const Calendar calendar = CalendarOf(context.now);
    if (auto refused = RefusedNow(context, calendar)) return *refused;
    // What the board's 32-bit rows hold, a stage of the Ark's stage table first.
    constexpr WholeField kClearNumbers[] = {
        {"stage_id", kNonNegativeInt32}, {"profile_border", kInt32}, {"profile_icon", kInt32},
        {"applied_pass_type", kInt32},   {"atk", kNonNegativeInt32}, {"card_count", kNonNegativeInt32}};
    engine::Json clear = engine::Json::MakeObject();
    if (auto unfit = ReadWholeFields(context.body, kClearNumbers, clear))
        return EndpointResult::Refuse(fmt::format("{} must be a whole number the board holds", *unfit));
    const int64_t stageId = clear["stage_id"].AsInt();
    if (!IsArkStage(context.db, stageId)) return EndpointResult::Refuse("stage_id must be an Ark stage");
    if (calendar.phase != Phase::Running) return EndpointResult::Refuse("no Ark season is running");
    context.db
        .Prepare(
            "INSERT INTO ark_clears (gamer_id, season, stage_id, reached_at, profile_border, profile_icon, "
            "applied_pass_type, atk, card_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(gamer_id, "
            "season) "
            "DO UPDATE SET reached_at = CASE WHEN excluded.stage_id > ark_clears.stage_id THEN "
            "excluded.reached_at "
            "ELSE ark_clears.reached_at END, stage_id = MAX(ark_clears.stage_id, excluded.stage_id), "
            "profile_border = excluded.profile_border, profile_icon = excluded.profile_icon, "
            "applied_pass_type = excluded.applied_pass_type, atk = excluded.atk, card_count = "
            "excluded.card_count")
        .Bind(1, context.gamerId)
        .Bind(2, calendar.shown.id)
        .Bind(3, stageId)
        .Bind(4, IsoText(context.now))
        .Bind(5, clear["profile_border"].AsInt())
        .Bind(6, clear["profile_icon"].AsInt())
        .Bind(7, clear["applied_pass_type"].AsInt())
        .Bind(8, clear["atk"].AsInt())
        .Bind(9, clear["card_count"].AsInt())
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult ArkGetRank(EndpointContext& context) {
    const Calendar calendar = CalendarOf(context.now);
    if (auto refused = RefusedNow(context, calendar)) return *refused;
    SettleIfDue(context, calendar);
    Board board = BoardOf(context.db, calendar.shown, context.now, context.gamerId);
    return EndpointResult::Data(RankingReply(std::move(board.rows), board.myRank, board.totalCount));
}

// A claim of milestones alone (no rank) succeeds too, and a second claim is no error: the reply to
// the first may have been lost.
EndpointResult ArkResetLastSeasonData(EndpointContext& context) {
    const Calendar calendar = CalendarOf(context.now);
    if (auto refused = RefusedNow(context, calendar)) return *refused;
    SettleIfDue(context, calendar);
    context.db.Prepare("UPDATE ark_results SET claimed = 1 WHERE gamer_id = ?")
        .Bind(1, context.gamerId)
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

const EndpointRegistration kEnter({"/ark/enter", Access::Account, &ArkEnter});
const EndpointRegistration kClear({"/ark/clear", Access::Account, &ArkClear});
const EndpointRegistration kGetRank({"/ark/getRank", Access::Account, &ArkGetRank});
const EndpointRegistration kReset({"/ark/resetLastSeasonData", Access::Account, &ArkResetLastSeasonData});

}  // namespace

bool HasUnreceivedArkReward(EndpointContext& context, const std::string& gamerId) {
    SettleIfDue(context, CalendarOf(context.now));
    std::optional<LastResult> mine = LastResultOf(context.db, gamerId);
    return mine && !mine->claimed && mine->rank >= 1;
}

}  // namespace cb::local
