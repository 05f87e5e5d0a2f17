// Every guild operation, screens or none calling it, and the other operations that no fault road
// plays, with its path refused, cut off or answered with rubbish on every attempt until the
// player's retry: the player is asked once (a silent request gives up unasked), a refused attempt
// changes nothing stored, and the deed ends as it ends without the fault, done once. Each operation
// plays twice on copies of one store, with the fault and without, and the two must come out alike.
#include <cmath>
#include <filesystem>
#include <map>

#include "localserver/families/guild_bots.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"
#include "localserver/local_faults.h"
#include "server/services/account_records.h"
#include "server/services/curtain_call_records.h"
#include "server/services/draw_records.h"
#include "server/services/game_data_records.h"
#include "server/services/guild_records.h"
#include "server/services/race_tower_records.h"
#include "server/services/stage_records.h"
#include "server_fixture.h"

namespace cb::testing {
namespace {

// What a call came to: no reply, or its envelope's error and code.
struct Outcome {
    // A default Outcome, with all fields false or zero, stands for a call that brought no reply.
    // The test also uses it as the expected result of a silent request under a fault.
    bool replied = false;
    bool hasError = false;
    int code = 0;
    // Compares all three fields, so a faulted run must match the plain one in its error code too,
    // even where the operation is one the server turns down.
    bool operator==(const Outcome&) const = default;
};

// Reduces a typed reply to an Outcome, so that operations with different reply types fit the one
// function type in Operation. The task is taken by value, which keeps it alive in the coroutine's
// frame while it is awaited.
template <typename T>
engine::Task<Outcome> OutcomeOf(engine::Task<ServerReply<T>> task) {
    auto reply = co_await task;
    // A missing reply has to be caught before the envelope is read through the pointer below.
    if (!reply) co_return Outcome{};
    co_return Outcome{true, reply->hasError, reply->code};
}

// Where an operation is played from: a player in no guild, or the leader of a guild of bots with
// an applicant waiting and a gift in its box.
enum class World { Guildless, Leader };

// Who the operations name: the player, another member, the applicant and the gift, as the store
// holds them.
struct Names {
    std::string player;
    // The guild's seeded leader, whom MakeLeader() turns into an ordinary member.
    std::string member;
    std::string applicant;
    // Stays 0 if the guild_gifts table holds no gift.
    int gift = 0;
};

// One row of the table that the tests walk through: the request path, the store it needs and the
// call that sends it.
struct Operation {
    // Must be the very path that the call requests. The fault is armed by this text, so with a
    // wrong path it would never strike, no prompt would appear and the count of prompts would
    // fail.
    const char* path;
    World world;
    // Run twice for each fault kind, once on either copy of the store. It gets its manager and
    // names as arguments, so nothing has to be carried from one run to the next.
    std::function<engine::Task<Outcome>(ServerManager&, const Names&)> call;
    size_t prompts = 1;  // none for a silent request
};

// A notable win of the lucky roll, or of its second edition.
engine::Task<Outcome> NotableWin(ServerManager& manager, bool secondEdition) {
    LuckyRollRecordRequest record;
    record.level = 1;
    // The reward is optional and starts out empty, so it has to be created before its count can be
    // set.
    record.rewardItem.emplace();
    record.rewardItem->item_count = 5;
    // The flag picks the path: true belongs to /luckyshot/record and false to /luckyroll/record in
    // the table below.
    return OutcomeOf(manager.LuckyRollRecordAsync(record, secondEdition));
}

using M = ServerManager;
using N = Names;

// Built on the first call and shared by the fault test and the coverage test. The order of the
// rows carries no meaning, since each operation starts from a fresh copy of its store. A new path
// under /guild/ needs a row here, or the coverage test fails.
const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"/guild/createGuild", World::Guildless,
         [](M& m, const N&) {
             return OutcomeOf(m.CreateGuildAsync("Tern", "", 2, EGuildJoinType::FREE, 5, 0, 0, 9));
         }},
        {"/guild/joinGuild", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.JoinGuildAsync(1, "hi", 5, 0, 0, 9)); }},
        {"/guild/cancelJoinRequest", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.CancelJoinRequestAsync(1)); }},
        {"/guild/listMyJoinRequests", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.ListMyJoinRequestsAsync()); }},
        {"/guild/listServerGuilds", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.ListServerGuildsAsync()); }},
        {"/guild/searchGuild", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.SearchGuildAsync("Iron")); }},
        {"/guild/getGuildByUid", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildByUidAsync(1)); }},
        {"/guild/quickJoin", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.QuickJoinGuildAsync({}, 5, 0, 0, 9)); }},
        {"/guild/leaveGuild", World::Leader, [](M& m, const N&) { return OutcomeOf(m.LeaveGuildAsync()); }},
        {"/guild/getMyGuild", World::Leader, [](M& m, const N&) { return OutcomeOf(m.GetMyGuildAsync()); }},
        {"/guild/getHistory", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildHistoryAsync(20)); }},
        {"/guild/getGroupRanking", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildGroupRankingAsync()); }},
        {"/guild/getMyCombatPower", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetMyGuildCombatPowerAsync()); }},
        {"/guild/setMyCombatPower", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.SetMyGuildCombatPowerAsync(777)); }},
        {"/guild/getMainRedDot", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildMainRedDotAsync()); }},
        {"/guild/management/updateNotice", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.UpdateGuildNoticeAsync("Raid at nine")); }},
        {"/guild/management/updateIntro", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.UpdateGuildIntroAsync("All welcome")); }},
        {"/guild/management/updateGuildIcon", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.UpdateGuildIconAsync(3)); }},
        {"/guild/management/updateGuildName", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.UpdateGuildNameAsync("Tern")); }},
        {"/guild/management/kickMember", World::Leader,
         [](M& m, const N& n) { return OutcomeOf(m.KickGuildMemberAsync(n.member)); }},
        {"/guild/management/setMemberRank", World::Leader,
         [](M& m, const N& n) {
             // The member holds the rank 'MEMBER' in the leader's store, so this is a real
             // promotion and not a repeat of the rank already held.
             return OutcomeOf(m.SetGuildMemberRankAsync(n.member, EGuildMemberRank::SUB_LEADER));
         }},
        {"/guild/management/transferLeader", World::Leader,
         [](M& m, const N& n) { return OutcomeOf(m.TransferGuildLeaderAsync(n.member)); }},
        {"/guild/management/listJoinRequests", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.ListGuildJoinRequestsAsync()); }},
        {"/guild/management/acceptJoinRequest", World::Leader,
         [](M& m, const N& n) { return OutcomeOf(m.AcceptGuildJoinRequestAsync(n.applicant)); }},
        {"/guild/management/rejectJoinRequest", World::Leader,
         [](M& m, const N& n) { return OutcomeOf(m.RejectGuildJoinRequestAsync(n.applicant)); }},
        {"/guild/management/updateJoinType", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.UpdateGuildJoinTypeAsync(EGuildJoinType::FREE)); }},
        {"/guild/chat/sendChat", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.SendGuildChatAsync("hello", 0, 0, 0)); }},
        {"/guild/chat/getChatList", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildChatListAsync()); }},
        {"/guild/chat/sendDm", World::Leader,
         [](M& m, const N& n) { return OutcomeOf(m.SendGuildDmAsync(n.member, "hello", 0, 0, 0)); }},
        {"/guild/chat/getDmList", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildDmListAsync()); }},
        {"/guild/chat/sendGift", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.SendGuildGiftAsync(1)); }},
        {"/guild/chat/claimGift", World::Leader,
         [](M& m, const N& n) { return OutcomeOf(m.ClaimGuildGiftAsync(n.gift)); }},
        {"/guild/chat/claimGiftMulti", World::Leader,
         [](M& m, const N& n) { return OutcomeOf(m.ClaimGuildGiftMultiAsync({n.gift})); }},
        {"/guild/chat/getGiftInfo", World::Leader,
         [](M& m, const N& n) { return OutcomeOf(m.GetGuildGiftInfoAsync(n.gift)); }},
        {"/guild/buff/getTodayBuff", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildTodayBuffAsync()); }},
        {"/guild/buff/rerollBuff", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.RerollGuildBuffAsync()); }},
        {"/guild/discount/today", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildDiscountTodayAsync()); }},
        {"/guild/discount/participate", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.ParticipateGuildDiscountAsync()); }},
        {"/guild/discount/purchase", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.PurchaseGuildDiscountAsync()); }},
        {"/guild/donation/donate", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.DonateGuildAsync(EGuildDonateType::FREE)); }},
        {"/guild/donation/getDailyDonation", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildDailyDonationAsync()); }},
        {"/guild/quest/status", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildQuestStatusAsync()); }},
        {"/guild/quest/claimMission", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.ClaimGuildQuestMissionAsync(1)); }},
        {"/guild/quest/claimProgress", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.ClaimGuildQuestProgressAsync(0)); }},
        {"/guild/quest/incrementProgress", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.IncrementGuildQuestProgressAsync(2001)); }},
        {"/guild/shop/getCatalog", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildShopCatalogAsync()); }},
        {"/guild/shop/buyShopItem", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.BuyGuildShopItemAsync(1003)); }},
        {"/guild/rental/listCandidates", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.ListGuildRentalCandidatesAsync()); }},
        {"/guild/rental/confirm", World::Leader,
         [](M& m, const N& n) { return OutcomeOf(m.ConfirmGuildRentalAsync(n.member)); }},
        {"/guild/rental/setMyMinionInfo", World::Leader,
         [](M& m, const N&) {
             return OutcomeOf(m.SetMyGuildMinionInfoAsync(true, 500, {{2101, 7, 1, 2, 500}}));
         }},
        {"/guild/raid/enter", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.EnterGuildRaidAsync()); }},
        {"/guild/raid/clear", World::Leader,
         [](M& m, const N&) {
             return OutcomeOf(m.ClearGuildRaidAsync(GuildRaidClearRequest{0, 0, 0, 0, 0, 900, 5000}));
         }},
        {"/guild/raid/buff/strengthen", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.StrengthenGuildRaidBuffAsync()); }},
        {"/guild/raid/ranking", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildRaidRankingAsync()); }},
        {"/guild/raid/quest/status", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.GetGuildRaidQuestStatusAsync()); }},
        {"/guild/raid/quest/claim", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.ClaimGuildRaidQuestAsync(std::nullopt, 1)); }},
        {"/guild/raid/quest/claim-all", World::Leader,
         [](M& m, const N&) { return OutcomeOf(m.ClaimGuildRaidQuestsAsync(std::nullopt, {1, 2})); }},
        // The other families' operations that no fault road plays.
        {"/account/loginByGamerId", World::Guildless,
         [](M& m, const N& n) { return OutcomeOf(m.LoginAccountByGamerIdAsync(n.player, false)); }},
        {"/gameData/save", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.SaveGameDataAsync("notes", R"({"text":"kept"})")); }},
        {"/game/refresh", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.RefreshGameDataAsync()); }},
        {"/log/insert", World::Guildless,
         [](M& m, const N&) {
             // The 0 that closes this row is its number of prompts: the log is sent silently, so
             // under a fault it ends without a reply and without a question to the player.
             return OutcomeOf(
                 m.SendLogAsync("tap", std::make_shared<engine::Json>(engine::Json::MakeObject()), false));
         },
         0},
        {"/infinityStage/clear", World::Guildless,
         [](M& m, const N&) {
             return OutcomeOf(
                 m.SendInfinityStageResultAsync(InfinityStageResultData{0, 0, 0, 0, 0, 900, 50}));
         }},
        {"/stage/getRank", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.GetStageClearListAsync(1)); }},
        {"/infinityRanking/claimSeasonReward", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.ClaimHordeSeasonRewardAsync()); }},
        {"/punchKing/resetLastSeasonData", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.ResetPunchKingLastSeasonDataAsync()); }},
        {"/curtaincall/resetLastSeasonData", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.ResetCurtainCallLastSeasonDataAsync(1)); }},
        {"/raceTower/getRank", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.GetRaceTowerRankAsync(static_cast<EUnitRaceType>(1))); }},
        {"/luckyshot/getRank", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.GetLuckyRollRecordListAsync(1, 10, true)); }},
        {"/luckyshot/record", World::Guildless, [](M& m, const N&) { return NotableWin(m, true); }},
        {"/luckyroll/record", World::Guildless, [](M& m, const N&) { return NotableWin(m, false); }},
        {"/raceTower/getRaceAllMyRank", World::Guildless,
         [](M& m, const N&) { return OutcomeOf(m.GetRaceAllMyRankAsync()); }},
    };
    return operations;
}

