// The duel season on the local server, spoken to as the client speaks: entry and loadouts, matches
// against bots and other accounts, round reports and results on the ladder, abandoned battles,
// the board, the settlement of the last season, and the controls.
#include <fmt/format.h>

#include <set>

#include "core/assets/resource_manager.h"
#include "engine/assets/assets.h"
#include "engine/records/record_json.h"
#include "localserver/families/balance_tables.h"
#include "localserver/families/vanguard_players.h"
#include "localserver/local_client.h"
#include "meta/chips/chip.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "server/services/vanguard_records.h"

namespace cb::local {
namespace {

// A Tuesday, the opening of season VG-2025W02.
const engine::DateTime kTuesday = engine::DateTime::Make(2025, 1, 7, 1, 0, 0, engine::DateTimeKind::Utc);

// Drives the server through its ciphered requests, the token choosing the account. A match runs
// Enter, Find, Play, Result: Find opens a battle and returns its id, Play moves the clock on, and
// Result reports under that id. Play may not be left out before a win, since the server refuses
// one that comes too soon.
class VanguardSeasonTest : public testing::LocalClientTest {
protected:
    VanguardSeasonTest() { MoveClock(kTuesday); }

    // Changes the server's clock and the fixture's copy together. Play adds to that copy, so a
    // test that set the clock directly would have its next Play jump back to the older time.
    void MoveClock(engine::DateTime at) {
        at_ = at;
        SetClock(at);
    }
    // The time a match takes to play, between its search and its result.
    void Play(double seconds = 30) { MoveClock(at_.AddSeconds(seconds)); }

    // Fields three units with consecutive ids from firstUnit and fills the other six slots with
    // 9999, because the server demands nine entries. Loadout(1) holds units 1, 2 and 3, Loadout(4)
    // holds 4, 5 and 6. The owned count of 3 covers the one equipped chip.
    static engine::Json Loadout(int firstUnit = 1) {
        engine::Json loadout =
            engine::Json::Parse(R"({"chips":[{"id":104,"grade":"epic"}],"owned_chip_count":3})");
        loadout["turret_slots"] = engine::Json::MakeArray();
        for (int i = 0; i < 9; ++i) loadout["turret_slots"].Push(i < 3 ? firstUnit + i : 9999);
        return loadout;
    }
    engine::Json Call(const char* path, const engine::Json& body, const std::string& token) {
        return Ciphered(path, body, token);
    }
    // Without a loadout the body is empty, and the tests use that form to read the account's
    // season state again. It is not a pure read: the reply that tells of abandoned losses also
    // clears their count.
    engine::Json Enter(const std::string& token, std::optional<engine::Json> loadout = std::nullopt) {
        engine::Json body = engine::Json::MakeObject();
        if (loadout) {
            body["loadout"] = *loadout;
            body["profile_icon"] = 3;
            body["profile_border"] = 1;
            body["atk"] = 640;
        }
        return Call("/vanguard/enter", body, token);
    }
    engine::Json Find(const std::string& token) {
        return Call("/vanguard/match/find", engine::Json::MakeObject(), token);
    }
    // Reports no swift or comeback win, so the points that follow come from the tier's base, the
    // streak and the duel multiplier alone.
    engine::Json Result(const std::string& token, const std::string& battleId, int mine, int theirs) {
        engine::Json body = engine::Json::MakeObject();
        body["battle_id"] = battleId;
        body["match_result"] = engine::Json::MakeObject();
        body["match_result"]["my_round_wins"] = mine;
        body["match_result"]["opp_round_wins"] = theirs;
        body["swift"] = false;
        body["comeback"] = false;
        return Call("/vanguard/battle/result", body, token);
    }
    // Plays one full match as a 2:0 win and returns the reply's data. The default 30 seconds of
    // Play are well above the shortest time the server accepts for two rounds.
    engine::Json Win(const std::string& token) {
        const engine::Json found = Find(token);
        EXPECT_FALSE(found["hasError"].AsBool());
        Play();
        return Result(token, found["data"]["battle_id"].AsString(), 2, 0)["data"];
    }
    // Sets one of the server's test controls, with no account token. The ASSERT needs a void
    // function and leaves only this helper when it fails, not the test that called it.
    void Control(const char* key, int64_t value) {
        engine::Json control = engine::Json::MakeObject();
        control["key"] = key;
        control["value"] = value;
        ASSERT_FALSE(Ciphered("/dev/control", control, "")["hasError"].AsBool());
    }

