// The CurtainCall paths: entering a season, adding mini-game points, settling the last season and
// reading a season's ranking. The player is always the session's account; the points of a season
// are taken only while it runs. Seeded players score through every season, faster early on, so a
// lone player meets podiums, full sections and a climb.
#include "localserver/families/curtain_call_season.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "engine/values/stable_sort.h"
#include "localserver/families/event_schedule_table.h"
#include "localserver/families/rivals.h"
#include "localserver/local_accounts.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local::curtain_call {
namespace {

// Caps the ranking list only; a player below it still gets their own rank in myRankInfo.
constexpr int64_t kMaxRows = 100;
// Both writers of the points column cap at this, so a stored total fits a signed 32-bit integer.
constexpr int64_t kMaxPoints = std::numeric_limits<int32_t>::max();
// A seeded player's points at a season's start, as a share of its full points; the rest comes in
// evenly over the week.
constexpr double kStartShare = 0.35;

// The primary keys carry rules that the statements below lean on: one points row per player and
// season, which AddPoint replaces and SetPoints updates on conflict, and one settled row per
// player and season, which lets a repeated settling be ignored.
const SchemaRegistration kTables(R"(
CREATE TABLE IF NOT EXISTS curtaincall_points (
    season INTEGER NOT NULL,
    gamer_id TEXT NOT NULL,
    nick_name TEXT NOT NULL,
    profile_border INTEGER NOT NULL,
    profile_icon INTEGER NOT NULL,
    applied_pass_type INTEGER NOT NULL,
    points INTEGER NOT NULL,
    updated_at TEXT NOT NULL,
    PRIMARY KEY (season, gamer_id));
CREATE TABLE IF NOT EXISTS curtaincall_settled (
    gamer_id TEXT NOT NULL,
    season INTEGER NOT NULL,
    settled_at TEXT NOT NULL,
    PRIMARY KEY (gamer_id, season));
)");

// PlayerRows fills this by position, so the order of the fields matters: the three texts come
// first, then the numbers.
struct Row {
    std::string gamerId, nickName, updatedAt;
    int64_t border = 0, icon = 0, passType = 0, points = 0;
};

// The seeded players beyond the rivals, so that the ranking has sections and a long tail.
constexpr std::array<const char*, 20> kCrowd = {
    "Lumen",  "Harrow", "Ysolde", "Corvin",  "Tansy",  "Brisk", "Oakum",  "Penn",   "Rook",  "Wendel",
    "Dapple", "Fenna",  "Gorse",  "Juniper", "Kestle", "Marl",  "Nibbet", "Perrin", "Quade", "Sorrel"};
// Full points of the seeded players, in seeding order (rivals first): three far ahead for the
// podiums, a top section that one of them misses by points, then a middle and a tail.
constexpr std::array<int64_t, 30> kFullPoints = {
    68000, 52000, 41000, 36500, 33000, 31500, 30500, 24000, 21000, 18000, 15500, 13000, 12000, 11000, 10500,
    9000,  7000,  5200,  4100,  3000,  2200,  1500,  900,   400,   320,   260,   200,   150,   90,    40};

// Nothing here is stored: the rows are computed from the season and the clock, so the same season
// and time give the same board. Points grow in a straight line from the start share to the full
// amount. Halfway through, the share is 0.35 + 0.65 * 0.5 = 0.675, so the first player has about
// 45,900 of 68,000 before the swing is added.
std::vector<Row> SeededRows(int64_t season, const EventSeasonWindow& window, engine::DateTime now) {
    const double elapsed = std::clamp(static_cast<double>(now.ToUnixSeconds() - window.start) /
                                          static_cast<double>(window.end - window.start),
                                      0.0, 1.0);
    const double share = kStartShare + (1.0 - kStartShare) * elapsed;
    // Stopping at the window's end, as the clamp above does for the points, freezes an ended
    // season's board.
    const int64_t lastMove = std::min(now.ToUnixSeconds(), window.end);
    std::vector<Row> rows;
    for (size_t i = 0; i < kFullPoints.size(); ++i) {
        Row row;
        if (i < std::size(kRivals)) {
            const Rival& rival = kRivals[i];
            row.gamerId = rival.gamerId;
            row.nickName = rival.nickName;
            row.border = rival.frame;
            row.icon = rival.icon;
            row.passType = rival.passType > 0 ? 1 : 0;
        } else {
            // Crowd players are numbered from 0 after the last rival. The remainders below keep
            // the name index inside kCrowd and spread borders over 0 to 3 and icons over 0 to 8.
            const size_t crowd = i - std::size(kRivals);
            row.gamerId = "cc-crowd-" + std::to_string(crowd + 1);
            row.nickName = kCrowd[crowd % kCrowd.size()];
            row.border = static_cast<int64_t>(crowd % 4);
            row.icon = static_cast<int64_t>(crowd % 9);
        }
        // The seasons differ a little, so one season's board is not the last one's.
        const int64_t swing = static_cast<int64_t>((season * 37 + static_cast<int64_t>(i) * 11) % 9) * 100;
        // The swing is 0 to 800 in steps of 100; season 1 gives the first player 37 % 9 = 1, so
        // 100 points. It can exceed the gap between neighbours in the tail, so the rows are not in
        // rank order until Standings sorts them. The floor of 1 keeps each seeded player on the
        // board.
        row.points =
            std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(kFullPoints[i]) * share) + swing);
        // Each later player's last report lies 97 seconds further back, so no two seeded rows
        // share a time to break a tie with.
        row.updatedAt = IsoText(engine::DateTime::FromUnixSeconds(lastMove - static_cast<int64_t>(i) * 97));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Reads the stored rows unsorted; Standings puts them in order together with the seeded ones.
std::vector<Row> PlayerRows(LocalDatabase& db, int64_t season) {
    auto read = db.Prepare(
        "SELECT gamer_id, nick_name, profile_border, profile_icon, applied_pass_type, points, updated_at "
        "FROM curtaincall_points WHERE season = ? AND points > 0");
    read.Bind(1, season);
    std::vector<Row> rows;
    // The column numbers follow the order of Row's fields, not of the SELECT: updated_at is column
    // 6 but goes in third.
    while (read.Step())
        rows.push_back(Row{read.Text(0), read.Text(1), read.Text(6), read.Int(2), read.Int(3), read.Int(4),
                           read.Int(5)});
    return rows;
}

// Every row of the season, best first: points descending, then the earlier report.
std::vector<Row> Standings(LocalDatabase& db, int64_t season, engine::DateTime now) {
    std::vector<Row> rows = PlayerRows(db, season);
    // A season that has not started, or a number without a window, gets no seeded rows, so its
    // board holds stored rows only and may be empty.
    if (auto window = SeasonWindowOf(kEventType, season); window && now.ToUnixSeconds() >= window->start) {
        std::vector<Row> seeded = SeededRows(season, *window, now);
        rows.insert(rows.end(), seeded.begin(), seeded.end());
    }
    // Times are compared as text, so IsoText has to write them in a form that sorts by time.
    // Stored rows were put in before the seeded ones, and a stable sort keeps that order for rows
    // equal in both points and time.
    engine::StableSort(rows, [](const Row& a, const Row& b) {
        return a.points != b.points ? a.points > b.points : a.updatedAt < b.updatedAt;
    });
    return rows;
}

// Builds both the list's entries and the player's own, so the two have the same fields.
engine::Json EntryJson(const Row& row, int64_t rank) {
    engine::Json entry = engine::Json::MakeObject();
    entry["gamerId"] = row.gamerId;
    entry["nick_name"] = row.nickName;
    entry["profile_border"] = row.border;
    entry["profile_icon"] = row.icon;
    entry["applied_pass_type"] = row.passType;
    entry["minigame_point"] = row.points;
    entry["updatedAt"] = row.updatedAt;
    entry["rank"] = rank;
    entry["groupName"] = "stage";
    return entry;
}

// The rank is the position in the standings, so players with equal points still get different
// ranks. The loop runs past the list's cap to find the player: someone in place 150 gets a list of
// 100 rows and a myRankInfo with rank 150.
engine::Json RankData(LocalDatabase& db, int64_t season, const std::string& gamerId, engine::DateTime now) {
    const std::vector<Row> rows = Standings(db, season, now);
    engine::Json list = engine::Json::MakeArray();
    engine::Json mine;  // null without points
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto rank = static_cast<int64_t>(i) + 1;
        if (rank <= kMaxRows) list.Push(EntryJson(rows[i], rank));
        if (rows[i].gamerId == gamerId) mine = EntryJson(rows[i], rank);
    }
    engine::Json data = engine::Json::MakeObject();
    data["rankingResult"] = std::move(list);
    data["myRankInfo"] = std::move(mine);
    return data;
}

