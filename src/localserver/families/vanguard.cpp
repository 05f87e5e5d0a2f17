// The duel season on the local server: each account's standing and stored loadout per weekly
// season, matches against other accounts' loadouts and the seeded bots, one pending battle per
// account with its round reports, the scoring of a result on the tier ladder, the season's board,
// and the settlement of an account's last season, kept until the client has shown it.
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <random>

#include "localserver/families/balance_tables.h"
#include "localserver/families/request_replies.h"
#include "localserver/families/vanguard_players.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

// The pending and open columns default to 1, so the inserts below leave them out. That an account
// has one pending battle at most is kept by OpenBattle, which closes older ones first, and not by
// the table. Settlements are keyed by account alone, so a newer one replaces an older one.
const SchemaRegistration kVanguardTables(R"(
CREATE TABLE IF NOT EXISTS vanguard_standings (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    season_id TEXT NOT NULL,
    tier INTEGER NOT NULL,
    points INTEGER NOT NULL DEFAULT 0,
    win_streak INTEGER NOT NULL DEFAULT 0,
    lose_streak INTEGER NOT NULL DEFAULT 0,
    highest_tier INTEGER NOT NULL,
    abandoned_losses INTEGER NOT NULL DEFAULT 0,
    profile_icon INTEGER NOT NULL DEFAULT 0,
    profile_border INTEGER NOT NULL DEFAULT 0,
    atk INTEGER NOT NULL DEFAULT 0,
    loadout TEXT,
    settled INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (gamer_id, season_id));
CREATE TABLE IF NOT EXISTS vanguard_battles (
    battle_id TEXT PRIMARY KEY,
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    season_id TEXT NOT NULL,
    match_type TEXT NOT NULL,
    match_seed INTEGER NOT NULL,
    opponent TEXT NOT NULL,
    my_rounds INTEGER NOT NULL DEFAULT 0,
    opp_rounds INTEGER NOT NULL DEFAULT 0,
    progress TEXT,
    pending INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS vanguard_battle_clock (
    battle_id TEXT PRIMARY KEY REFERENCES vanguard_battles(battle_id) ON DELETE CASCADE,
    opened_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS vanguard_settlements (
    gamer_id TEXT PRIMARY KEY REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    season_id TEXT NOT NULL,
    rank INTEGER NOT NULL,
    tier INTEGER NOT NULL,
    score INTEGER NOT NULL,
    chaos INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS vanguard_duels (
    duel_id TEXT PRIMARY KEY,
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    season_id TEXT NOT NULL,
    refresh_left INTEGER NOT NULL,
    candidates TEXT NOT NULL,
    expire_at TEXT NOT NULL,
    open INTEGER NOT NULL DEFAULT 1);
)");

constexpr int kOutsideSeason = 7201;
constexpr int kNoOpponent = 7203;
constexpr int kDuelOpen = 7209;
constexpr int kNoRefreshLeft = 7210;
constexpr int kUnknownDuel = 7211;
constexpr int kDuelRefreshes = 3;
// How many of the nearest players of a band a duel draws its candidate from.
constexpr size_t kDuelBandDraw = 3;
// Rounds that win a best of three. ClearRound also derives the longest match from it: 2 * 2 - 1 =
// 3 rounds.
constexpr int kRoundsToWin = 2;
// The board's rows stop here, but an account placed lower is still told its rank.
constexpr size_t kBoardSize = 200;
// The tiers past which the board, the auto patrol and the duels open.
constexpr int kLeaderboardAbove = 200;
// Each limit is compared with "greater than" against the highest tier of the season, not the
// present one: a highest tier of 201 opens the board but not yet the auto patrol, and a later drop
// closes neither.
constexpr int kAutoPatrolAbove = 201;
constexpr int kDuelAbove = 300;

// The table is looked up for the time of the request, and the ladder is built anew on each call,
// so handlers build it once and pass it on. Without a table the ladder has no rows, which is why a
// looked-up row is checked before use.
VanguardLadder Ladder(EndpointContext& context) {
    const std::optional<std::string> text = BalanceTableText(context.db, "VanguardTierData", context.now);
    return text ? VanguardLadder::FromTableText(*text) : VanguardLadder({});
}

// The ladder part is what the scoring rules read and replace; the counters beside it are kept by
// Settle and AbandonPendingBattle.
struct Standing {
    VanguardStanding ladder;
    int winStreak = 0, loseStreak = 0, highestTier = 0, abandonedLosses = 0;
};

// The indexes read below follow the order of the columns in the query, so a column added there
// must be added at the end or all of them moved. Nothing comes back when the account has no row
// for this season.
std::optional<Standing> ReadStanding(EndpointContext& context, const std::string& seasonId) {
    auto read = context.db.Prepare(
        "SELECT tier, points, win_streak, lose_streak, highest_tier, abandoned_losses FROM "
        "vanguard_standings "
        "WHERE gamer_id = ? AND season_id = ?");
    read.Bind(1, context.gamerId).Bind(2, seasonId);
    if (!read.Step()) return std::nullopt;
    return Standing{{static_cast<int>(read.Int(0)), static_cast<int>(read.Int(1))},
                    static_cast<int>(read.Int(2)),
                    static_cast<int>(read.Int(3)),
                    static_cast<int>(read.Int(4)),
                    static_cast<int>(read.Int(5))};
}

// The standing of the season, a new one at the lowest tier when the account has none yet.
Standing EnsureStanding(EndpointContext& context, const VanguardLadder& ladder, const std::string& seasonId) {
    if (std::optional<Standing> standing = ReadStanding(context, seasonId)) return *standing;
    const int lowest = ladder.LowestTier();
    context.db
        .Prepare(
            "INSERT INTO vanguard_standings (gamer_id, season_id, tier, highest_tier) VALUES (?, ?, ?, ?)")
        .Bind(1, context.gamerId)
        .Bind(2, seasonId)
        .Bind(3, lowest)
        .Bind(4, lowest)
        .Run();
    // Mirrors the row just inserted: points, streaks and abandoned losses are not named in the
    // insert and take their default of 0.
    return Standing{{lowest, 0}, 0, 0, lowest, 0};
}

// Only updates, so the row must already exist: callers get their standing from EnsureStanding
// first. The loadout, the profile and the settled mark are left as they are.
void WriteStanding(EndpointContext& context, const std::string& seasonId, const Standing& standing) {
    context.db
        .Prepare(
            "UPDATE vanguard_standings SET tier = ?, points = ?, win_streak = ?, lose_streak = ?, "
            "highest_tier = ?, abandoned_losses = ? WHERE gamer_id = ? AND season_id = ?")
        .Bind(1, standing.ladder.tier)
        .Bind(2, standing.ladder.points)
        .Bind(3, standing.winStreak)
        .Bind(4, standing.loseStreak)
        .Bind(5, standing.highestTier)
        .Bind(6, standing.abandonedLosses)
        .Bind(7, context.gamerId)
        .Bind(8, seasonId)
        .Run();
}

// The standing on both sides of the scoring, so that the reply can tell whether the tier moved.
struct Outcome {
    VanguardScore score;
    VanguardStanding before, after;
};

// Scores a finished battle into the standing: points, tier, streaks and the highest tier.
Outcome Settle(const VanguardLadder& ladder, Standing& standing, bool win, bool swiftTwoNil, bool comeback,
               bool duel) {
    Outcome outcome;
    outcome.before = standing.ladder;
    // The streaks move before the scoring, so a win is scored with itself counted: the third win
    // in a row passes a streak of 3, and a loss passes 0.
    standing.winStreak = win ? standing.winStreak + 1 : 0;
    standing.loseStreak = win ? 0 : standing.loseStreak + 1;
    outcome.score = ladder.Score(standing.ladder, win, swiftTwoNil, comeback, duel, standing.winStreak);
    standing.ladder = ladder.Apply(standing.ladder, outcome.score.pointDelta);
    // Taken after the points are applied and never lowered: with a highest tier of 205, a fall to
    // 203 leaves it at 205, and what it unlocked stays open.
    standing.highestTier = std::max(standing.highestTier, standing.ladder.tier);
    outcome.after = standing.ladder;
    return outcome;
}

// The opponent is a copy made when the battle opened, so a rival who changes the loadout later
// does not change a battle already begun. The progress stays null until a round has been reported.
struct Battle {
    std::string id, matchType;
    int64_t seed = 0;
    engine::Json opponent;
    int myRounds = 0, oppRounds = 0;
    engine::Json progress;
    // This must be the same text that ConfirmDuel passes to OpenBattle; it decides whether the
    // result is scored as a duel.
    bool IsDuel() const { return matchType == "DUAL"; }
};

// Looks in the given season only, so a battle left over from an earlier season is not found here.
std::optional<Battle> PendingBattle(EndpointContext& context, const std::string& seasonId) {
    auto read = context.db.Prepare(
        "SELECT battle_id, match_type, match_seed, opponent, my_rounds, opp_rounds, progress FROM "
        "vanguard_battles "
        "WHERE gamer_id = ? AND season_id = ? AND pending = 1");
    read.Bind(1, context.gamerId).Bind(2, seasonId);
    if (!read.Step()) return std::nullopt;
    Battle battle{read.Text(0),
                  read.Text(1),
                  read.Int(2),
                  engine::Json::Parse(read.Text(3)),
                  static_cast<int>(read.Int(4)),
                  static_cast<int>(read.Int(5))};
    // The column is null until ClearRound first writes it, and null text must not reach the
    // parser.
    if (!read.IsNull(6)) battle.progress = engine::Json::Parse(read.Text(6));
    return battle;
}

// Closes the account's pending battles of every season, unlike PendingBattle, which looks in one.
void ClosePendingBattles(EndpointContext& context) {
    context.db.Prepare("UPDATE vanguard_battles SET pending = 0 WHERE gamer_id = ? AND pending = 1")
        .Bind(1, context.gamerId)
        .Run();
}

// A battle left unfinished counts as a 0 to 2 loss when the next one begins.
void AbandonPendingBattle(EndpointContext& context, const VanguardLadder& ladder,
                          const std::string& seasonId) {
    // Read before the closing, which would hide it. A battle left from an earlier season is not
    // found here, so it is closed without costing this season's standing anything.
    const std::optional<Battle> battle = PendingBattle(context, seasonId);
    ClosePendingBattles(context);
    if (!battle) return;
    Standing standing = EnsureStanding(context, ladder, seasonId);
    // Rounds already reported do not count: a battle left at 1 to 0 is scored as a plain loss too.
    // The returned outcome is not needed, because the standing is changed in place.
    Settle(ladder, standing, false, false, false, battle->IsDuel());
    // Enter reports this count to the client and then sets it back to 0.
    ++standing.abandonedLosses;
    WriteStanding(context, seasonId, standing);
}

// One generator for the whole process, seeded at its first use; the ids, the match seeds and the
// duel draws all take from it.
std::mt19937_64& Random() {
    static std::mt19937_64 random{std::random_device{}()};
    return random;
}

// A fresh id that `takenQuery` (one bound id) does not find.
std::string UniqueId(EndpointContext& context, std::string_view prefix, const char* takenQuery) {
    // Draws until the query finds no row, so the query must return one exactly when the id is in
    // use. An id is the prefix and 16 hex digits. Nothing reserves it: the caller has to insert
    // the row itself.
    while (true) {
        std::string id = fmt::format("{}{:016x}", prefix, Random()());
        auto taken = context.db.Prepare(takenQuery);
        taken.Bind(1, id);
        if (!taken.Step()) return id;
    }
}

// Opens a battle against `opponent`, settling an older one first.
Battle OpenBattle(EndpointContext& context, const VanguardLadder& ladder, const std::string& seasonId,
                  std::string matchType, engine::Json opponent) {
    // Must come before the insert below, since the new battle would otherwise be found pending and
    // be counted as abandoned itself.
    AbandonPendingBattle(context, ladder, seasonId);
    Battle battle;
    battle.id = UniqueId(context, "vb-", "SELECT 1 FROM vanguard_battles WHERE battle_id = ?");
    battle.matchType = std::move(matchType);
    // The 64 random bits are kept as a signed number for the integer column, so a seed may be
    // negative.
    battle.seed = static_cast<int64_t>(Random()());
    battle.opponent = std::move(opponent);
    context.db
        .Prepare(
            "INSERT INTO vanguard_battles (battle_id, gamer_id, season_id, match_type, match_seed, opponent) "
            "VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(1, battle.id)
        .Bind(2, context.gamerId)
        .Bind(3, seasonId)
        .Bind(4, battle.matchType)
        .Bind(5, battle.seed)
        .Bind(6, battle.opponent.Dump())
        .Run();
    // The clock row refers to the battle's row and therefore follows it. The time stored is the
    // request's, the same clock that RoundsCouldBePlayed compares with later.
    context.db.Prepare("INSERT INTO vanguard_battle_clock (battle_id, opened_ms) VALUES (?, ?)")
        .Bind(1, battle.id)
        .Bind(2, context.now.ToUnixMilliseconds())
        .Run();
    return battle;
}

// The least time a match of `rounds` decided rounds takes on any client: the versus intro before
// the first round, a result banner after each round and the clash before the result, all waits
// that no game speed shortens. A won result sent sooner was not played.
engine::TimeSpan LeastMatchTime(int rounds) {
    // A 2 to 0 takes at least 3.1 + 2 * 1.5 + 2.5 = 8.6 seconds, a 2 to 1 at least 10.1.
    constexpr double kIntroSeconds = 3.1, kBannerSeconds = 1.5, kClashSeconds = 2.5;
    return engine::TimeSpan::FromSeconds(kIntroSeconds + kBannerSeconds * rounds + kClashSeconds);
}

// Whether the battle has stood open long enough for its rounds; a battle opened before the
// server kept the time is given the benefit of the doubt.
bool RoundsCouldBePlayed(EndpointContext& context, const std::string& battleId, int rounds) {
    auto read = context.db.Prepare("SELECT opened_ms FROM vanguard_battle_clock WHERE battle_id = ?");
    read.Bind(1, battleId);
    if (!read.Step()) return true;
    const engine::DateTime opened = engine::DateTime::FromUnixMilliseconds(read.Int(0));
    // A result that arrives exactly at the least time passes: for a 2 to 0, 8.6 seconds after the
    // opening is enough and 8.5 is not.
    return !(context.now < opened + LeastMatchTime(rounds));
}

// Settles the account's last season that has ended, once; the result waits for the client.
void SettleEndedSeason(EndpointContext& context, const VanguardLadder& ladder, const std::string& currentId) {
    // Seasons are compared as text, so the order of their ids must follow their order in time. The
    // descending order picks the latest ended season that is not settled yet.
    auto read = context.db.Prepare(
        "SELECT season_id FROM vanguard_standings WHERE gamer_id = ? AND season_id < ? AND settled = 0 "
        "ORDER BY season_id DESC LIMIT 1");
    read.Bind(1, context.gamerId).Bind(2, currentId);
    if (!read.Step()) return;
    const std::string seasonId = read.Text(0);
    // The rank is worked out now, from the standings as they were left in that season, and is the
    // position in this ranking plus one. An account that is not in the ranking gets no settlement,
    // but its season is still marked below.
    const std::vector<VanguardPlayer> ranking = VanguardRanking(context.db, ladder, seasonId);
    for (size_t i = 0; i < ranking.size(); ++i) {
        if (ranking[i].gamerId != context.gamerId) continue;
        const VanguardStanding standing = ranking[i].standing;
        // A settlement the client has not cleared yet is overwritten, as the table holds one for
        // each account.
        context.db
            .Prepare(
                "INSERT INTO vanguard_settlements (gamer_id, season_id, rank, tier, score, chaos) VALUES "
                "(?, ?, ?, ?, ?, ?) ON CONFLICT(gamer_id) DO UPDATE SET season_id = excluded.season_id, "
                "rank = excluded.rank, tier = excluded.tier, score = excluded.score, chaos = excluded.chaos")
            .Bind(1, context.gamerId)
            .Bind(2, seasonId)
            .Bind(3, static_cast<int64_t>(i + 1))
            .Bind(4, standing.tier)
            .Bind(5, ladder.LadderScore(standing))
            .Bind(6, ladder.Chaos(standing))
            .Run();
        break;
    }
    // Marks every earlier season, not just the one settled. An account that comes back with two
    // unsettled seasons gets the result of the later one, and the older one is not brought up at
    // the next entry.
    context.db.Prepare("UPDATE vanguard_standings SET settled = 1 WHERE gamer_id = ? AND season_id < ?")
        .Bind(1, context.gamerId)
        .Bind(2, currentId)
        .Run();
}

// Null when no settlement waits. Reading does not remove it, so each entry shows it again until
// the client calls ResetLastSeason.
engine::Json SettlementJson(EndpointContext& context) {
    auto read = context.db.Prepare(
        "SELECT season_id, rank, tier, score, chaos FROM vanguard_settlements WHERE gamer_id = ?");
    read.Bind(1, context.gamerId);
    if (!read.Step()) return engine::Json();
    engine::Json settlement = engine::Json::MakeObject();
    settlement["season_id"] = read.Text(0);
    settlement["rank"] = read.Int(1);
    settlement["tier"] = read.Int(2);
    settlement["score"] = read.Int(3);
    settlement["chaos"] = read.Int(4);
    return settlement;
}

// A missing or non-integer member gives the fallback, and a number beyond 32 bits is cut to the
// nearest end: 5000000000 becomes 2147483647. Callers that must tell an absent member from 0 pass
// a fallback that fails their own check, such as -1 for round counts.
int IntOf(const engine::Json& body, std::string_view key, int fallback = 0) {
    const engine::Json* value = body.IsObject() ? body.Find(key) : nullptr;
    return value && value->IsInt()
               ? static_cast<int>(std::clamp<int64_t>(value->AsInt(), INT32_MIN, INT32_MAX))
               : fallback;
}

// A loadout as the client sends it, checked whole: nine slots of fieldable, unbanned units or
// empty, and chips of the client's grades. Nothing when it is malformed.
std::optional<engine::Json> CheckedLoadout(const engine::Json& loadout, int banId) {
    if (!loadout.IsObject()) return std::nullopt;
    const engine::Json* slots = loadout.Find("turret_slots");
    if (!slots || !slots->IsArray() || slots->size() != kVanguardSlotCount) return std::nullopt;
    // The result is built afresh from the members checked here, so anything else the client sent
    // is dropped and does not reach the database.
    engine::Json checked = engine::Json::MakeObject();
    checked["turret_slots"] = engine::Json::MakeArray();
    for (const engine::Json& slot : slots->AsArray()) {
        if (!slot.IsInt()) return std::nullopt;
        const int64_t unit = slot.AsInt();
        const bool fieldable = std::find(std::begin(kVanguardBanUnits), std::end(kVanguardBanUnits), unit) !=
                               std::end(kVanguardBanUnits);
        // The ban id counts from 1 and 0 means no ban: id 3 bans the unit at index 2. The test for
        // 0 has to come first, as it would otherwise index before the start of the list.
        const bool banned = banId != 0 && unit == kVanguardBanUnits[banId - 1];
        if (unit != kVanguardEmptySlot && (!fieldable || banned)) return std::nullopt;
        checked["turret_slots"].Push(unit);
    }
    checked["chips"] = engine::Json::MakeArray();
    // Absent or null chips mean an empty list, while a value of any other kind than a list makes
    // the whole loadout malformed.
    if (const engine::Json* chips = loadout.Find("chips"); chips && !chips->IsNull()) {
        if (!chips->IsArray()) return std::nullopt;
        for (const engine::Json& chip : chips->AsArray()) {
            const engine::Json* grade = chip.IsObject() ? chip.Find("grade") : nullptr;
            // A missing id falls back to 0 here and is refused together with zero and negative
            // ones.
            if (!grade || !grade->IsString() || IntOf(chip, "id") <= 0) return std::nullopt;
            const std::string& name = grade->AsString();
            if (std::find(std::begin(kVanguardChipGrades), std::end(kVanguardChipGrades), name) ==
                std::end(kVanguardChipGrades))
                return std::nullopt;
            engine::Json kept = engine::Json::MakeObject();
            kept["id"] = IntOf(chip, "id");
            kept["grade"] = name;
            checked["chips"].Push(std::move(kept));
        }
    }
    // An absent count is taken as 0, so only a negative one is refused.
    const int owned = IntOf(loadout, "owned_chip_count");
    if (owned < 0) return std::nullopt;
    checked["owned_chip_count"] = owned;
    return checked;
}

// Keeps the loadout and the profile beside it when the body carries a loadout; false when the
// loadout breaks the season's rules.
bool StoreLoadout(EndpointContext& context, const std::string& seasonId, bool required) {
    const engine::Json* loadout = context.body.Find("loadout");
    // Without a loadout nothing is stored, not even a profile sent beside it. That is an error
    // when saving, but fine on entry, where the loadout is optional.
    if (!loadout || loadout->IsNull()) return !required;
    const std::optional<engine::Json> checked = CheckedLoadout(*loadout, VanguardBanId(context.db, seasonId));
    // The standing's 32-bit fields; absent ones are 0.
    const auto icon = WholeNumberOr(context.body, "profile_icon", kNonNegativeInt32, 0),
               border = WholeNumberOr(context.body, "profile_border", kNonNegativeInt32, 0),
               atk = WholeNumberOr(context.body, "atk", kNonNegativeInt32, 0);
    // Everything is checked before the one update, so a refused body leaves the loadout and the
    // profile of the last good save in place.
    if (!checked || !icon || !border || !atk) return false;
    // An update of the standing's row, so both callers run EnsureStanding before they come here.
    context.db
        .Prepare(
            "UPDATE vanguard_standings SET loadout = ?, profile_icon = ?, profile_border = ?, atk = ? "
            "WHERE gamer_id = ? AND season_id = ?")
        .Bind(1, checked->Dump())
        .Bind(2, *icon)
        .Bind(3, *border)
        .Bind(4, *atk)
        .Bind(5, context.gamerId)
        .Bind(6, seasonId)
        .Run();
    return true;
}

engine::Json RoundProgressJson(const Battle& battle) {
    engine::Json progress = engine::Json::MakeObject();
    progress["my_round_wins"] = battle.myRounds;
    progress["opp_round_wins"] = battle.oppRounds;
    // Before the first report the client gets an empty object instead of null.
    progress["progress"] = battle.progress.IsObject() ? battle.progress : engine::Json::MakeObject();
    return progress;
}

engine::Json PendingBattleJson(const Battle& battle) {
    engine::Json pending = engine::Json::MakeObject();
    pending["battle_id"] = battle.id;
    pending["match_type"] = battle.matchType;
    pending["match_seed"] = battle.seed;
    pending["opponent"] = battle.opponent;
    pending["round_progress"] = RoundProgressJson(battle);
    return pending;
}

// The ladder score puts tier and points on the one scale that players are compared by, while
// "score_in_division" is the points alone.
void PutStanding(engine::Json& data, const VanguardLadder& ladder, const Standing& standing) {
    data["my_tier"] = standing.ladder.tier;
    data["my_score"] = ladder.LadderScore(standing.ladder);
    data["score_in_division"] = standing.ladder.points;
    data["chaos"] = ladder.Chaos(standing.ladder);
    data["chaos_capped"] = ladder.ChaosCapped(standing.ladder);
    data["win_streak"] = standing.winStreak;
    data["lose_streak"] = standing.loseStreak;
}

// The season that is open now, or nothing.
std::optional<VanguardSeason> OpenSeason(EndpointContext& context) {
    // Between seasons this is the next one, which has not begun, so the time must be checked
    // before the season counts as open.
    VanguardSeason season = CurrentOrNextVanguardSeason(context.now);
    if (!season.Contains(context.now)) return std::nullopt;
    return season;
}

EndpointResult SaveLoadout(EndpointContext& context) {
    const std::optional<VanguardSeason> season = OpenSeason(context);
    if (!season) return EndpointResult::Refuse("no duel season is open", kOutsideSeason);
    // Creates the standing if this is the account's first call of the season, because StoreLoadout
    // can only update a row that exists.
    EnsureStanding(context, Ladder(context), season->id);
    if (!StoreLoadout(context, season->id, true))
        return EndpointResult::Refuse("the loadout breaks the rules");
    engine::Json data = engine::Json::MakeObject();
    data["saved"] = true;
    return EndpointResult::Data(std::move(data));
}

// The players one may meet: other accounts' stored loadouts and the bots; the account's own
// loadout only when the control asks for it.
std::vector<VanguardPlayer> Opponents(EndpointContext& context, const VanguardLadder& ladder,
                                      const std::string& seasonId) {
    // With the control at 1 and a loadout of its own stored, the account meets nobody but itself:
    // the early return below leaves out the others gathered so far and the bots. Without such a
    // loadout the usual list results.
    const bool ownClone = LocalControls::GetInt(context.db, LocalControls::kVanguardOwnClone, 0) == 1;
    std::vector<VanguardPlayer> opponents;
    for (VanguardPlayer& player : VanguardAccounts(context.db, seasonId)) {
        // An account that has a standing but has stored no loadout this season cannot be met.
        if (player.loadout.IsNull()) continue;
        if (player.gamerId != context.gamerId)
            opponents.push_back(std::move(player));
        else if (ownClone)
            return {std::move(player)};  // the own clone is the one met
    }
    for (VanguardPlayer& bot : VanguardBots(context.db, ladder, seasonId))
        opponents.push_back(std::move(bot));
    return opponents;
}

// The opponents are stored with the offer, so the battle is fought against the very rival that was
// shown, whatever that account changes in between.
struct DuelOffer {
    std::string id, expireAt;
    int refreshLeft = 0;
    engine::Json candidates;  // each with its opponent record beside the wire members
};

// The expiry is not compared here: an offer expires with its season, and an offer of an earlier
// season is not found because the season id differs.
std::optional<DuelOffer> OpenDuel(EndpointContext& context, const std::string& seasonId) {
    auto read = context.db.Prepare(
        "SELECT duel_id, expire_at, refresh_left, candidates FROM vanguard_duels "
        "WHERE gamer_id = ? AND season_id = ? AND open = 1");
    read.Bind(1, context.gamerId).Bind(2, seasonId);
    if (!read.Step()) return std::nullopt;
    return DuelOffer{read.Text(0), read.Text(1), static_cast<int>(read.Int(2)),
                     engine::Json::Parse(read.Text(3))};
}

// Up to three candidates: the nearest players above, level with and below the account's ladder
// score, each drawn from the few nearest of its band; others fill in when a band is empty.
engine::Json DrawCandidates(EndpointContext& context, const VanguardLadder& ladder,
                            const std::string& seasonId, const Standing& standing) {
    // Sorted by distance from the account's own score, nearest first, so that the first players of
    // a band found by the draw below are also its nearest.
    std::vector<VanguardPlayer> players = Opponents(context, ladder, seasonId);
    const int mine = ladder.LadderScore(standing.ladder);
    std::sort(players.begin(), players.end(), [&](const VanguardPlayer& a, const VanguardPlayer& b) {
        return std::abs(ladder.LadderScore(a.standing) - mine) <
               std::abs(ladder.LadderScore(b.standing) - mine);
    });
    std::vector<bool> taken(players.size(), false);
    // Collects up to three players of the band who are not taken yet, picks one at random and
    // marks it, so that no player is offered twice. Nothing when the band has nobody left.
    auto draw = [&](auto inBand) -> std::optional<size_t> {
        std::vector<size_t> band;
        for (size_t i = 0; i < players.size() && band.size() < kDuelBandDraw; ++i)
            if (!taken[i] && inBand(ladder.LadderScore(players[i].standing))) band.push_back(i);
        if (band.empty()) return std::nullopt;
        const size_t pick = band[Random()() % band.size()];
        taken[pick] = true;
        return pick;
    };
    std::vector<size_t> picks;
    // The middle band accepts any score, since the order already puts the closest first. With an
    // own score of 100 and rivals at 101, 98, 105, 110 and 120, the first draw is from 101, 105
    // and 110. If it takes 105, the second is from 101, 98 and 110; if that takes 98, nobody is
    // left below and the third place is filled by the loop that follows.
    for (auto band : {+1, 0, -1}) {
        const std::optional<size_t> pick = draw([&](int score) {
            return band > 0 ? score > mine : band < 0 ? score < mine : true;
        });
        if (pick) picks.push_back(*pick);
    }
    // Fills the empty places from whoever is nearest and free, and stops when nobody is left: with
    // two players in all, the offer has two candidates.
    while (picks.size() < 3)
        if (const std::optional<size_t> pick = draw([](int) { return true; }))
            picks.push_back(*pick);
        else
            break;
    const VanguardTierRow* row = ladder.Find(standing.ladder.tier);
    engine::Json candidates = engine::Json::MakeArray();
    for (size_t pick : picks) {
        const engine::Json opponent = VanguardOpponentJson(ladder, players[pick]);
        engine::Json candidate = engine::Json::MakeObject();
        // Each draw gives new ids, so after a redraw a confirmation that names a candidate of the
        // earlier one finds none.
        candidate["candidate_id"] = fmt::format("vc-{:016x}", Random()());
        for (std::string_view key : {"clone_type", "display_nickname", "tier", "profile_icon",
                                     "profile_border", "atk", "chip_count"})
            candidate[key] = opponent[key];
        // The preview is twice the win reward of the account's own tier, not the rival's: a reward
        // of 20 shows 40. A tier without a row shows 0.
        candidate["win_points_preview"] = 2 * (row ? row->winRewardScore : 0);
        // Kept whole for ConfirmDuel, which hands it to the battle.
        candidate["opponent"] = opponent;
        candidates.Push(std::move(candidate));
    }
    return candidates;
}

// The candidates as the client reads them, without the stored opponents.
engine::Json WireCandidates(const engine::Json& candidates) {
    // The stored opponent carries more than an offer is meant to show, so each candidate is copied
    // without that member. Any other member added in DrawCandidates reaches the client by itself.
    engine::Json wire = engine::Json::MakeArray();
    for (const engine::Json& candidate : candidates.AsArray()) {
        engine::Json one = engine::Json::MakeObject();
        for (const auto& [key, value] : candidate.AsObject())
            if (key != "opponent") one[key] = value;
        wire.Push(std::move(one));
    }
    return wire;
}

engine::Json DuelJson(const DuelOffer& offer) {
    engine::Json data = engine::Json::MakeObject();
    data["duel_id"] = offer.id;
    data["expire_at"] = offer.expireAt;
    data["refresh_left"] = offer.refreshLeft;
    data["candidates"] = WireCandidates(offer.candidates);
    return data;
}

EndpointResult StartDuel(EndpointContext& context) {
    const std::optional<VanguardSeason> season = OpenSeason(context);
    if (!season) return EndpointResult::Refuse("no duel season is open", kOutsideSeason);
    bool resumed = true;
    // An offer that is still open is given back unchanged, with the redraws it has left, and
    // marked as resumed; only without one is a new offer drawn.
    std::optional<DuelOffer> offer = OpenDuel(context, season->id);
    if (!offer) {
        resumed = false;
        const VanguardLadder ladder = Ladder(context);
        const Standing standing = EnsureStanding(context, ladder, season->id);
        // The offer stands until the season ends and begins with three redraws.
        offer = DuelOffer{UniqueId(context, "vd-", "SELECT 1 FROM vanguard_duels WHERE duel_id = ?"),
                          IsoText(season->end), kDuelRefreshes,
                          DrawCandidates(context, ladder, season->id, standing)};
        // Refused before the insert, so that no empty offer is left open. One would block
        // FindMatch and be resumed by each later start.
        if (offer->candidates.empty()) return EndpointResult::Refuse("no opponent is there", kNoOpponent);
        context.db
            .Prepare(
                "INSERT INTO vanguard_duels (duel_id, gamer_id, season_id, refresh_left, candidates, "
                "expire_at) "
                "VALUES (?, ?, ?, ?, ?, ?)")
            .Bind(1, offer->id)
            .Bind(2, context.gamerId)
            .Bind(3, season->id)
            .Bind(4, offer->refreshLeft)
            .Bind(5, offer->candidates.Dump())
            .Bind(6, offer->expireAt)
            .Run();
    }
    engine::Json data = DuelJson(*offer);
    data["resumed"] = resumed;
    return EndpointResult::Data(std::move(data));
}

EndpointResult RefreshDuel(EndpointContext& context) {
    const std::optional<VanguardSeason> season = OpenSeason(context);
    if (!season) return EndpointResult::Refuse("no duel season is open", kOutsideSeason);
    std::optional<DuelOffer> offer = OpenDuel(context, season->id);
    // The id must be that of the open offer, so a redraw meant for an earlier offer does not spend
    // one of this offer's redraws.
    if (!offer || offer->id != TextOf(context.body, "duel_id"))
        return EndpointResult::Refuse("no such duel offer is open", kUnknownDuel);
    if (offer->refreshLeft <= 0) return EndpointResult::Refuse("no redraw is left", kNoRefreshLeft);
    const VanguardLadder ladder = Ladder(context);
    // The rivals are measured against the standing as it is now, not as it was when the offer was
    // made. Nothing excludes those of the last draw, so a rival can appear again.
    offer->candidates =
        DrawCandidates(context, ladder, season->id, EnsureStanding(context, ladder, season->id));
    --offer->refreshLeft;
    // The offer keeps its id and its expiry; only the candidates and the redraws left change.
    context.db.Prepare("UPDATE vanguard_duels SET refresh_left = ?, candidates = ? WHERE duel_id = ?")
        .Bind(1, offer->refreshLeft)
        .Bind(2, offer->candidates.Dump())
        .Bind(3, offer->id)
        .Run();
    return EndpointResult::Data(DuelJson(*offer));
}

void CloseDuel(EndpointContext& context, const std::string& duelId) {
    // The account must match as well as the id, so the id of another account's offer closes
    // nothing.
    context.db.Prepare("UPDATE vanguard_duels SET open = 0 WHERE duel_id = ? AND gamer_id = ?")
        .Bind(1, duelId)
        .Bind(2, context.gamerId)
        .Run();
}

EndpointResult ConfirmDuel(EndpointContext& context) {
    const std::optional<VanguardSeason> season = OpenSeason(context);
    if (!season) return EndpointResult::Refuse("no duel season is open", kOutsideSeason);
    const std::optional<DuelOffer> offer = OpenDuel(context, season->id);
    if (!offer || offer->id != TextOf(context.body, "duel_id"))
        return EndpointResult::Refuse("no such duel offer is open", kUnknownDuel);
    const std::string candidateId = TextOf(context.body, "candidate_id");
    for (const engine::Json& candidate : offer->candidates.AsArray()) {
        if (candidate["candidate_id"].AsString() != candidateId) continue;
        // Closed only once the candidate has been found, so a wrong candidate id leaves the offer
        // open for another try.
        CloseDuel(context, offer->id);
        // If a battle is still pending this season, OpenBattle counts it as an abandoned loss
        // before the duel begins.
        const Battle battle = OpenBattle(context, Ladder(context), season->id, "DUAL", candidate["opponent"]);
        engine::Json data = engine::Json::MakeObject();
        data["battle_id"] = battle.id;
        data["match_seed"] = battle.seed;
        data["opponent"] = battle.opponent;
        return EndpointResult::Data(std::move(data));
    }
    return EndpointResult::Refuse("no such candidate", kUnknownDuel);
}

EndpointResult AbandonDuel(EndpointContext& context) {
    // The answer is the same whether or not an offer was closed, so a repeat does no harm. No open
    // season is needed, and nothing is lost on the ladder, as no battle has begun.
    CloseDuel(context, TextOf(context.body, "duel_id"));
    return EndpointResult::Data(engine::Json::MakeObject());
}

// A new offer (a duel token on the device) and a redraw (one of three) each carry the id of the
// player's action: a retry of either, its reply lost, gets the first answer instead of drawing again.
EndpointResult StartDuelOnce(EndpointContext& context) {
    return AnswerOnce(context, "/vanguard/duel/start", [&] { return StartDuel(context); });
}

EndpointResult RefreshDuelOnce(EndpointContext& context) {
    return AnswerOnce(context, "/vanguard/duel/refresh", [&] { return RefreshDuel(context); });
}

// A rival of an offer is challenged once: a retry of the challenge, its reply lost, gets the same
// battle instead of finding the offer closed.
EndpointResult ConfirmDuelOnce(EndpointContext& context) {
    // The answer is kept under the offer and the candidate together, so confirming another
    // candidate after a failed try is not taken for a retry of the first.
    return AnswerOnce(context, "/vanguard/duel/confirm",
                      TextOf(context.body, "duel_id") + "|" + TextOf(context.body, "candidate_id"),
                      [&] { return ConfirmDuel(context); });
}

EndpointResult FindMatch(EndpointContext& context) {
    const std::optional<VanguardSeason> season = OpenSeason(context);
    if (!season) return EndpointResult::Refuse("no duel season is open", kOutsideSeason);
    // An open offer has to be confirmed or abandoned before a normal search is possible.
    if (OpenDuel(context, season->id)) return EndpointResult::Refuse("a duel offer is open", kDuelOpen);
    const VanguardLadder ladder = Ladder(context);
    const Standing standing = EnsureStanding(context, ladder, season->id);
    std::vector<VanguardPlayer> opponents = Opponents(context, ladder, season->id);
    if (opponents.empty()) return EndpointResult::Refuse("no opponent is there", kNoOpponent);
    const int mine = ladder.LadderScore(standing.ladder);
    // Unlike a duel's draw, this always takes the nearest rival. Of several at the same distance
    // the first in the list wins, and as the accounts are listed before the bots, an account is
    // preferred to a bot.
    const auto nearest =
        std::min_element(opponents.begin(), opponents.end(), [&](const auto& a, const auto& b) {
            return std::abs(ladder.LadderScore(a.standing) - mine) <
                   std::abs(ladder.LadderScore(b.standing) - mine);
        });
    // The search itself settles a battle still pending as an abandoned loss, inside OpenBattle and
    // after the rival was chosen by the old score.
    const Battle battle =
        OpenBattle(context, ladder, season->id, "NORMAL", VanguardOpponentJson(ladder, *nearest));
    engine::Json data = engine::Json::MakeObject();
    data["battle_id"] = battle.id;
    data["status"] = "MATCHED";
    data["match_seed"] = battle.seed;
    data["opponent"] = battle.opponent;
    return EndpointResult::Data(std::move(data));
}

// A search names itself too: a retry, its reply lost, meets the battle it opened instead of opening
// another and counting the first as an abandoned loss.
EndpointResult FindMatchOnce(EndpointContext& context) {
    return AnswerOnce(context, "/vanguard/match/find", [&] { return FindMatch(context); });
}

// Round counts as a best of three can stand: each 0 to 2, not both 2.
bool PossibleRounds(int mine, int theirs) {
    // So 0 to 0, 1 to 1 and 2 to 1 can stand, while 3 to 0, 2 to 2 and anything negative cannot.
    return mine >= 0 && theirs >= 0 && mine <= kRoundsToWin && theirs <= kRoundsToWin &&
           !(mine == kRoundsToWin && theirs == kRoundsToWin);
}

EndpointResult ClearRound(EndpointContext& context) {
    const std::optional<VanguardSeason> season = OpenSeason(context);
    if (!season) return EndpointResult::Refuse("no duel season is open", kOutsideSeason);
    const std::optional<Battle> battle = PendingBattle(context, season->id);
    if (!battle || battle->id != TextOf(context.body, "battle_id"))
        return EndpointResult::Refuse("no such battle is pending");
    // The fallback of -1 makes a missing count fail the check below instead of passing as 0.
    const int mine = IntOf(context.body, "my_round_wins", -1),
              theirs = IntOf(context.body, "opp_round_wins", -1);
    if (!PossibleRounds(mine, theirs)) return EndpointResult::Refuse("impossible round counts");
    engine::Json progress = engine::Json::MakeObject();
    progress["round_self_won"] = engine::Json::MakeArray();
    const engine::Json* sent = context.body.Find("progress");
    const engine::Json* rounds = sent && sent->IsObject() ? sent->Find("round_self_won") : nullptr;
    // Keeps the first three true or false values, as many as a best of three has rounds, and skips
    // entries of any other kind.
    if (rounds && rounds->IsArray())
        for (const engine::Json& round : rounds->AsArray())
            if (round.IsBool() && progress["round_self_won"].size() < 2 * kRoundsToWin - 1)
                progress["round_self_won"].Push(round.AsBool());
    // Each report replaces the one before. Nothing is scored here; the counts are stored so that
    // Enter can give the battle back to a client that was restarted in the middle of it.
    context.db
        .Prepare(
            "UPDATE vanguard_battles SET my_rounds = ?, opp_rounds = ?, progress = ? WHERE battle_id = ?")
        .Bind(1, mine)
        .Bind(2, theirs)
        .Bind(3, progress.Dump())
        .Bind(4, battle->id)
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult SettleResult(EndpointContext& context) {
    const std::optional<VanguardSeason> season = OpenSeason(context);
    if (!season) return EndpointResult::Refuse("no duel season is open", kOutsideSeason);
    // The battle must belong to the season open now: once its season is over, a late result is
    // refused and leaves the standing alone.
    const std::optional<Battle> battle = PendingBattle(context, season->id);
    if (!battle || battle->id != TextOf(context.body, "battle_id"))
        return EndpointResult::Refuse("no such battle is pending");
    const engine::Json* result = context.body.Find("match_result");
    // A missing result leaves both counts at -1, which the check below refuses.
    const int mine = result ? IntOf(*result, "my_round_wins", -1) : -1;
    const int theirs = result ? IntOf(*result, "opp_round_wins", -1) : -1;
    if (!PossibleRounds(mine, theirs)) return EndpointResult::Refuse("impossible round counts");
    const engine::Json* swift = context.body.Find("swift");
    const engine::Json* comeback = context.body.Find("comeback");
    // Level counts are no win, so 0 to 0 or 1 to 1 settles as a loss.
    const bool win = mine > theirs;
    // A loss costs only the sender, and a player who leaves at once loses at once.
    if (win && !RoundsCouldBePlayed(context, battle->id, mine + theirs))
        return EndpointResult::Refuse("the battle's rounds could not have been played yet");
    const VanguardLadder ladder = Ladder(context);
    // This handler's own copy: Settle changes it, and both the row and the reply below are written
    // from it.
    Standing standing = EnsureStanding(context, ladder, season->id);
    // The client's two claims count only where the result bears them out: swift needs a final 2 to
    // 0 and comeback needs a win. A claim that is missing or not a boolean counts as false.
    const Outcome outcome =
        Settle(ladder, standing, win,
               swift && swift->IsBool() && swift->AsBool() && mine == kRoundsToWin && theirs == 0,
               win && comeback && comeback->IsBool() && comeback->AsBool(), battle->IsDuel());
    WriteStanding(context, season->id, standing);
    // From here on the battle is no longer pending, so the result cannot be scored a second time
    // and the next battle does not count this one as abandoned.
    ClosePendingBattles(context);

    engine::Json data = engine::Json::MakeObject();
    data["win"] = win;
    data["match_outcome"] = win ? "WIN" : "LOSE";
    engine::Json breakdown = engine::Json::MakeObject();
    // The parts are those of the score that was applied, so the client can show how the point
    // change came about without working it out again.
    breakdown["base"] = outcome.score.base;
    breakdown["swift_win"] = outcome.score.swiftWin;
    breakdown["comeback_win"] = outcome.score.comebackWin;
    breakdown["win_streak"] = outcome.score.winStreak;
    breakdown["dual_multiplier"] = outcome.score.dualMultiplier;
    breakdown["loss_penalty"] = outcome.score.lossPenalty;
    breakdown["point_delta"] = outcome.score.pointDelta;
    data["score_breakdown"] = std::move(breakdown);
    data["new_tier"] = outcome.after.tier;
    // Compares the tiers only: from 203 to 204 is "UP", while points won or lost within one tier
    // give an empty text.
    data["tier_changed"] = outcome.after.tier > outcome.before.tier   ? "UP"
                           : outcome.after.tier < outcome.before.tier ? "DOWN"
                                                                      : "";
    data["score_in_division"] = outcome.after.points;
    data["chaos"] = ladder.Chaos(outcome.after);
    data["chaos_capped"] = ladder.ChaosCapped(outcome.after);
    data["win_streak"] = standing.winStreak;
    data["lose_streak"] = standing.loseStreak;
    return EndpointResult::Data(std::move(data));
}

// A battle settles once: a retry of its result, whose reply was lost, gets the same answer instead
// of finding the battle no longer pending.
EndpointResult SubmitResult(EndpointContext& context) {
    // Kept under the battle's id, so the first answer stands for that battle and a retry with
    // other counts cannot change it.
    return AnswerOnce(context, "/vanguard/battle/result", TextOf(context.body, "battle_id"),
                      [&] { return SettleResult(context); });
}

EndpointResult Rank(EndpointContext& context) {
    const VanguardLadder ladder = Ladder(context);
    // Needs no open season: between two seasons it answers with the board of the next one.
    const VanguardSeason season = CurrentOrNextVanguardSeason(context.now);
    const std::vector<VanguardPlayer> ranking = VanguardRanking(context.db, ladder, season.id);
    engine::Json rows = engine::Json::MakeArray();
    int myRank = 0;
    for (size_t i = 0; i < ranking.size(); ++i) {
        const VanguardPlayer& player = ranking[i];
        // Looked up before the cut, so the loop runs on past the board's end: the account in place
        // 250 is told 250 though it has no row. An account that is not in the ranking keeps 0.
        if (player.gamerId == context.gamerId) myRank = static_cast<int>(i + 1);
        if (i >= kBoardSize) continue;
        const engine::Json opponent = VanguardOpponentJson(ladder, player);
        engine::Json row = engine::Json::MakeObject();
        row["rank"] = static_cast<int64_t>(i + 1);
        row["gamer_id"] = player.gamerId;
        for (std::string_view key : {"display_nickname", "profile_icon", "profile_border", "tier"})
            row[key] = opponent[key];
        row["chaos"] = ladder.Chaos(player.standing);
        for (std::string_view key : {"score", "atk", "chip_count"}) row[key] = opponent[key];
        rows.Push(std::move(row));
    }
    engine::Json data = engine::Json::MakeObject();
    data["ranking"] = std::move(rows);
    data["my_rank"] = myRank;
    return EndpointResult::Data(std::move(data));
}

EndpointResult ResetLastSeason(EndpointContext& context) {
    // The season stays marked as settled in the standings, so the deleted result is not worked out
    // again at the next entry.
    context.db.Prepare("DELETE FROM vanguard_settlements WHERE gamer_id = ?").Bind(1, context.gamerId).Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult Enter(EndpointContext& context) {
    // A control other than 0 refuses the entry with that number as the code, before anything is
    // read or changed for the account.
    if (const int64_t code = LocalControls::GetInt(context.db, LocalControls::kVanguardEnterCode, 0);
        code != 0)
        return EndpointResult::Refuse("the duel season refused the entry", static_cast<int>(code));
    const VanguardLadder ladder = Ladder(context);
    const VanguardSeason season = CurrentOrNextVanguardSeason(context.now);
    const bool open = season.Contains(context.now);
    // Has to run before SettlementJson below, so that a season that has just ended is reported on
    // the first entry after it. It also runs between seasons.
    SettleEndedSeason(context, ladder, season.id);  // every season before it has ended
    engine::Json data = engine::Json::MakeObject();
    data["is_open"] = open;
    data["season_id"] = season.id;
    data["start_date"] = IsoText(season.start);
    data["end_date"] = IsoText(season.end);
    const int banId = VanguardBanId(context.db, season.id);
    data["ban_unit_ids"] = engine::Json::MakeArray();
    // No ban, marked by 0, gives an empty list instead of a list with a 0 in it.
    if (banId != 0) data["ban_unit_ids"].Push(banId);
    data["weekly_turret_ids"] = engine::Json::MakeArray();
    for (int id : VanguardWeeklyTurretIds(season.id, banId)) data["weekly_turret_ids"].Push(id);
    // Between seasons the reply shows a fresh standing at the lowest tier, and no row is written
    // for it.
    Standing standing{{ladder.LowestTier(), 0}, 0, 0, ladder.LowestTier(), 0};
    if (open) {
        standing = EnsureStanding(context, ladder, season.id);
        // A loadout is optional here, but one that was sent and breaks the rules refuses the whole
        // entry. The standing was ensured a line earlier because the loadout is stored in its row.
        if (!StoreLoadout(context, season.id, false))
            return EndpointResult::Refuse("the loadout breaks the rules");
    }
    PutStanding(data, ladder, standing);
    data["highest_tier_this_season"] = standing.highestTier;
    data["abandoned_loss_count"] = standing.abandonedLosses;
    // The count is already in the reply, so it can be cleared now. Clearing it any earlier would
    // tell the client 0.
    if (open && standing.abandonedLosses != 0) {
        standing.abandonedLosses = 0;  // told once
        WriteStanding(context, season.id, standing);
    }
    // Offers belong to a running season, so between seasons none is looked for and the state is
    // "NONE".
    const std::optional<DuelOffer> duel = open ? OpenDuel(context, season.id) : std::nullopt;
    data["duel_state"] = duel ? "WAITING" : "NONE";
    // The highest tier of this season decides, so a player who falls back keeps the features,
    // while a new season starts them from the lowest tier again.
    data["is_leaderboard_unlocked"] = standing.highestTier > kLeaderboardAbove;
    data["is_auto_patrol_unlocked"] = standing.highestTier > kAutoPatrolAbove;
    data["is_duel_unlocked"] = standing.highestTier > kDuelAbove;
    data["prev_season_settlement"] = SettlementJson(context);
    data["pending_duel"] = duel ? DuelJson(*duel) : engine::Json();
    // Null unless an open season has a battle pending. The client can then go on with its seed,
    // its opponent and the rounds reported so far, or begin another battle and take the loss.
    data["pending_battle"] = engine::Json();
    if (open)
        if (const std::optional<Battle> battle = PendingBattle(context, season.id))
            data["pending_battle"] = PendingBattleJson(*battle);
    return EndpointResult::Data(std::move(data));
}

// The constants register their endpoints when they are constructed, as the program starts. A
// handler whose repeat would draw, open or settle something a second time is registered through
// its "Once" wrapper or SubmitResult; the others are registered directly.
const EndpointRegistration kEnter({"/vanguard/enter", Access::Account, &Enter});
const EndpointRegistration kResetLastSeason({"/vanguard/resetLastSeasonData", Access::Account,
                                             &ResetLastSeason});
const EndpointRegistration kSaveLoadout({"/vanguard/loadout/save", Access::Account, &SaveLoadout});
const EndpointRegistration kFindMatch({"/vanguard/match/find", Access::Account, &FindMatchOnce});
const EndpointRegistration kRoundClear({"/vanguard/battle/round/clear", Access::Account, &ClearRound});
const EndpointRegistration kResult({"/vanguard/battle/result", Access::Account, &SubmitResult});
const EndpointRegistration kRank({"/vanguard/rank", Access::Account, &Rank});
const EndpointRegistration kStartDuel({"/vanguard/duel/start", Access::Account, &StartDuelOnce});
const EndpointRegistration kRefreshDuel({"/vanguard/duel/refresh", Access::Account, &RefreshDuelOnce});
const EndpointRegistration kConfirmDuel({"/vanguard/duel/confirm", Access::Account, &ConfirmDuelOnce});
const EndpointRegistration kAbandonDuel({"/vanguard/duel/abandon", Access::Account, &AbandonDuel});

}  // namespace
}  // namespace cb::local
