// The punch king's weekly season: from Friday 00:00 UTC to the next Friday each account keeps its
// best damage and the profile of that run; the ranking is by best damage, ties by the earlier run.
// The previous week's result waits to be claimed once. Seeded rivals fight every week with damages
// of their own, so the podium fills from the first account on.
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "localserver/families/seeds.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

const SchemaRegistration kPunchKingTables(R"(
CREATE TABLE IF NOT EXISTS punch_king_runs (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    season TEXT NOT NULL,
    damage INTEGER NOT NULL,
    record TEXT NOT NULL,
    reached_at TEXT NOT NULL,
    PRIMARY KEY (gamer_id, season));
CREATE TABLE IF NOT EXISTS punch_king_claims (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    season TEXT NOT NULL,
    PRIMARY KEY (gamer_id, season));
)");

constexpr int kDaysPerWeek = 7;
constexpr int kBoardSize = 100;
constexpr int kRivals = 60;

constexpr WholeField kProfileNumbers[] = {
    {"profile_border", kInt32}, {"profile_icon", kInt32}, {"applied_pass_type", kInt32}, {"atk", kStrength}};
constexpr std::string_view kProfileTexts[] = {"equip_weapon", "equip_body"};

struct Season {
    engine::DateTime start;  // the Friday 00:00 UTC it began
    std::string key;         // that Friday as "YYYY-MM-DD"
};

Season SeasonOf(engine::DateTime now) {
    const engine::DateTime start = WeekStartingFriday(now);
    return {start, IsoText(start).substr(0, 10)};
}

struct Entry {
    std::string gamerId, nickName;
    int64_t damage = 0;
    std::string reached;
    engine::Json record;
};

constexpr std::array<std::string_view, 10> kNameHeads = {"Rook", "Tam",  "Vel",  "Brak", "Ondo",
                                                         "Pell", "Sari", "Grim", "Nox",  "Ula"};
constexpr std::array<std::string_view, 8> kNameTails = {"fist", "jab", "hook", "ton",
                                                        "mira", "vek", "oro",  "ash"};

// A rival's best of the week: a long spread from a few thousand to tens of millions, its run at an
// hour of the week's first day. One rival shows a worn weapon that is not a number, as old clients
// wrote it.
Entry Rival(const Season& season, int k) {
    Entry rival;
    rival.gamerId = fmt::format("punch-{:02d}", k);
    const uint64_t base = SeedHash(rival.gamerId);
    const uint64_t roll = SeedHash(fmt::format("{}|{}", season.key, rival.gamerId));
    rival.nickName = fmt::format("{}{}", kNameHeads[base % kNameHeads.size()],
                                 kNameTails[(base >> 8) % kNameTails.size()]);
    const double strength =
        static_cast<double>(kRivals - k) / kRivals;  // 1 for the first, near 0 for the last
    rival.damage = static_cast<int64_t>(5000 + strength * strength * strength * 40'000'000 + roll % 20'000);
    rival.reached = IsoText(season.start.AddMinutes(static_cast<int>(roll % (24 * 60))));
    engine::Json record = engine::Json::MakeObject();
    record["profile_border"] = static_cast<int64_t>((base >> 16) % 4);
    record["profile_icon"] = static_cast<int64_t>((base >> 20) % 9);
    record["applied_pass_type"] = static_cast<int64_t>(k < 5 ? (base >> 24) % 3 : 0);
    record["equip_weapon"] =
        k == 3 ? "weapon_legendary_a" : std::to_string(k < 15 ? 2001 + (base >> 28) % 8 : 0);
    record["equip_body"] = std::to_string(k < 15 ? 1001 + (base >> 32) % 8 : 0);
    record["atk"] = static_cast<int64_t>(500 + rival.damage / 20'000);
    rival.record = std::move(record);
    return rival;
}

// Every entry of the season, best first: the higher damage, then the earlier run, then the id.
std::vector<Entry> Standings(LocalDatabase& db, const Season& season) {
    std::vector<Entry> entries;
    auto read = db.Prepare(
        "SELECT r.gamer_id, a.nick_name, r.damage, r.record, r.reached_at FROM punch_king_runs r "
        "JOIN accounts a ON a.gamer_id = r.gamer_id WHERE r.season = ? AND a.banned = 0");
    read.Bind(1, season.key);
    while (read.Step())
        entries.push_back(
            {read.Text(0), read.Text(1), read.Int(2), read.Text(4), engine::Json::Parse(read.Text(3))});
    for (int k = 0; k < kRivals; ++k) entries.push_back(Rival(season, k));
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.damage != b.damage) return a.damage > b.damage;
        if (a.reached != b.reached) return a.reached < b.reached;
        return a.gamerId < b.gamerId;
    });
    return entries;
}

