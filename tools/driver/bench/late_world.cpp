#include "driver/bench/late_world.h"

#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/managers/managers.h"
#include "driver/bench/bench.h"
#include "driver/bench/seeded_players.h"
#include "driver/running_service.h"
#include "driver/script.h"
#include "engine/records/json.h"
#include "engine/values/date_time.h"
#include "localserver/families/guild_store.h"
#include "localserver/local_database.h"
#include "localserver/local_server.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/battle_pass_records.h"

namespace driver {

namespace {

constexpr int kRivals = 100;
constexpr int kChatLines = 1'000;
constexpr int kChatSpacingMinutes = 4;
constexpr std::string_view kGuild = "Ironclad";
constexpr std::string_view kChatSaid[] = {"Raid is up, two hits each please.", "Donated!",
                                          "Who has a frost drone to rent?",    "gg",
                                          "Boss at 30 percent, keep going",    "Back in an hour"};
constexpr double kSaveSeconds = 10;

int TopGuildLevel(cb::local::LocalDatabase& db, int64_t& contribution) {
    int top = 1;
    int64_t belowTop = 0, required = 0;
    for (const engine::Json& row : cb::local::guild::TableRows(db, "ClanLevelData")) {
        const int level = static_cast<int>(row["clanLevel"].AsInt());
        if (level > top) {
            top = level;
            belowTop = required;
        }
        required = row["requiredExp"].AsInt();
    }
    contribution = belowTop + 1;
    return top;
}

// The player's guild at its top level, its seats filled from `players`, its chat grown to
// kChatLines lines of theirs, the newest a few minutes old.
void FillTheGuild(cb::local::LocalDatabase& db, const std::string& player,
                  const std::vector<SeededPlayer>& players) {
    const engine::DateTime now = engine::DateTime::SystemUtcNow();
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
        for (size_t i = 0; i < players.size() && cb::local::guild::MemberCount(db, guildIdx) <
                                                     cb::local::guild::MaxMemberCount(db, guildIdx);
             ++i) {
            const cb::local::guild::Profile profile{20 + static_cast<int>(i) % 40, static_cast<int>(i) % 4,
                                                    static_cast<int>(i) % 7,
                                                    5'000 + 700 * static_cast<int64_t>(i)};
            cb::local::guild::AddMember(db, guildIdx, players[i].gamerId, cb::local::guild::kMember, profile,
                                        now.AddMinutes(-static_cast<double>(i)));
            members.push_back(players[i].gamerId);
        }
        if (members.empty()) members.push_back(player);
        auto count = db.Prepare("SELECT COUNT(*) FROM guild_chats WHERE guild_idx = ?");
        count.Bind(1, guildIdx).Step();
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
    for (const std::string& pass : running)
        for (int32_t track : {cb::PassTracks::Second, cb::PassTracks::Third})
            passes.GrantPurchasedTrack(pass, track);
    engine::Task<> saved = passes.SaveBattlePassDataAsync();
    if (!driver.RunUntil([&] { return saved.IsDone(); }, kSaveSeconds))
        throw StepFailed("the passes were not saved");
}

}  // namespace

void FillTheLateWorld(Driver& driver) {
    RunSteps(driver, fmt::format("server guild join {}\n", kGuild));
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    const std::vector<SeededPlayer> rivals = SeedPlayers(db, kRivals, "late-world-");
    FillTheGuild(db, SignedInPlayer(), rivals);
    OpenEveryPaidTrack(driver);
    RunSteps(driver, "wait uploaded 10\n");
}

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

bool MakeTheLateWorld(const std::filesystem::path& dataFolder) {
    Driver driver(BenchRunOptions(dataFolder));
    return StartOnTheLateWorld(driver);
}

}  // namespace driver