// The window's end is the season's last second, so a season still runs at exactly that time and
// has ended one second later. A season without a window counts as not ended.
bool HasEnded(int64_t season, engine::DateTime now) {
    auto window = SeasonWindowOf(kEventType, season);
    return window && window->end < now.ToUnixSeconds();
}

// The season in the reply comes from the server's clock; current_season_id has to be a whole
// number, but its value is not used.
EndpointResult Enter(EndpointContext& context) {
    auto previous = WholeNumber(context.body, "previous_season_id");
    if (!previous || !WholeNumber(context.body, "current_season_id"))
        return EndpointResult::Refuse("previous_season_id and current_season_id must be whole numbers");
    auto season = RunningSeason(context.now);
    if (!season) return EndpointResult::Refuse("no CurtainCall season is running");
    const int64_t unlockSeconds = LocalControls::GetInt(context.db, kUnlockControl, kDefaultUnlockSeconds);
    engine::Json data = engine::Json::MakeObject();
    data["seasonId"] = *season;
    // The window is there to dereference because RunningSeason returned a season of the same event
    // type, numbered 1 or more.
    data["rankingUnlockAt"] = IsoText(
        engine::DateTime::FromUnixSeconds(SeasonWindowOf(kEventType, *season)->start + unlockSeconds));
    // The previous ranking is sent only for an earlier season that is over; otherwise, as with a
    // previous id of 0, the field is null.
    data["prevRankingInfo"] = *previous >= 1 && *previous < *season && HasEnded(*previous, context.now)
                                  ? RankData(context.db, *previous, context.gamerId, context.now)
                                  : engine::Json();
    return EndpointResult::Data(std::move(data));
}