// Tables whose rows are the server's own bookkeeping of requests, not a deed of the player's.
const std::set<std::string> kBookkeeping = {"faults", "controls", "request_replies", "logs"};

// The parameter is the kind of fault, and each kind runs the whole list of operations in a fixture
// of its own. The inherited server_ holds the original store, which is prepared once and copied;
// the operations themselves are played against played_, a second server that opens one of the
// copies.
class EndpointFaultsTest : public ServerTest, public ::testing::WithParamInterface<local::FaultKind> {
protected:
    // Each table's rows, by name: what a deed done twice or not at all changes.
    static std::map<std::string, int64_t> Rows(local::LocalDatabase& db) {
        // All names are read before the first count, so the walk through sqlite_master is finished
        // when the other queries begin.
        std::vector<std::string> tables;
        auto names = db.Prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (names.Step()) tables.push_back(names.Text(0));
        std::map<std::string, int64_t> rows;
        for (const std::string& table : tables) {
            // The faulted run arms a fault and repeats requests, so these tables may differ
            // between the runs even when the player's deed came out the same.
            if (kBookkeeping.contains(table)) continue;
            // An identifier cannot be bound as a parameter in SQLite, so the table name is put
            // into the text in quotes.
            auto count = db.Prepare("SELECT COUNT(*) FROM \"" + table + "\"");
            // COUNT(*) without grouping gives exactly one row, even for an empty table, so the
            // result of the step needs no check.
            count.Step();
            rows[table] = count.Int(0);
        }
        return rows;
    }