    // The time last given to the server, from which Play counts on.
    engine::DateTime at_;
};

// The rows the game builds its chip pool from, read where the game reads them.
template <class Row>
std::vector<Row> GameRows(std::string_view folder) {
    // Copies the rows out, so the result does not depend on the loaded assets staying alive; items
    // without an asset are skipped.
    std::vector<Row> rows;
    for (const auto& item : engine::Assets::Current()->LoadFolder<Row>(ResourceManager::ResolvePath(folder)))
        if (item.asset) rows.push_back(*item.asset);
    return rows;
}

TEST_F(VanguardSeasonTest, TheFirstEntryOfASeasonStartsInBronzeWithTheSeasonsBanAndTurrets) {
    const engine::Json data = Enter(token_)["data"];
    EXPECT_TRUE(data["is_open"].AsBool());
    EXPECT_EQ(data["season_id"].AsString(), "VG-2025W02");
    EXPECT_EQ(data["start_date"].AsString(), "2025-01-07T00:00:00.000Z");
    EXPECT_EQ(data["end_date"].AsString(), "2025-01-09T00:00:00.000Z");
    EXPECT_EQ(data["my_tier"].AsInt(), 101);
    EXPECT_EQ(data["my_score"].AsInt(), 0);
    EXPECT_EQ(data["duel_state"].AsString(), "NONE");
    EXPECT_TRUE(data["pending_battle"].IsNull());
    EXPECT_TRUE(data["prev_season_settlement"].IsNull());
    ASSERT_EQ(data["ban_unit_ids"].size(), 1u);
    // The ban changes with the season, so only its range is checked, and that none of the six
    // weekly turrets is the banned unit.
    const int64_t ban = data["ban_unit_ids"][0].AsInt();
    EXPECT_TRUE(ban >= 1 && ban <= 11);
    ASSERT_EQ(data["weekly_turret_ids"].size(), 6u);
    for (const engine::Json& id : data["weekly_turret_ids"].AsArray()) EXPECT_NE(id.AsInt(), ban);

    // The clock stands at 01:00, one hour past the season's end. Entry still answers, naming the
    // next season as not open, while a search is refused with 7201.
    MoveClock(kTuesday.AddDays(2));  // Thursday: closed, the next season counts down
    const engine::Json closed = Enter(token_)["data"];
    EXPECT_FALSE(closed["is_open"].AsBool());
    EXPECT_EQ(closed["season_id"].AsString(), "VG-2025W03");
    EXPECT_EQ(Find(token_)["code"].AsInt(), 7201);
}

TEST_F(VanguardSeasonTest, LoadoutsAreCheckedAgainstTheRulesBeforeTheyAreKept) {
    // A fixed ban makes the test independent of the one the season would draw. Loadout(1) fields
    // unit 2 and is refused for it; the later cases start from Loadout(4), which avoids the ban,
    // so each has only its own change to be refused for.
    Control("vanguardBanUnitId", 2);  // bans the unit type 2
    engine::Json banned = Loadout(1);
    EXPECT_TRUE(Enter(token_, banned)["hasError"].AsBool()) << "a banned unit";
    engine::Json hero = Loadout(4);
    hero["turret_slots"][0] = 0;
    EXPECT_TRUE(Enter(token_, hero)["hasError"].AsBool()) << "the hero is not a duel unit";
    engine::Json shortList = Loadout(4);
    shortList["turret_slots"] = engine::Json::Parse("[4,5]");
    EXPECT_TRUE(Enter(token_, shortList)["hasError"].AsBool()) << "nine slots";
    // The grade must be one of the known names; free text is refused, since a kept loadout is sent
    // on to other players.
    engine::Json badChip = Loadout(4);
    badChip["chips"][0]["grade"] = "<b>legend</b>";
    EXPECT_TRUE(Enter(token_, badChip)["hasError"].AsBool());
    engine::Json everyGrade = Loadout(4);  // the grades the client names its chip rarities with
    everyGrade["chips"] = engine::Json::Parse(
        R"([{"id":52107,"grade":"rare"},{"id":53107,"grade":"epic"},{"id":54107,"grade":"legend"},)"
        R"({"id":55107,"grade":"mythic"},{"id":56107,"grade":"transcend"}])");
    EXPECT_FALSE(Enter(token_, everyGrade)["hasError"].AsBool());

    // The kept loadout is what another account meets, under the owner's nickname.
    Control("vanguardBotCount", 0);
    // With no bots, the only loadout to meet is the one just accepted for the first account. The
    // second account enters without one, which leaves the first with nobody to meet, hence 7203.
    // The last control then lets an account meet its own loadout.
    const std::string other = GuestToken("device-2");
    Enter(other);
    const engine::Json opponent = Find(other)["data"]["opponent"];
    EXPECT_EQ(opponent["clone_type"].AsString(), "LIVE");
    // Slot 0 holds 4 because the refused loadouts were not kept: the one with the hero in that
    // slot left no trace.
    EXPECT_EQ(opponent["loadout"]["turret_slots"][0].AsInt(), 4);
    EXPECT_EQ(opponent["atk"].AsInt(), 640);
    EXPECT_EQ(Find(token_)["code"].AsInt(), 7203) << "the own loadout is not an opponent";
    Control("vanguardOwnClone", 1);
    EXPECT_EQ(Find(token_)["data"]["opponent"]["clone_type"].AsString(), "LIVE");
}

TEST_F(VanguardSeasonTest, AMatchFindsTheNearestBotAndOnlyItsOwnerMayReportIt) {
    Enter(token_);
    const engine::Json found = Find(token_)["data"];
    EXPECT_EQ(found["status"].AsString(), "MATCHED");
    EXPECT_EQ(found["opponent"]["clone_type"].AsString(), "BOT");
    EXPECT_LT(found["opponent"]["score"].AsInt(), 400) << "a new player meets the bottom of the ladder";
    EXPECT_EQ(found["opponent"]["loadout"]["turret_slots"].size(), 9u);
    const std::string battleId = found["battle_id"].AsString();

    const std::string other = GuestToken("device-2");
    Enter(other);
    EXPECT_EQ(Result(other, battleId, 2, 0)["code"].AsInt(), 400) << "another account's battle";
    // The winner must have exactly two rounds: 2:2 has no winner and 3:0 has one win too many.
    // Neither refusal closes the battle, which is still reported on further down.
    EXPECT_EQ(Result(token_, battleId, 2, 2)["code"].AsInt(), 400);
    EXPECT_EQ(Result(token_, battleId, 3, 0)["code"].AsInt(), 400);

    // A cleared round is stored with its battle. The next entry hands it back with the same id and
    // seed, so a client that restarts can go on from 1:0 instead of starting again.
    engine::Json round = engine::Json::MakeObject();
    round["battle_id"] = battleId;
    round["my_round_wins"] = 1;
    round["opp_round_wins"] = 0;
    round["progress"] = engine::Json::Parse(R"({"round_self_won":[true]})");
    ASSERT_FALSE(Call("/vanguard/battle/round/clear", round, token_)["hasError"].AsBool());
    const engine::Json pending = Enter(token_)["data"]["pending_battle"];
    EXPECT_EQ(pending["battle_id"].AsString(), battleId);
    EXPECT_EQ(pending["match_seed"].AsInt(), found["match_seed"].AsInt()) << "64 bits kept whole";
    EXPECT_EQ(pending["round_progress"]["my_round_wins"].AsInt(), 1);
    EXPECT_TRUE(pending["round_progress"]["progress"]["round_self_won"][0].AsBool());

    // A 2:1 win needs 10.1 seconds on the server's clock, so the clock has to move before the
    // report.
    Play();
    const engine::Json result = Result(token_, battleId, 2, 1)["data"];
    EXPECT_TRUE(result["win"].AsBool());
    // The first win has no streak bonus, so this is tier 101's base of 40.
    EXPECT_EQ(result["score_breakdown"]["point_delta"].AsInt(), 40);
    EXPECT_EQ(result["score_in_division"].AsInt(), 40);
    EXPECT_TRUE(Enter(token_)["data"]["pending_battle"].IsNull());

    // A retry whose first reply was lost gets that reply again; the battle is scored once.
    const engine::Json retried = Result(token_, battleId, 2, 1);
    ASSERT_FALSE(retried["hasError"].AsBool());
    EXPECT_EQ(retried["data"]["score_in_division"].AsInt(), 40);
    EXPECT_EQ(Enter(token_)["data"]["score_in_division"].AsInt(), 40) << "settled once";
    // A retry is known by its battle id and its round counts together. 2:1 repeated gets the
    // stored reply, while 2:0 for the same battle contradicts it and is an error.
    EXPECT_TRUE(Result(token_, battleId, 2, 0)["hasError"].AsBool()) << "other counts for a settled battle";
}

// A won result comes no sooner than its rounds could be played: the versus intro, a banner a
// round and the clash, 8.6 s for two rounds and 10.1 s for three. A loss may come at once (the
// player left), and a refused win leaves the battle pending.
TEST_F(VanguardSeasonTest, AWinComesNoSoonerThanItsRoundsCouldBePlayed) {
    Enter(token_);
    struct Case {
        int mine, theirs;
        double seconds;
        bool settles;
    };
    // The times lie around the two limits: 6 and 12 seconds around 8.6 for two rounds, 8 and 13
    // around 10.1 for three. Both losses are reported with no time passed.
    const Case cases[] = {{2, 0, 0, false}, {2, 0, 6, false}, {2, 0, 12, true}, {2, 1, 8, false},
                          {2, 1, 13, true}, {0, 2, 0, true},  {1, 2, 0, true}};
    // The cases share one account, so each has to end with its battle settled; a battle left open
    // would be turned into a loss by the next case's search.
    for (const Case& c : cases) {
        const std::string battleId = Find(token_)["data"]["battle_id"].AsString();
        Play(c.seconds);
        const engine::Json result = Result(token_, battleId, c.mine, c.theirs);
        const std::string name = fmt::format("{}:{} after {} s", c.mine, c.theirs, c.seconds);
        EXPECT_EQ(!result["hasError"].AsBool(), c.settles) << name;
        EXPECT_EQ(Enter(token_)["data"]["pending_battle"].IsNull(), c.settles) << name;
        // The same report is accepted once enough time has passed, which shows that the refusal
        // neither closed the battle nor counted it as a loss.
        if (!c.settles) {
            Play(30);
            EXPECT_FALSE(Result(token_, battleId, c.mine, c.theirs)["hasError"].AsBool()) << name;
        }
    }
}

TEST_F(VanguardSeasonTest, WinsPromoteWithTheStreakAndAnAbandonedBattleIsALossToldOnce) {
    Enter(token_);
    std::string changed;
    int wins = 0;
    // Stops at the first win that reports a tier change; the counter is raised after that win too,
    // so it includes the promoting one.
    for (; wins < 10 && changed.empty(); ++wins) changed = Win(token_)["tier_changed"].AsString();
    EXPECT_EQ(changed, "UP");
    EXPECT_EQ(wins, 6) << "40, 45, 50, 55, 60 and 65 points pass 300";
    engine::Json entry = Enter(token_)["data"];
    EXPECT_EQ(entry["my_tier"].AsInt(), 102);
    // The six wins add up to 40 + 45 + 50 + 55 + 60 + 65 = 315. Tier 102 takes 300 of them, which
    // leaves 15 in the division, while my_score stays the ladder score of 315.
    EXPECT_EQ(entry["score_in_division"].AsInt(), 15);
    EXPECT_EQ(entry["my_score"].AsInt(), 315);
    EXPECT_EQ(entry["win_streak"].AsInt(), 6);

    // Each search opens a battle, and the second finds the first still unreported. That one
    // becomes a loss, which ends the win streak and starts a losing one; the second battle is
    // still pending and not counted.
    Find(token_);
    Find(token_);  // the first battle is left behind
    entry = Enter(token_)["data"];
    EXPECT_EQ(entry["abandoned_loss_count"].AsInt(), 1);
    EXPECT_EQ(entry["win_streak"].AsInt(), 0);
    EXPECT_EQ(entry["lose_streak"].AsInt(), 1);
    EXPECT_EQ(Enter(token_)["data"]["abandoned_loss_count"].AsInt(), 0) << "told once";
}

TEST_F(VanguardSeasonTest, TheNextSeasonSettlesTheLastOneUntilTheClientResetsIt) {
    Enter(token_);
    // Six wins bring the account to tier 102 and ladder score 315, the values its settlement must
    // show later.
    for (int i = 0; i < 6; ++i) Win(token_);
    const engine::Json board = Call("/vanguard/rank", engine::Json::MakeObject(), token_)["data"];
    const int64_t myRank = board["my_rank"].AsInt();
    ASSERT_GT(myRank, 0);
    // Ranks count from 1, so the own row is at my_rank - 1. This works only while the rank lies
    // within the listed rows.
    EXPECT_EQ(board["ranking"][static_cast<size_t>(myRank - 1)]["score"].AsInt(), 315);
    for (size_t i = 1; i < board["ranking"].size(); ++i)
        EXPECT_GE(board["ranking"][i - 1]["tier"].AsInt(), board["ranking"][i]["tier"].AsInt());

    MoveClock(kTuesday.AddDays(2));  // Thursday: the season has just closed
    EXPECT_EQ(Enter(token_)["data"]["prev_season_settlement"]["season_id"].AsString(), "VG-2025W02");
    // One week on, the new season is open and the account starts again at the lowest tier, while
    // the settlement keeps the old season's tier, score and rank.
    MoveClock(kTuesday.AddDays(7));
    const engine::Json entry = Enter(token_)["data"];
    EXPECT_EQ(entry["season_id"].AsString(), "VG-2025W03");
    EXPECT_EQ(entry["my_tier"].AsInt(), 101);
    const engine::Json settlement = entry["prev_season_settlement"];
    EXPECT_EQ(settlement["season_id"].AsString(), "VG-2025W02");
    EXPECT_EQ(settlement["tier"].AsInt(), 102);
    EXPECT_EQ(settlement["score"].AsInt(), 315);
    // Nobody plays between the board's reply and the season's end, so the settled rank must be the
    // one seen there.
    EXPECT_EQ(settlement["rank"].AsInt(), myRank);
    bool secondAccount = false;
    for (const engine::Json& row : board["ranking"].AsArray())
        secondAccount = secondAccount || row["display_nickname"].AsString() == "Marlowe";
    EXPECT_TRUE(secondAccount) << "the second account plays the season";
    EXPECT_FALSE(Enter(token_)["data"]["prev_season_settlement"].IsNull()) << "kept until reset";
    EXPECT_FALSE(
        Call("/vanguard/resetLastSeasonData", engine::Json::MakeObject(), token_)["hasError"].AsBool());
    EXPECT_TRUE(Enter(token_)["data"]["prev_season_settlement"].IsNull());
    // Resetting again with nothing left to reset succeeds too, so a client may repeat the request
    // when a reply was lost.
    EXPECT_FALSE(
        Call("/vanguard/resetLastSeasonData", engine::Json::MakeObject(), token_)["hasError"].AsBool());
}

TEST_F(VanguardSeasonTest, ADuelOfferOfThreeIsResumedRedrawnThreeTimesAndChallenged) {
    Enter(token_);
    for (int i = 0; i < 6; ++i) Win(token_);  // into Bronze1, with bots above and below
    const engine::Json offer = Call("/vanguard/duel/start", engine::Json::MakeObject(), token_)["data"];
    EXPECT_FALSE(offer["resumed"].AsBool());
    EXPECT_EQ(offer["refresh_left"].AsInt(), 3);
    ASSERT_EQ(offer["candidates"].size(), 3u);
    EXPECT_EQ(offer["candidates"][0]["win_points_preview"].AsInt(), 80);
    EXPECT_TRUE(offer["candidates"][0].Find("opponent") == nullptr) << "loadouts stay on the server";
    const std::string duelId = offer["duel_id"].AsString();

    // Neither start request carries a request id, so the second counts as a new action. It finds
    // the offer open and returns it as resumed, with the same duel id.
    const engine::Json again = Call("/vanguard/duel/start", engine::Json::MakeObject(), token_)["data"];
    EXPECT_TRUE(again["resumed"].AsBool());
    EXPECT_EQ(again["duel_id"].AsString(), duelId);
    const engine::Json entry = Enter(token_)["data"];
    EXPECT_EQ(entry["duel_state"].AsString(), "WAITING");
    EXPECT_EQ(entry["pending_duel"]["duel_id"].AsString(), duelId);
    // An open offer blocks the ordinary search with 7209 until it is challenged or abandoned.
    EXPECT_EQ(Find(token_)["code"].AsInt(), 7209);

    engine::Json id = engine::Json::MakeObject();
    id["duel_id"] = "vd-someone-else";
    EXPECT_EQ(Call("/vanguard/duel/refresh", id, token_)["code"].AsInt(), 7211);
    id["duel_id"] = duelId;
    engine::Json redrawn;
    // Without a request id each call is a redraw of its own, so the count left runs 2, 1, 0 and
    // the fourth call gets 7210. The variable keeps the last draw, whose candidates are used for
    // the challenge below.
    for (int left = 2; left >= 0; --left) {
        redrawn = Call("/vanguard/duel/refresh", id, token_)["data"];
        EXPECT_EQ(redrawn["refresh_left"].AsInt(), left);
    }
    EXPECT_EQ(Call("/vanguard/duel/refresh", id, token_)["code"].AsInt(), 7210);

    engine::Json confirm = id;
    // A candidate that is not in the offer gets 7211 and leaves the offer open, as the valid
    // challenge right after it shows.
    confirm["candidate_id"] = "vc-unknown";
    EXPECT_EQ(Call("/vanguard/duel/confirm", confirm, token_)["code"].AsInt(), 7211);
    // The challenge turns the offer into a pending battle against the chosen candidate, compared
    // by nickname. From here it is reported like any other battle.
    confirm["candidate_id"] = redrawn["candidates"][1]["candidate_id"];
    const engine::Json battle = Call("/vanguard/duel/confirm", confirm, token_)["data"];
    EXPECT_EQ(battle["opponent"]["display_nickname"].AsString(),
              redrawn["candidates"][1]["display_nickname"].AsString());
    EXPECT_EQ(Enter(token_)["data"]["pending_battle"]["match_type"].AsString(), "DUAL");
    Play();
    const engine::Json result = Result(token_, battle["battle_id"].AsString(), 2, 1)["data"];
    EXPECT_EQ(result["score_breakdown"]["dual_multiplier"].AsInt(), 2);
    // Both ids are real ones here, so 7211 can only come from the offer being used up by the
    // challenge.
    confirm["candidate_id"] = redrawn["candidates"][0]["candidate_id"];
    EXPECT_EQ(Call("/vanguard/duel/confirm", confirm, token_)["code"].AsInt(), 7211) << "the offer is closed";
    EXPECT_FALSE(Call("/vanguard/duel/abandon", id, token_)["hasError"].AsBool()) << "none open";

    // This time the offer is open when it is abandoned, and the state must return to NONE without
    // a battle having been fought.
    const std::string duel2 =
        Call("/vanguard/duel/start", engine::Json::MakeObject(), token_)["data"]["duel_id"].AsString();
    id["duel_id"] = duel2;
    EXPECT_FALSE(Call("/vanguard/duel/abandon", id, token_)["hasError"].AsBool());
    EXPECT_EQ(Enter(token_)["data"]["duel_state"].AsString(), "NONE");
}

// Each reply lost on its way back: the client's retry, under the same request (and for a new offer,
// a redraw or a search, the same request id), gets the first answer.
TEST_F(VanguardSeasonTest, ARetriedOfferRedrawChallengeOrSearchGetsItsFirstAnswer) {
    Enter(token_);
    for (int i = 0; i < 6; ++i) Win(token_);
    engine::Json start = engine::Json::MakeObject();
    start["request_id"] = "offer-1";
    const engine::Json offer = Call("/vanguard/duel/start", start, token_)["data"];
    // The same request id returns the first reply as it was, resumed still false. A new id for the
    // same open offer gives resumed true, so that flag tells a retry from a second action.
    const engine::Json retried = Call("/vanguard/duel/start", start, token_)["data"];
    EXPECT_FALSE(retried["resumed"].AsBool()) << "still the fresh offer the token pays for";
    EXPECT_EQ(retried["duel_id"].AsString(), offer["duel_id"].AsString());
    start["request_id"] = "offer-2";
    EXPECT_TRUE(Call("/vanguard/duel/start", start, token_)["data"]["resumed"].AsBool())
        << "another action finds the offer open";

    engine::Json redraw = engine::Json::MakeObject();
    redraw["duel_id"] = offer["duel_id"];
    redraw["request_id"] = "redraw-1";
    const engine::Json redrawn = Call("/vanguard/duel/refresh", redraw, token_)["data"];
    // Had the retry counted as a redraw, refresh_left would be 1. The candidates are compared as
    // dumped text, so order and every field must match the first reply.
    const engine::Json again = Call("/vanguard/duel/refresh", redraw, token_)["data"];
    EXPECT_EQ(again["refresh_left"].AsInt(), 2) << "one redraw used";
    EXPECT_EQ(again["candidates"].Dump(), redrawn["candidates"].Dump());

    // A challenge carries no request id: the duel and candidate ids already identify it. Its
    // repeat returns the first battle, although the offer is closed by then, where another
    // candidate would get 7211.
    engine::Json confirm = engine::Json::MakeObject();
    confirm["duel_id"] = offer["duel_id"];
    confirm["candidate_id"] = redrawn["candidates"][2]["candidate_id"];
    const engine::Json battle = Call("/vanguard/duel/confirm", confirm, token_)["data"];
    const engine::Json same = Call("/vanguard/duel/confirm", confirm, token_)["data"];
    EXPECT_EQ(same["battle_id"].AsString(), battle["battle_id"].AsString());
    EXPECT_EQ(Enter(token_)["data"]["pending_battle"]["battle_id"].AsString(),
              battle["battle_id"].AsString());

    engine::Json search = engine::Json::MakeObject();
    search["request_id"] = "search-1";
    // The first search leaves the duel's unreported battle behind as a loss. The retry must
    // neither open another battle nor count this one as left, which would raise the count below to
    // 2.
    const std::string found = Call("/vanguard/match/find", search, token_)["data"]["battle_id"].AsString();
    EXPECT_EQ(Call("/vanguard/match/find", search, token_)["data"]["battle_id"].AsString(), found);
    const engine::Json entry = Enter(token_)["data"];
    EXPECT_EQ(entry["pending_battle"]["battle_id"].AsString(), found);
    EXPECT_EQ(entry["abandoned_loss_count"].AsInt(), 1) << "only the duel's battle was left behind";
}

// Every seeded player's loadout is one the game can fight and the season's rules accept: its chips
// are chips of the game's own pool, graded as the game grades them, a unit's chips only where they
// help a fielded unit, and rarer the higher the player stands.
TEST_F(VanguardSeasonTest, EverySeededLoadoutFightsWithPoolChipsOfItsTier) {
    // The game's chip tables have to be built before the loop, which parses loadouts and looks
    // chips up through them.
    VanguardChipPoolTable::Build(
        GameRows<VanguardUnitChipPoolDataSO>(VanguardManager::UnitChipPoolFolder),
        GameRows<VanguardEquipmentChipPoolDataSO>(VanguardManager::EquipmentChipPoolFolder));
    ASSERT_TRUE(VanguardChipPoolTable::IsBuilt());
    Enter(token_);
    std::map<int, EChipRarityType> rarest;  // by tier group
    int seeded = 0;
    // Takes the players straight from the server's database, with the ladder as the server's own
    // tier table gives it at this time.
    LocalDatabase& db = server_.Database();
    const VanguardLadder ladder =
        VanguardLadder::FromTableText(BalanceTableText(db, "VanguardTierData", kTuesday).value_or(""));
    for (const VanguardPlayer& player : VanguardRanking(db, ladder, "VG-2025W02")) {
        if (!player.loadout.IsObject()) continue;  // the account under test has sent none
        ++seeded;
        // Reads the loadout through the client's own type and parser. The sizes must agree because
        // a chip the parser could not use would be missing from its result.
        const auto loadout = engine::FromJson<VanguardLoadoutDto>(player.loadout);
        EXPECT_FALSE(loadout.chips.empty()) << player.gamerId;
        EXPECT_EQ(VanguardManager::ParseOpponentChips(loadout).size(), loadout.chips.size())
            << player.gamerId;
        EXPECT_GE(loadout.ownedChipCount, static_cast<int32_t>(loadout.chips.size()))
            << "equipped chips are owned";
        std::set<int32_t> ids;
        for (const VanguardLoadoutChipDto& chip : loadout.chips) {
            // The pool is keyed by the chip id as text. The check is an ASSERT because the entry
            // is dereferenced right after it.
            const VanguardChipPoolEntry* entry = VanguardChipPoolTable::Get(std::to_string(chip.id));
            ASSERT_NE(entry, nullptr) << player.gamerId << " holds chip " << chip.id;
            EXPECT_EQ(chip.grade, VanguardManager::ChipRarityToGrade(entry->rarity)) << chip.id;
            EXPECT_TRUE(ids.insert(chip.id).second) << "one chip in two slots: " << chip.id;
            // A unit's chip is worn by its owner or a unit it helps, and helps a fielded one.
            auto fielded = [&](EUnitType unit) {
                return std::find(loadout.turretSlots.begin(), loadout.turretSlots.end(),
                                 static_cast<int32_t>(unit)) != loadout.turretSlots.end();
            };
            if (entry->kind == EVanguardChipKind::Exclusive)
                EXPECT_TRUE(std::any_of(entry->targetUnits.begin(), entry->targetUnits.end(), fielded))
                    << chip.id << " helps no fielded unit";
            // Dividing by 100 groups the tiers: 101 and 102 fall into 1, 601 into 6. A group
            // starts at Common when first met and then keeps the rarest chip seen among its
            // players.
            EChipRarityType& group =
                rarest.try_emplace(player.standing.tier / 100, EChipRarityType::Common).first->second;
            group = std::max(group, entry->rarity);
        }
        // Saving each loadout as the account under test runs it through the server's own loadout
        // checks. The ranking was taken once before the loop, so these saves do not change the
        // players being visited.
        engine::Json save = engine::Json::MakeObject();
        save["loadout"] = player.loadout;
        EXPECT_FALSE(Call("/vanguard/loadout/save", save, token_)["hasError"].AsBool()) << player.gamerId;
    }
    // Guards the loop itself: with no seeded players, the checks inside it would pass without
    // having tested anything.
    EXPECT_EQ(seeded, 25) << "the bots and the second account";
    EXPECT_LE(rarest[1], EChipRarityType::Rare) << "Bronze";
    EXPECT_GE(rarest[6], EChipRarityType::Mythic) << "Ultimate";
}

// The board lists at most 200 players, but the own rank counts the whole season: in a crowded one
// a new player ranks past 500.
TEST_F(VanguardSeasonTest, ACrowdedSeasonRanksANewPlayerPastTheBoard) {
    Control("vanguardBotCount", 600);
    Enter(token_);
    const engine::Json board = Call("/vanguard/rank", engine::Json::MakeObject(), token_)["data"];
    // The list stops at 200 while the rank runs on, so here my_rank cannot be used as an index
    // into the ranking.
    EXPECT_EQ(board["ranking"].size(), 200u);
    EXPECT_GT(board["my_rank"].AsInt(), 500);
}

// An enter code other than 0 is returned as the answer to an entry, and 0 restores the normal one,
// so it has to be cleared before the ban can be read. For the ban, -1 means none, where a unit's
// id fixes it. With no bots and no other loadouts kept, a search ends in 7203.
TEST_F(VanguardSeasonTest, ControlsRefuseTheEntryAndLiftTheBan) {
    Control("vanguardEnterCode", 6000);
    EXPECT_EQ(Enter(token_)["code"].AsInt(), 6000);
    Control("vanguardEnterCode", 0);
    Control("vanguardBanUnitId", -1);
    EXPECT_EQ(Enter(token_)["data"]["ban_unit_ids"].size(), 0u);
    Control("vanguardBotCount", 0);
    EXPECT_EQ(Find(token_)["code"].AsInt(), 7203);
}

}  // namespace
}  // namespace cb::local