// Adds to the running season's total; the nickname is the account's, the profile what was sent.
EndpointResult AddPoint(EndpointContext& context) {
    const engine::Json& body = context.body;
    auto season = WholeNumber(body, "current_season_id");
    // The game counts a gain in 32 bits: a wider one was never sent by it, and is refused, not cut.
    auto add = WholeNumber(body, "add_point", kInt32);
    if (!season || !add)
        return EndpointResult::Refuse("current_season_id and add_point must be whole numbers");
    if (*add < 1) return EndpointResult::Refuse("add_point must be 1 or more");
    // The board's 32-bit profile fields; absent ones are 0.
    const auto border = WholeNumberOr(body, "profile_border", kInt32, 0),
               icon = WholeNumberOr(body, "profile_icon", kInt32, 0),
               pass = WholeNumberOr(body, "applied_pass_type", kInt32, 0);
    if (!border || !icon || !pass) return EndpointResult::Refuse("the profile's numbers must fit the board");
    // Between seasons RunningSeason is empty, and an empty optional never equals a number, so this
    // one comparison refuses both a wrong season and a pause.
    if (RunningSeason(context.now) != *season) return EndpointResult::Refuse("that season is not running");
    auto account = LocalAccounts::Find(context.db, context.gamerId);
    if (!account) return EndpointResult::Refuse("no such account");
    auto held = context.db.Prepare("SELECT points FROM curtaincall_points WHERE season = ? AND gamer_id = ?");
    held.Bind(1, *season).Bind(2, context.gamerId);
    const int64_t before = held.Step() ? held.Int(0) : 0;
    // The stored total and the gain each fit 32 bits, so the 64-bit sum cannot overflow before it
    // is capped: 2,147,483,000 + 1,000 is stored as 2,147,483,647.
    const int64_t total = std::min(kMaxPoints, before + *add);
    // Replaces the whole row, so the profile is the one last sent, with 0 for fields left out. The
    // new updated_at puts the player behind others who reached the same total earlier.
    context.db
        .Prepare(
            "INSERT OR REPLACE INTO curtaincall_points (season, gamer_id, nick_name, profile_border, "
            "profile_icon, applied_pass_type, points, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, *season)
        .Bind(2, context.gamerId)
        .Bind(3, account->nickName)
        .Bind(4, *border)
        .Bind(5, *icon)
        .Bind(6, *pass)
        .Bind(7, total)
        .Bind(8, IsoText(context.now))
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

// Takes any season number, running or over. One without a window or stored rows yields an empty
// list and a null myRankInfo.
EndpointResult GetRank(EndpointContext& context) {
    auto season = WholeNumber(context.body, "season_id");
    if (!season) return EndpointResult::Refuse("season_id must be a whole number");
    return EndpointResult::Data(RankData(context.db, *season, context.gamerId, context.now));
}

// The last ended season is the one before the running season (or the newest one between seasons).
EndpointResult ResetLastSeason(EndpointContext& context) {
    // The latest season is the last one to have started, running or not. While season 2 runs this
    // steps back to 1; in the week after season 2 it stays at 2. During season 1 it becomes 0, and
    // nothing is recorded.
    auto latest = LatestEventSeason(kEventType, context.now);
    if (latest && !HasEnded(*latest, context.now)) *latest -= 1;
    // The reply is the same whether or not a row is written. OR IGNORE keeps the time of the first
    // settling when the call is repeated.
    if (latest && *latest >= 1)
        context.db
            .Prepare(
                "INSERT OR IGNORE INTO curtaincall_settled (gamer_id, season, settled_at) VALUES (?, ?, ?)")
            .Bind(1, context.gamerId)
            .Bind(2, *latest)
            .Bind(3, IsoText(context.now))
            .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

const EndpointRegistration kEnter({"/curtaincall/enter", Access::Account, &Enter});
const EndpointRegistration kAddPoint({"/curtaincall/addPoint", Access::Account, &AddPoint});
const EndpointRegistration kGetRank({"/curtaincall/getRank", Access::Account, &GetRank});
const EndpointRegistration kReset({"/curtaincall/resetLastSeasonData", Access::Account, &ResetLastSeason});

}  // namespace

// LatestEventSeason still names a season in the week after it, since CurtainCall runs every second
// week, so the end has to be checked too. Season 2 starts in week 3; in week 4 it is still the
// latest but has ended, and the result is empty.
std::optional<int64_t> RunningSeason(engine::DateTime now) {
    auto latest = LatestEventSeason(kEventType, now);
    if (!latest || HasEnded(*latest, now)) return std::nullopt;
    return latest;
}

// Sets the total instead of adding to it, and works for ended seasons as well. A new row starts
// with a profile of zeros; an existing one keeps its nickname and profile, as only points and time
// are updated.
std::optional<std::string> SetPoints(LocalDatabase& db, const std::string& gamerId, int64_t season,
                                     int64_t points, engine::DateTime now) {
    if (season < 1 || points < 1) return "a season and points of 1 or more";
    auto account = LocalAccounts::Find(db, gamerId);
    if (!account) return "no such account";
    auto window = SeasonWindowOf(kEventType, season);
    if (!window) return "no such season";
    // Points set after a season is over are dated to its last second, so the row never carries a
    // time outside the season on that side.
    const engine::DateTime at = engine::DateTime::FromUnixSeconds(std::min(window->end, now.ToUnixSeconds()));
    db.Prepare(
          "INSERT INTO curtaincall_points (season, gamer_id, nick_name, profile_border, profile_icon, "
          "applied_pass_type, points, updated_at) VALUES (?, ?, ?, 0, 0, 0, ?, ?) "
          "ON CONFLICT (season, gamer_id) DO UPDATE SET points = excluded.points, updated_at = "
          "excluded.updated_at")
        .Bind(1, season)
        .Bind(2, gamerId)
        .Bind(3, account->nickName)
        .Bind(4, std::min(points, kMaxPoints))
        .Bind(5, IsoText(at))
        .Run();
    return std::nullopt;
}

std::optional<std::string> SetRank(LocalDatabase& db, const std::string& gamerId, int64_t season,
                                   int64_t rank, engine::DateTime now) {
    if (rank < 1) return "a rank of 1 or more";
    // The player's old row must go before the standings are read, or it would take up a place
    // itself and shift the target rank. SetPoints then inserts a fresh row.
    RemoveRow(db, gamerId, season);
    const std::vector<Row> rows = Standings(db, season, now);
    if (rows.empty()) return "that season has no rows";
    // With 30 rows, rank 3 takes the points of index 2 plus one. Rank 40 is clamped to index 29
    // and takes one point less than the last row, but at least 1, because SetPoints refuses
    // anything lower.
    const size_t at = std::min(static_cast<size_t>(rank - 1), rows.size() - 1);
    // One above the row now at that rank takes its place; past the end, one below the last.
    const int64_t points = static_cast<size_t>(rank - 1) < rows.size()
                               ? rows[at].points + 1
                               : std::max<int64_t>(1, rows[at].points - 1);
    return SetPoints(db, gamerId, season, points, now);
}

// Does nothing when the player has no row for that season, so SetRank can call it without looking
// first.
void RemoveRow(LocalDatabase& db, const std::string& gamerId, int64_t season) {
    db.Prepare("DELETE FROM curtaincall_points WHERE season = ? AND gamer_id = ?")
        .Bind(1, season)
        .Bind(2, gamerId)
        .Run();
}

// The row's presence is the whole answer; ResetLastSeason writes it.
bool HasSettled(LocalDatabase& db, const std::string& gamerId, int64_t season) {
    auto read = db.Prepare("SELECT 1 FROM curtaincall_settled WHERE gamer_id = ? AND season = ?");
    read.Bind(1, gamerId).Bind(2, season);
    return read.Step();
}

}  // namespace cb::local::curtain_call