    // The stored documents, the wallet the server keeps among them: a grant or a payment made twice
    // shows here.
    static std::map<std::string, std::string> Documents(local::LocalDatabase& db) {
        std::map<std::string, std::string> documents;
        // Owner and key are joined into one map key, so documents of different players stay apart.
        // The data is kept as text and compared character by character, which shows a changed
        // amount that leaves the number of rows as it was.
        auto read = db.Prepare("SELECT gamer_id || ' ' || key, data FROM documents");
        while (read.Step()) documents[read.Text(0)] = read.Text(1);
        return documents;
    }

    // The store as it stands, copied whole into a file of its own.
    std::string Copy(const std::string& name) {
        const std::string file = (folder_ / (name + ".sqlite3")).string();
        // VACUUM INTO fails if the target is a file that already has content, so one left under
        // this name goes first.
        std::filesystem::remove(file);
        // SQLite writes a consistent copy of the open database, where a plain file copy could miss
        // changes still held in its write-ahead log. VACUUM cannot run inside a transaction, so
        // Copy() must be called outside of one.
        server_->Database().Execute("VACUUM INTO '" + file + "'");
        return file;
    }

    // Serves a copy of a store and points the client at it, as if it were the same server. Both
    // copies of a pair play at the same moment of the server's clock, the middle of a minute whose
    // bot deeds are done, so that no bot acts in one and not in the other.
    local::LocalServer& Serve(const std::string& file) {
        // The new server is built before the assignment destroys the old one. The test therefore
        // resets played_ itself beforehand, so that no two copies are served at once.
        played_ = std::make_unique<local::LocalServer>(local::LocalServerOptions{
            .databaseFile = file, .encryptKey = kTestKey, .developmentSwitch = true});
        std::string error;
        // An ASSERT would not compile here, because it returns without a value and this function
        // returns a reference.
        EXPECT_TRUE(played_->Start(&error)) << error;
        local::LocalDatabase& db = played_->Database();
        // Worked out anew on each call, so the server's clock starts at playedAt_ however long the
        // earlier operations took. If the real time is 49.7 seconds short of it, the offset is 50;
        // rounding shifts the clock by half a second at most.
        const auto offset = std::llround((playedAt_ - engine::DateTime::SystemUtcNow()).TotalSeconds());
        db.Transaction([&] {
            local::LocalControls::SetInt(db, local::LocalControls::kClockOffsetSeconds, offset);
            // Records the minute of playedAt_ as one whose bot deeds are done. The ticks divided
            // by the ticks of a minute give that minute's number, and the fixed id 1 means a later
            // write replaces the row instead of adding one.
            db.Prepare("INSERT OR REPLACE INTO guild_bot_runs (id, minute) VALUES (1, ?)")
                .Bind(1, playedAt_.Ticks() / engine::TimeSpan::kTicksPerMinute)
                .Run();
        });
        // The client was last pointed at another server, so it has to be told the address of this
        // one before the next operation is called.
        PointClientAt(played_->BaseUrl());
        return *played_;
    }