engine::Json Row(const Entry& entry, int rank) {
    engine::Json row = engine::Json::MakeObject();
    row["rank"] = rank;
    row["gamerId"] = entry.gamerId;
    row["nick_name"] = entry.nickName;
    for (const WholeField& field : kProfileNumbers) {
        const std::string_view key = field.name;
        const engine::Json* value = entry.record.IsObject() ? entry.record.Find(key) : nullptr;
        row[key] = value && value->IsInt() ? value->AsInt() : 0;
    }
    for (std::string_view key : kProfileTexts) {
        const engine::Json* value = entry.record.IsObject() ? entry.record.Find(key) : nullptr;
        row[key] = value && value->IsString() ? value->AsString() : std::string("0");
    }
    row["max_damage"] = entry.damage;
    return row;
}

struct Board {
    engine::Json rows = engine::Json::MakeArray();
    int myRank = 0;
    int64_t myDamage = 0;
    int totalCount = 0;
};

Board ReadBoard(LocalDatabase& db, const Season& season, const std::string& gamerId) {
    Board board;
    const std::vector<Entry> entries = Standings(db, season);
    board.totalCount = static_cast<int>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const int rank = static_cast<int>(i + 1);
        if (rank <= kBoardSize) board.rows.Push(Row(entries[i], rank));
        if (entries[i].gamerId == gamerId) {
            board.myRank = rank;
            board.myDamage = entries[i].damage;
        }
    }
    return board;
}

engine::Json MyRankInfo(const Board& board) {
    engine::Json mine = engine::Json::MakeObject();
    mine["rank"] = board.myRank;
    mine["damage"] = board.myDamage;
    return mine;
}

bool HasRun(LocalDatabase& db, const std::string& gamerId, const Season& season) {
    auto read = db.Prepare("SELECT 1 FROM punch_king_runs WHERE gamer_id = ? AND season = ?");
    read.Bind(1, gamerId).Bind(2, season.key);
    return read.Step();
}

bool IsClaimed(LocalDatabase& db, const std::string& gamerId, const Season& season) {
    auto read = db.Prepare("SELECT 1 FROM punch_king_claims WHERE gamer_id = ? AND season = ?");
    read.Bind(1, gamerId).Bind(2, season.key);
    return read.Step();
}

