/*
 * Fills the late account's world to the brim for the benches that start on it. Script steps drive
 * the running game and its local server, while direct writes to that server's database add what no
 * single player could: rivals, boards, a full guild, a long chat and a calendar of simultaneous
 * events. The order matters, since the guild must be joined before it is filled and the calendar
 * replaced before the game relaunches. Helpers throw when a step fails; StartOnTheLateWorld turns
 * that into a printed reason and false.
 */
#include "driver/bench/late_world.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/managers/managers.h"
#include "driver/bench/bench.h"
#include "driver/bench/seeded_players.h"
#include "driver/running_service.h"
#include "driver/script.h"
#include "engine/records/json.h"
#include "engine/values/date_time.h"
#include "localserver/families/balance_tables.h"
#include "localserver/families/event_schedule_table.h"
#include "localserver/families/guild_store.h"
#include "localserver/local_database.h"
#include "localserver/local_server.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/battle_pass_records.h"

namespace driver {

namespace {

constexpr int kRivals = 100;
constexpr int kChatLines = 1'000;
// With 1,000 lines this spreads the chat over 4,000 minutes, a little under three days.
constexpr int kChatSpacingMinutes = 4;
constexpr std::string_view kGuild = "Ironclad";
constexpr std::string_view kChatSaid[] = {"Raid is up, two hits each please.", "Donated!",
                                          "Who has a frost drone to rent?",    "gg",
                                          "Boss at 30 percent, keep going",    "Back in an hour"};
// The longest the game is run while waiting for the passes' save to finish.
constexpr double kSaveSeconds = 10;
constexpr std::string_view kSchedule = "EventSchedule";
// Each live event runs at least this long from the late world's moment: the memory's row moves the
// clock on to a Tuesday up to eight days later.
constexpr int64_t kEventsHeldSeconds = 9 * 24 * 3600;

// Returns the highest level in the table and, through `contribution`, one point more than the row
// before it requires. Rows must come in rising level order, because that row is taken to be the
// level below. With levels 1, 2, 3 requiring 100, 300, 600 it gives level 3 and 301; an empty
// table gives level 1 and 1.
int TopGuildLevel(cb::local::LocalDatabase& db, int64_t& contribution) {
    int top = 1;
    int64_t belowTop = 0, required = 0;
    for (const engine::Json& row : cb::local::guild::TableRows(db, "ClanLevelData")) {
        const int level = static_cast<int>(row["clanLevel"].AsInt());
        if (level > top) {
            top = level;
            belowTop = required;
        }
        // Updated after the comparison, so that at a new top it still holds the previous row's
        // requirement.
        required = row["requiredExp"].AsInt();
    }
    contribution = belowTop + 1;
    return top;
}

// The player's guild at its top level, its seats filled from `players`, its chat grown to
// kChatLines lines of theirs, the newest a few minutes old.
void FillTheGuild(cb::local::LocalDatabase& db, const std::string& player,
                  const std::vector<SeededPlayer>& players) {
    const engine::DateTime now = ServerNow(db);
    db.Transaction([&] {
        const auto membership = cb::local::guild::MembershipOf(db, player);
        if (!membership) throw StepFailed("the late player is in no guild");
        const int guildIdx = membership->guildIdx;
        int64_t contribution = 0;
        const int top = TopGuildLevel(db, contribution);
        db.Prepare("UPDATE guilds SET level = ?, total_contribution = ? WHERE guild_idx = ?")
            .Bind(1, top)
            .Bind(2, contribution)
            .Bind(3, guildIdx)
            .Run();
        std::vector<std::string> members;
        // Both counts are read again on each pass, so the loop ends at the last free seat or when
        // the players run out, whichever comes first.
        for (size_t i = 0; i < players.size() && cb::local::guild::MemberCount(db, guildIdx) <
                                                     cb::local::guild::MaxMemberCount(db, guildIdx);
             ++i) {
            // Values vary with the index so that members differ: player 45 gets 25, 1, 3 and
            // 36,500.
            const cb::local::guild::Profile profile{20 + static_cast<int>(i) % 40, static_cast<int>(i) % 4,
                                                    static_cast<int>(i) % 7,
                                                    5'000 + 700 * static_cast<int64_t>(i)};
            cb::local::guild::AddMember(db, guildIdx, players[i].gamerId, cb::local::guild::kMember, profile,
                                        now.AddMinutes(-static_cast<double>(i)));
            members.push_back(players[i].gamerId);
        }
        // A guild with no seat left adds nobody; the player then speaks every line, and the modulo
        // below never divides by zero.
        if (members.empty()) members.push_back(player);
        auto count = db.Prepare("SELECT COUNT(*) FROM guild_chats WHERE guild_idx = ?");
        count.Bind(1, guildIdx).Step();
        // Starts from the lines already stored, so the chat is topped up to kChatLines and a
        // longer one is left as it is.
        for (int64_t line = count.Int(0); line < kChatLines; ++line) {
            cb::local::guild::ChatLine said;
            said.sender = members[static_cast<size_t>(line) % members.size()];
            said.message = std::string(kChatSaid[static_cast<size_t>(line) % std::size(kChatSaid)]);
            cb::local::guild::StoreChatLine(
                db, guildIdx, said,
                now.AddMinutes(-static_cast<double>((kChatLines - line) * kChatSpacingMinutes)));
        }
        std::fprintf(stderr, "bench: the late player's guild: level %d, %d members, %d chat lines\n", top,
                     cb::local::guild::MemberCount(db, guildIdx), kChatLines);
    });
}

// Both paid tracks of every pass, as the store's purchase opens them (or keeps them for a pass that
// does not run yet), saved.
void OpenEveryPaidTrack(Driver& driver) {
    auto& passes = RunningService<cb::BattlePassManager>("pass service");
    const std::vector<std::string> running = passes.GetActiveBattlePassTypes();
    std::fprintf(stderr, "bench: the late player holds the paid tracks of %zu passes\n", running.size());
    // Every grant is made before the one save below, which then covers them all.
    for (const std::string& pass : running)
        for (int32_t track : {cb::PassTracks::Second, cb::PassTracks::Third})
            passes.GrantPurchasedTrack(pass, track);
    engine::Task<> saved = passes.SaveBattlePassDataAsync();
    // The save is a task, so the game has to keep running for it to finish.
    if (!driver.RunUntil([&] { return saved.IsDone(); }, kSaveSeconds))
        throw StepFailed("the passes were not saved");
}

// Every live event of the calendar running at once, as an operator's version of it: the week is one
// that runs CurtainCall, whose season the server keeps itself, and each event's newest season that
// has started, the one the server takes as its latest, is held on for kEventsHeldSeconds, the
// seasons it would have passed to meanwhile left out.
void RunEveryLiveEvent(Driver& driver) {
    RunSteps(driver, "server event-week CurtainCall\n");
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    // Read after the event-week step, so that the seasons are chosen for the moment that step
    // leaves behind.
    const engine::DateTime now = ServerNow(db);
    const int64_t heldTo = now.ToUnixSeconds() + kEventsHeldSeconds;
    const engine::Json table = engine::Json::Parse(cb::local::EventScheduleTableText(now));
    std::map<int64_t, engine::Json> held;  // by event type
    engine::Json rows = engine::Json::MakeArray();
    for (const engine::Json& row : table["datas"].AsArray()) {
        const int64_t type = row["eventType"].AsInt();
        // Seasons starting after the held stretch stay as they are. Those starting within it are
        // dropped, as they would take over from the held one: with nine days held, a season due in
        // three days goes and one due in ten stays.
        if (row["startTimestamp"].AsInt() > heldTo) rows.Push(row);
        // The first usable row of a type serves as the pattern for its held season; later ones add
        // nothing more to `held`.
        if (held.count(type)) continue;
        const auto latest = cb::local::LatestEventSeason(static_cast<int32_t>(type), now);
        const auto window =
            latest ? cb::local::SeasonWindowOf(static_cast<int32_t>(type), *latest) : std::nullopt;
        // A type with no started season, or no window for it, gets no held row.
        if (!window) continue;
        engine::Json season = row;
        // Shifts the index by as many seasons as the number moves, which relies on the two rising
        // together within a type: index 1003 for season 3 becomes 1005 for season 5.
        season["index"] = row["index"].AsInt() - row["seasonNumber"].AsInt() + *latest;
        season["seasonNumber"] = *latest;
        season["startTimestamp"] = window->start;
        // Only ever lengthens a season; one that already ends later keeps its own end.
        season["endTimestamp"] = std::max(window->end, heldTo);
        held[type] = std::move(season);
    }
    for (auto& [type, season] : held) rows.Push(std::move(season));
    // Held seasons were appended last, so the rows are put back in order of start, with the event
    // type settling ties.
    std::sort(rows.AsArray().begin(), rows.AsArray().end(), [](const engine::Json& a, const engine::Json& b) {
        return std::pair(a["startTimestamp"].AsInt(), a["eventType"].AsInt()) <
               std::pair(b["startTimestamp"].AsInt(), b["eventType"].AsInt());
    });
    std::fprintf(stderr, "bench: the late world runs %zu live events at once\n", held.size());
    engine::Json edited = engine::Json::MakeObject();
    edited["datas"] = std::move(rows);
    db.Transaction([&] {
        if (!cb::local::ReplaceBalanceTable(db, kSchedule, edited.Dump(), now))
            throw StepFailed("the server has no event calendar");
    });
}

}  // namespace

// Expects the late account to be signed in already. The rivals are seeded before the boards and
// the guild that use them, and the upload wait comes last, after the passes are saved.
void FillTheLateWorld(Driver& driver) {
    RunSteps(driver, fmt::format("server guild join {}\n", kGuild));
    RunEveryLiveEvent(driver);
    RunSteps(driver, kRelaunchedToTheLobby);  // the calendar read as it now stands
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    const std::vector<SeededPlayer> rivals = SeedPlayers(db, kRivals, "late-world-");
    SeedModeBoards(db, rivals, ServerNow(db));
    FillTheGuild(db, SignedInPlayer(), rivals);
    OpenEveryPaidTrack(driver);
    RunSteps(driver, "wait uploaded 10\n");
}

// On false the world may be half filled, since nothing done so far is undone here; callers should
// give up on this driver.
bool StartOnTheLateWorld(Driver& driver) {
    std::string error;
    if (driver.Run(ParseScript("account late\n", &error)) != 0) return false;
    try {
        FillTheLateWorld(driver);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: the late world: %s\n", e.what());
        return false;
    }
    return true;
}

// The driver lasts only for this call, so the caller gets the outcome and no running game.
bool MakeTheLateWorld(const std::filesystem::path& dataFolder) {
    Driver driver(BenchRunOptions(dataFolder));
    return StartOnTheLateWorld(driver);
}

}  // namespace driver