    // The player made leader of a seeded guild, with a second member, an applicant and a gift.
    Names MakeLeader(const std::string& player) {
        // Works on the original store, not on a served copy. The guildless copy has to be taken
        // before this runs.
        local::LocalDatabase& db = server_->Database();
        Names names{.player = player};
        // The ASSERTs inside leave only this lambda, not MakeLeader(), which then returns the
        // names gathered so far. A failure still marks the test as failed.
        db.Transaction([&] {
            const engine::DateTime now = engine::DateTime::SystemUtcNow();
            // A result that tests as true counts as a failure here, hence ASSERT_FALSE.
            ASSERT_FALSE(local::guild::DevGuildAction(db, player, "join", "Ironclad", now, 0));
            // The seeded guild is looked up by its name_key, which holds the name in lower case.
            // Its leader is read now, because the updates below overwrite that field.
            auto guild =
                db.Prepare("SELECT guild_idx, leader_gamer_id FROM guilds WHERE name_key = 'ironclad'");
            ASSERT_TRUE(guild.Step());
            const int64_t idx = guild.Int(0);
            names.member = guild.Text(1);
            // The old leader steps down before the player is raised, so the guild ends with one
            // leader. That fact is stored twice, as a rank in guild_members and as leader_gamer_id
            // in guilds, and both have to name the same player.
            db.Prepare("UPDATE guild_members SET rank = 'MEMBER' WHERE gamer_id = ?")
                .Bind(1, names.member)
                .Run();
            db.Prepare("UPDATE guild_members SET rank = 'LEADER' WHERE gamer_id = ?").Bind(1, player).Run();
            // The join type is set before the bot applies below: with approval required, the
            // request stays waiting for the operations that accept, reject or list it.
            db.Prepare("UPDATE guilds SET leader_gamer_id = ?, join_type = 'APPROVAL' WHERE guild_idx = ?")
                .Bind(1, player)
                .Bind(2, idx)
                .Run();
            ASSERT_FALSE(local::guild::DevGuildAction(db, player, "botApply", "", now, 0));
            ASSERT_FALSE(local::guild::DevGuildAction(db, player, "botGift", "", now, 0));
            auto applicant = db.Prepare("SELECT gamer_id FROM guild_join_requests WHERE guild_idx = ?");
            applicant.Bind(1, idx);
            // Without a request the name stays empty, and the accept and reject operations would
            // have nobody to act on.
            if (applicant.Step()) names.applicant = applicant.Text(0);
            // MAX over an empty table still gives one row, holding NULL, so the value is tested as
            // well as the step. Otherwise it is the highest gift number, the one just sent by the
            // bot.
            auto gift = db.Prepare("SELECT MAX(gift_idx) FROM guild_gifts");
            if (gift.Step() && !gift.IsNull(0)) names.gift = static_cast<int>(gift.Int(0));
        });
        return names;
    }