// A run is checked whole; a lower damage than the week's best keeps the best.
EndpointResult Clear(EndpointContext& context) {
    engine::Json record = engine::Json::MakeObject();
    if (auto unfit = ReadWholeFields(context.body, kProfileNumbers, record))
        return EndpointResult::Refuse(fmt::format("{} must be a whole number a run can reach", *unfit));
    for (std::string_view key : kProfileTexts) {
        const engine::Json* value = context.body.Find(key);
        if (!value || !value->IsString())
            return EndpointResult::Refuse(fmt::format("{} must be a text", key));
        record[key] = value->AsString();
    }
    const std::optional<int64_t> damage = WholeNumber(context.body, "damage", kStrength);
    if (!damage) return EndpointResult::Refuse("damage must be a whole number a run can reach");
    const Season season = SeasonOf(context.now);
    context.db
        .Prepare(
            "INSERT INTO punch_king_runs (gamer_id, season, damage, record, reached_at) VALUES (?, ?, ?, ?, "
            "?) "
            "ON CONFLICT(gamer_id, season) DO UPDATE SET damage = excluded.damage, record = excluded.record, "
            "reached_at = excluded.reached_at WHERE excluded.damage > punch_king_runs.damage")
        .Bind(1, context.gamerId)
        .Bind(2, season.key)
        .Bind(3, *damage)
        .Bind(4, record.Dump())
        .Bind(5, IsoText(context.now))
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult GetRank(EndpointContext& context) {
    const Season season = SeasonOf(context.now);
    Board board = ReadBoard(context.db, season, context.gamerId);
    engine::Json data = engine::Json::MakeObject();
    data["rankingResult"] = std::move(board.rows);
    data["myRankInfo"] = MyRankInfo(board);
    return EndpointResult::Data(std::move(data));
}

// The week's rank, and while the previous week's result waits, that week's board and reward rank.
EndpointResult Enter(EndpointContext& context) {
    if (LocalControls::GetInt(context.db, LocalControls::kMaintenance) != 0)
        return EndpointResult::Refuse(503, "maintenance", "maintenance_message");
    if (const engine::Json* isDev = context.body.Find("isDev"); isDev && !isDev->IsBool())
        return EndpointResult::Refuse("isDev must be true or false");
    const Season season = SeasonOf(context.now);
    const Season previous = SeasonOf(season.start.AddDays(-1));
    const Board current = ReadBoard(context.db, season, context.gamerId);
    engine::Json data = engine::Json::MakeObject();
    data["seasonStartTime"] = IsoText(season.start);
    data["seasonEndTime"] = IsoText(season.start.AddDays(kDaysPerWeek));
    data["myRank"] = current.myRank;
    data["prevSeasonStartTime"] = IsoText(previous.start);
    data["prevSeasonEndTime"] = IsoText(season.start);
    engine::Json prevInfo = engine::Json::MakeObject();
    engine::Json prevMine = engine::Json::MakeObject();
    const bool waiting =
        HasRun(context.db, context.gamerId, previous) && !IsClaimed(context.db, context.gamerId, previous);
    if (waiting) {
        Board last = ReadBoard(context.db, previous, context.gamerId);
        data["prevMyRank"] = last.myRank;
        prevInfo["rankingResult"] = std::move(last.rows);
        prevInfo["totalCount"] = last.totalCount;
        prevInfo["myRankInfo"] = MyRankInfo(last);
        prevMine["max_damage"] = last.myDamage;
    } else {
        data["prevMyRank"] = 0;
        prevInfo["rankingResult"] = engine::Json::MakeArray();
        prevInfo["totalCount"] = 0;
        prevMine["max_damage"] = 0;
    }
    data["prevRankingInfo"] = std::move(prevInfo);
    data["prevMyData"] = std::move(prevMine);
    return EndpointResult::Data(std::move(data));
}

// Marks the previous week's result as paid. A repeat answers success too, so that a client whose
// reply was lost can grant on its retry.
EndpointResult ResetLastSeasonData(EndpointContext& context) {
    const Season previous = SeasonOf(SeasonOf(context.now).start.AddDays(-1));
    context.db.Prepare("INSERT OR IGNORE INTO punch_king_claims (gamer_id, season) VALUES (?, ?)")
        .Bind(1, context.gamerId)
        .Bind(2, previous.key)
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

// A worn skin's id: a number, or the short name that old clients wrote.
const std::vector<TextLimit> kWornSkins = {{"equip_weapon", 32}, {"equip_body", 32}};

const EndpointRegistration kClear({"/punchKing/clear", Access::Account, &Clear, kWornSkins});
const EndpointRegistration kGetRank({"/punchKing/getRank", Access::Account, &GetRank});
const EndpointRegistration kEnter({"/punchKing/enter", Access::Account, &Enter});
const EndpointRegistration kReset({"/punchKing/resetLastSeasonData", Access::Account, &ResetLastSeasonData});

}  // namespace
}  // namespace cb::local