    // The copy being served at the moment, or null between two runs. A database reference obtained
    // through Serve() is valid only until this is reset or replaced.
    std::unique_ptr<local::LocalServer> played_;
    // Half a minute past the minute after the test began.
    const engine::DateTime playedAt_ = [] {
        // Whole-number division drops the seconds. A test begun at 10:20:45 gives 10:20, one
        // minute more gives 10:21, and half a minute more gives 10:21:30. The result lies 30 to 90
        // seconds ahead of the start, and half a minute remains before the served clock reaches
        // the next minute.
        const int64_t minute = engine::TimeSpan::kTicksPerMinute;
        const int64_t now = engine::DateTime::SystemUtcNow().Ticks();
        return engine::DateTime((now / minute + 1) * minute + minute / 2, engine::DateTimeKind::Utc);
    }();
};

// For each operation the plain run sets the expected outcome, row counts and documents, and the
// faulted run has to arrive at the same. Nothing is written down here about what an operation
// should answer, so one that ends in an error without the fault must end in that same error with
// it.
TEST_P(EndpointFaultsTest, EveryOperationAsksOnceAndEndsAsWithoutTheFault) {
    const local::FaultKind kind = GetParam();
    ServerManager* manager = Launch();
    const std::string player = manager->CurrentGamerId();
    // Taken while the player is still in no guild; MakeLeader() then changes the same store, and
    // the second copy is made from that.
    std::map<World, std::string> stores = {{World::Guildless, Copy("guildless")}};
    const Names names = MakeLeader(player);
    stores[World::Leader] = Copy("leader");
    for (const Operation& operation : Operations()) {
        SCOPED_TRACE(operation.path);
        // The same store served twice: once as it is, once with the fault armed.
        played_.reset();
        // Both files are made afresh from the untouched copy for each operation, so a guild left
        // or a member kicked by one is back for the next. The server had to be stopped first, as
        // it holds one of these files open.
        for (const char* copy : {"plain.sqlite3", "faulted.sqlite3"})
            std::filesystem::copy_file(stores.at(operation.world), folder_ / copy,
                                       std::filesystem::copy_options::overwrite_existing);
        Serve((folder_ / "plain.sqlite3").string());
        Outcome expected = Await(operation.call(*manager, names));
        // Read while the plain copy is still served, since the reset below closes its database.
        const auto expectedRows = Rows(played_->Database());
        const auto expectedDocuments = Documents(played_->Database());
        // Without a fault nobody may be asked anything. This also makes sure that the count of
        // prompts further down starts from zero.
        ASSERT_TRUE(shown_.prompts.empty());

        played_.reset();
        local::LocalDatabase& db = Serve((folder_ / "faulted.sqlite3").string()).Database();
        // Taken before the fault is armed, as the state that a refused request must leave
        // untouched.
        const auto before = Rows(db);
        // Armed for every attempt, so the client's own repeats fail as well and it has to turn to
        // the player. The fault ends only when the hook below clears it.
        db.Transaction(
            [&] { local::LocalFaults::Arm(db, operation.path, kind, local::LocalFaults::kEveryTime); });
        // Runs while the prompt is open and before it is answered, the one moment between the
        // failed attempts and the player's retry. Clearing the faults here is what lets that retry
        // succeed. A silent request shows no prompt, so its fault stays armed until the copy is
        // given up.
        ScriptedDialogs::beforeAnswer = [&] {
            // Only a refusal promises an unchanged store at this point. With the other kinds the
            // check is left to the end, where the counts show whether the retry did the deed a
            // second time.
            if (kind == local::FaultKind::Refuse)
                EXPECT_EQ(Rows(db), before) << "a refused request changed the store";
            db.Transaction([&] { local::LocalFaults::ClearAll(db); });
        };
        const Outcome outcome = Await(operation.call(*manager, names));
        // The hook is static and refers to locals of this round, among them the database of the
        // served copy, so it must not outlive the round.
        ScriptedDialogs::beforeAnswer = nullptr;
        EXPECT_EQ(shown_.prompts.size(), operation.prompts) << "the player is asked once, or unasked";
        // A silent request gives up without a reply; the player goes on without it.
        if (operation.prompts == 0) expected = Outcome{};
        EXPECT_TRUE(outcome == expected)
            << "replied " << outcome.replied << " error " << outcome.hasError << " code " << outcome.code
            << ", without the fault " << expected.replied << " " << expected.hasError << " " << expected.code;
        // Counts alone miss a change inside an existing row, so the documents are compared next: a
        // double payment shows there as a different amount.
        EXPECT_EQ(Rows(db), expectedRows) << "the deed is done once";
        EXPECT_EQ(Documents(db), expectedDocuments) << "paid or granted once";
        // The list belongs to the fixture and would otherwise carry this prompt into the next
        // operation's checks.
        shown_.prompts.clear();
    }
    played_.reset();
}

// Guards the table against gaps: it asks the local server for its paths and looks each guild path
// up among the operations. Paths of other families are not checked, so a missing row for one of
// them goes unnoticed here.
TEST(EndpointFaultsCoverage, EveryGuildPathHasItsOperation) {
    std::set<std::string> played;
    for (const Operation& operation : Operations()) played.insert(operation.path);
    for (const std::string& path : local::LocalEndpoints::Paths())
        if (path.starts_with("/guild/")) EXPECT_TRUE(played.contains(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(Faults, EndpointFaultsTest,
                         ::testing::Values(local::FaultKind::Refuse, local::FaultKind::Cut,
                                           local::FaultKind::Rubbish),
                         [](const auto& info) {
                             // The returned word becomes the end of the test's name, where
                             // GoogleTest accepts only letters, digits and underscores and wants
                             // each name once. A further fault kind needs a case of its own,
                             // because the default would give it the name "Rubbish" a second time.
                             switch (info.param) {
                                 case local::FaultKind::Refuse:
                                     return "Refused";
                                 case local::FaultKind::Cut:
                                     return "Cut";
                                 default:
                                     return "Rubbish";
                             }
                         });

}  // namespace
}  // namespace cb::testing
