// The endpoint families against a local server whose paths record what they were sent: every body
// goes out with its keys, names and numbers as the server reads them, and replies read back
// through the families' own names.

#include "events/burger_pyramid/burger_pyramid_records.h"
#include "recording_path.h"
#include "server/services/ark_season_records.h"
#include "server/services/curtain_call_records.h"
#include "server/services/draw_records.h"
#include "server/services/horde_records.h"
#include "server/services/kill_count_records.h"
#include "server/services/mail_records.h"
#include "server/services/punch_king_records.h"
#include "server/services/race_tower_records.h"
#include "server/services/ranking_records.h"
#include "server/services/stage_records.h"
#include "server/services/vanguard_records.h"
#include "server_fixture.h"

namespace cb::testing {
namespace {

using EndpointsTest = ServerTest;

// One row of the table below. The call takes the manager as an argument, so the rows can be built
// before a server is launched. The reply defaults to an empty object; the record endpoints are
// given an empty array instead.
struct BodyCase {
    const char* path;
    std::function<engine::Task<bool>(ServerManager&)> call;
    const char* body;
    const char* reply = "{}";
};

// Reduces replies of different types to one bool, so calls from all the families fit the single
// std::function signature in BodyCase. The task is taken by value so that the coroutine's own
// frame holds it while it is awaited.
template <typename T>
engine::Task<bool> Sent(engine::Task<ServerReply<T>> task) {
    // An empty reply counts as not sent. It is tested first, since hasError can only be read from
    // a reply that exists.
    auto reply = co_await task;
    co_return reply && !reply->hasError;
}

TEST_F(EndpointsTest, BodiesCarryTheirKeysInOrderWithNullsAndWideNumbers) {
    VanguardEnterRequest emptyEntry;  // no loadout, profile or attack: each key is still written
    VanguardLoadoutSaveRequest loadout;
    // Filled by position: turret slots 1 and 9999, one chip with id 3 and grade epic, then an
    // owned count of 2. Border and attack stay unset, so this body must mix real values with
    // nulls.
    loadout.loadout = VanguardLoadoutDto{{1, 9999}, {{3, "epic"}}, 2};
    loadout.profileIcon = 4;
    // Filled by position, so reordering the struct's fields would put values under the wrong keys.
    // The attack of 3000000000 is above the signed 32-bit limit of 2147483647, and the damage of
    // 5000000000 is above even the unsigned one, so a narrowed field would show up in the body.
    PunchKingClearRequest punch{1, 2, 4, "12", "7", 3'000'000'000LL, 5'000'000'000LL};
    RaceTowerClearRequest tower{1, 2, 0, "12", "7", 3'000'000'000LL, 3, 4005};
    LuckyRollRecordRequest roll;
    roll.level = 9;
    // Set on the shared record but expected only in the capsule's body; the lucky shot and lucky
    // minion bodies must leave this key out.
    roll.spins_since_last_jackpot = 44;
    // The third value must not reach the server: every expected rewardItem holds just an item_id
    // and an item_count.
    roll.rewardItem = RewardItem{"Gem", 30, "ignored"};
    roll.season_number = 2;
    LuckyCapsuleRecordRequest capsule;
    // Assigning through the base reference copies just the base's fields, so the capsule takes
    // over level 9, season 2, the reward and the 44 spins, while anything it declares itself keeps
    // its default.
    static_cast<RouletteRecordBase&>(capsule) = roll;
    LuckyMinionRecordRequest minion;
    static_cast<RouletteRecordBase&>(minion) = roll;
    BurgerPyramidRecordRequest pyramid;
    // The pyramid shares only the smaller draw base with the roll. Level, season and reward still
    // come across, as its expected body shows.
    static_cast<DrawRecordBase&>(pyramid) = roll;
    // By position: level 5, border 1, icon 2, pass 0, select count 3, then item 7 with a count of
    // 3. The item id goes out as a number here, where the roulette records send a string such as
    // "Gem".
    GlobalKillCountDrawRecordRequest flip{5, 1, 2, 0, 3, 7, 3};
    // Only the stage and the attack are set. The rest must still be written, as zeros and an empty
    // units_info array, not left out or sent as null.
    StageClearData clear;
    clear.stage_id = 2003;
    clear.atk = 120;
    // Some rows also pin down arguments that do not travel: the 17 given to the curtain call reset
    // and the false given to the punch king entry both leave an empty body, while the false given
    // to the horde entry goes out as isDev.
    const BodyCase cases[] = {
        {"/vanguard/enter", [=](ServerManager& m) { return Sent(m.EnterVanguardAsync(emptyEntry)); },
         R"({"loadout":null,"profile_icon":null,"profile_border":null,"atk":null})"},
        {"/vanguard/loadout/save",
         [=](ServerManager& m) { return Sent(m.SaveVanguardLoadoutAsync(loadout)); },
         R"({"loadout":{"turret_slots":[1,9999],"chips":[{"id":3,"grade":"epic"}],"owned_chip_count":2},)"
         R"("profile_icon":4,"profile_border":null,"atk":null})"},
        {"/vanguard/rank", [](ServerManager& m) { return Sent(m.GetVanguardRankAsync()); }, "{}"},
        {"/punchKing/clear", [=](ServerManager& m) { return Sent(m.ClearPunchKingAsync(punch)); },
         R"({"profile_border":1,"profile_icon":2,"applied_pass_type":4,"equip_weapon":"12","equip_body":"7",)"
         R"("atk":3000000000,"damage":5000000000})"},
        {"/punchKing/enter", [](ServerManager& m) { return Sent(m.EnterPunchKingAsync(false)); }, "{}"},
        {"/infinityRanking/enter", [](ServerManager& m) { return Sent(m.HordeEnterAsync(false)); },
         R"({"isDev":false})"},
        {"/raceTower/clear", [=](ServerManager& m) { return Sent(m.RaceTowerClearAsync(tower)); },
         R"({"profile_border":1,"profile_icon":2,"applied_pass_type":0,"equip_weapon":"12","equip_body":"7",)"
         R"("atk":3000000000,"cleared_race_types":3,"stage":4005})"},
        {"/raceTower/getServerPrize",
         [](ServerManager& m) { return Sent(m.GetRaceTowerServerPrizeAsync(static_cast<EUnitRaceType>(3))); },
         R"({"raceType":3})"},
        {"/curtaincall/resetLastSeasonData",
         [](ServerManager& m) { return Sent(m.ResetCurtainCallLastSeasonDataAsync(17)); }, "{}"},
        {"/curtaincall/addPoint", [](ServerManager& m) { return Sent(m.AddCurtainCallPointAsync(3, -5)); },
         R"({"current_season_id":3,"add_point":-5,"profile_border":0,"profile_icon":0,"applied_pass_type":0})"},
        {"/luckyshot/record", [=](ServerManager& m) { return Sent(m.LuckyRollRecordAsync(roll, true)); },
         R"({"level":9,"profile_border":0,"profile_icon":0,"applied_pass_type":0,"select_count":0,)"
         R"("season_number":2,"rewardItem":{"item_id":"Gem","item_count":30}})",
         "[]"},
        {"/luckycapsule/record",
         [=](ServerManager& m) {
             // The event type has no key in the expected body; the 9 under level comes from
             // roll.level.
             return Sent(m.LuckyCapsuleRecordAsync(capsule, static_cast<EEventType>(9)));
         },
         R"({"level":9,"profile_border":0,"profile_icon":0,"applied_pass_type":0,"select_count":0,)"
         R"("season_number":2,"spins_since_last_jackpot":44,"rewardItem":{"item_id":"Gem","item_count":30}})",
         "[]"},
        {"/luckyminion/record", [=](ServerManager& m) { return Sent(m.LuckyMinionRecordAsync(minion)); },
         R"({"level":9,"profile_border":0,"profile_icon":0,"applied_pass_type":0,"select_count":0,)"
         R"("season_number":2,"rewardItem":{"item_id":"Gem","item_count":30}})",
         "[]"},
        {"/burgerpyramid/record", [=](ServerManager& m) { return Sent(m.BurgerPyramidRecordAsync(pyramid)); },
         R"({"level":9,"profile_border":0,"profile_icon":0,"applied_pass_type":0,"select_count":0,)"
         R"("season_number":2,"rewardItem":{"item_id":"Gem","item_count":30}})",
         "[]"},
        {"/globalKillCountEvent/addKillCount",
         [](ServerManager& m) { return Sent(m.AddGlobalKillCountAsync(25)); }, R"({"kill_count":25})"},
        {"/globalkillcountdraw/record",
         [=](ServerManager& m) { return Sent(m.SendHalfAnniversaryRecordAsync(flip)); },
         R"({"level":5,"profile_border":1,"profile_icon":2,"applied_pass_type":0,"select_count":3,)"
         R"("rewardItem":{"item_id":7,"item_count":3}})",
         "[]"},
        {"/post/receiveAll", [](ServerManager& m) { return Sent(m.ReceiveAllMailAsync({"c", "a", "b"})); },
         R"({"mail_uuid_list":["c","a","b"]})"},
        {"/notice/list", [](ServerManager& m) { return Sent(m.GetAlertListAsync()); }, R"({"type":"alert"})"},
        {"/stage/clear", [=](ServerManager& m) { return Sent(m.SendStageClearDataAsync(clear)); },
         R"({"profile_border":0,"profile_icon":0,"stage_id":2003,"equip_weapon":0,"equip_body":0,"atk":120,)"
         R"("applied_pass_type":0,"user_level":0,"units_info":[]})"},
        {"/ranking/likeRankingUser", [](ServerManager& m) { return Sent(m.LikeRankingUserAsync("rival-1")); },
         R"({"rank_type":"STAGE","gamerId":"rival-1"})"},
    };
    ServerManager* manager = Launch();
    for (const BodyCase& c : cases) {
        // A new recorder for each row, in place before the call is made, so the count and body
        // checked below belong to this row alone.
        RecordingPath recording(c.path, engine::Json::Parse(c.reply));
        EXPECT_TRUE(Await(c.call(*manager))) << c.path;
        // Exactly one request: a call that sent its record twice would fail here even with the
        // right body.
        EXPECT_EQ(recording.Count(), 1) << c.path;
        // The expected text is parsed and dumped again, so its spacing does not matter, only what
        // the JSON holds.
        EXPECT_EQ(recording.Body().Dump(), engine::Json::Parse(c.body).Dump()) << c.path;
    }
}

TEST_F(EndpointsTest, RepliesReadUnderTheirOwnNamesAndKeepWideNumbers) {
    ServerManager* manager = Launch();
    // The seed is 2^33 + 1. Cut to 32 bits it would read as 1, and a float would lose the final 1.
    RecordingPath match("/vanguard/match/find",
                        engine::Json::Parse(R"({"battle_id":"b1","match_seed":8589934593,
        "opponent":{"display_nickname":"Rook","chip_count":4}})"));
    auto found = Await(manager->VanguardMatchFindAsync(VanguardMatchFindRequest{120}));
    ASSERT_TRUE(found && found->data);
    EXPECT_EQ(found->data->matchSeed, 8589934593LL);
    EXPECT_EQ(found->data->opponent->displayNickname, "Rook");
    EXPECT_EQ(found->data->opponent->chipCount, 4);

    // The names differ between wire and struct: base is read as baseScore and win_streak as
    // winStreakBonus.
    RecordingPath result(
        "/vanguard/battle/result",
        engine::Json::Parse(R"({"score_breakdown":{"base":20,"win_streak":5},"new_tier":202})"));
    auto settled = Await(manager->SubmitVanguardBattleResultAsync(VanguardBattleResultRequest{}));
    ASSERT_TRUE(settled && settled->data && settled->data->scoreBreakdown);
    EXPECT_EQ(settled->data->scoreBreakdown->baseScore, 20);
    EXPECT_EQ(settled->data->scoreBreakdown->winStreakBonus, 5);
    EXPECT_EQ(settled->data->newTier, 202);

    // The reply holds nothing but last season's damage, nested under prevMyData and too wide for
    // 32 bits. The missing rank must therefore read as -1, and no earlier reward may be reported.
    RecordingPath enter("/punchKing/enter",
                        engine::Json::Parse(R"({"prevMyData":{"max_damage":9000000000}})"));
    auto punch = Await(manager->EnterPunchKingAsync(false));
    ASSERT_TRUE(punch && punch->data);
    EXPECT_EQ(punch->data->myRank, -1) << "an absent rank stays unknown";
    EXPECT_EQ(punch->data->prevMyDamage(), 9'000'000'000LL);
    EXPECT_FALSE(punch->data->HasPreviousSeasonReward());

    // This reply is a bare array, not an object, and its raceType is the string "2", which must be
    // read as the number 2.
    RecordingPath ranks("/raceTower/getRaceAllMyRank",
                        engine::Json::Parse(R"([{"myRank":3,"raceType":"2"}])"));
    auto all = Await(manager->GetRaceAllMyRankAsync());
    ASSERT_TRUE(all && all->data && all->data->size() == 1);
    EXPECT_EQ((*all->data)[0].raceType, 2);
}

TEST_F(EndpointsTest, RefusalsBeforeSendingNameTheirReason) {
    // Calls from three different services must all be refused with the same text. The refusal
    // arrives as a reply with a message, not as an empty result.
    ServerManager idle;  // never initialised
    EXPECT_EQ(Await(idle.GetVanguardRankAsync())->message, "Server not initialized");
    EXPECT_EQ(Await(idle.FindGlobalKillCountEventAsync())->message, "Server not initialized");
    EXPECT_EQ(Await(idle.SendArkResultAsync(ArkStageResultData{}))->message, "Server not initialized");
    EXPECT_EQ(shown_.loadingShown, 0) << "no popup for a refusal";

    ServerManager* manager = Launch();
    // Taken after Launch, so requests made while starting up are already counted and the last
    // check compares only the calls in between.
    int before = server_->RequestCount();
    EXPECT_EQ(Await(manager->SendStageClearDataAsync(std::nullopt))->message, "Clear data is null");
    EXPECT_EQ(Await(manager->SendInfinityStageResultAsync(std::nullopt))->message,
              "Infinity stage result data is null");
    EXPECT_EQ(Await(manager->ReadMailAsync(""))->message, "Mail UUID is required");
    EXPECT_EQ(Await(manager->ReceiveAllMailAsync({}))->message, "Mail UUID list is required");
    EXPECT_EQ(Await(manager->LikeRankingUserAsync(""))->message, "gamerId is empty");
    EXPECT_EQ(Await(manager->GetRankingProfileSnapshotAsync("", true))->message, "gamerId is empty");
    EXPECT_EQ(Await(manager->LuckyMinionRecordAsync(std::nullopt))->message, "Record data is null");
    EXPECT_EQ(Await(manager->SendEventDozedoveRewardDataAsync(std::nullopt))->message, "Clear data is null");
    EXPECT_EQ(Await(manager->SendHalfAnniversaryRecordAsync(std::nullopt))->message, "Record data is null");
    // Only the error flag is checked for this call, not the wording of its message.
    auto capsule = Await(manager->LuckyCapsuleRecordAsync(std::nullopt, static_cast<EEventType>(9)));
    EXPECT_TRUE(capsule && capsule->hasError) << "a capsule record without a reward fails";
    EXPECT_EQ(server_->RequestCount(), before) << "nothing was sent";
}

TEST_F(EndpointsTest, TheProfileSnapshotIsUnwrappedAndFailsWithAMessage) {
    ServerManager* manager = Launch();
    {
        // The profile sits inside a data object in the reply, and the caller must get it without
        // that wrapper. The braces end the recorder before the next request, which expects a
        // fuller profile than this reply holds.
        RecordingPath other("/gameData/getOtherGamerData",
                            engine::Json::Parse(R"({"data":{"level":12,"owned_hero_skins":[3]}})"));
        auto snapshot = Await(manager->GetRankingProfileSnapshotAsync("rival-1", false));
        ASSERT_TRUE(snapshot && snapshot->data);
        EXPECT_FALSE(snapshot->hasError);
        EXPECT_EQ(snapshot->data->level, 12);
        // The reply sends owned_hero_skins, which must not fill the differently named
        // owned_unit_skins.
        EXPECT_TRUE(snapshot->data->owned_unit_skins.empty());
        // Compared with the literal text, so spacing and key order count here. The false passed to
        // the call does not appear in the body.
        EXPECT_EQ(other.Body().Dump(), R"({"gamerId":"rival-1","key":"rankingprofile"})");
    }
    auto rival = Await(manager->GetRankingProfileSnapshotAsync("rival-02", false));
    ASSERT_TRUE(rival && rival->data) << "a rival on the boards shows a profile";
    EXPECT_EQ(rival->data->equipment_enhancements.size(), 6u);
    EXPECT_GT(rival->data->atk, 0);
    NetworkPrompts::SetNetworkReachable(false);
    auto offline = Await(manager->GetRankingProfileSnapshotAsync("rival-1", true));
    // Reachability is set through a static call, not on this manager, so it is restored before the
    // assertions: a failing ASSERT returns at once and would otherwise leave the network off.
    NetworkPrompts::SetNetworkReachable(true);
    ASSERT_TRUE(offline) << "the snapshot never ends without an envelope";
    EXPECT_TRUE(offline->hasError);
    EXPECT_EQ(offline->message, "Unknown error");
    EXPECT_TRUE(shown_.prompts.empty());
}

TEST_F(EndpointsTest, TheWelcomeMailIsReadAndReceivedOnceAndTheNoticesAreListed) {
    ServerManager* manager = Launch();
    auto unread = Await(manager->HasUnreadMailAsync());
    ASSERT_TRUE(unread && unread->data);
    EXPECT_TRUE(unread->data->hasUnreadMail);
    auto list = Await(manager->GetMailListAsync());
    ASSERT_TRUE(list && list->data && list->data->userMailData);
    ASSERT_EQ(list->data->userMailData->size(), 1u);
    const MailData welcome = list->data->userMailData->front();
    EXPECT_FALSE(welcome.reward_items.empty());

    // Reading comes before receiving on purpose of the check: marking the mail as read must not
    // use up its items, as the next call still expects all of them.
    auto read = Await(manager->ReadMailAsync(welcome.mail_uuid));
    ASSERT_TRUE(read && read->data);
    EXPECT_TRUE(read->data->is_read);
    auto received = Await(manager->ReceiveAllMailAsync({welcome.mail_uuid}));
    ASSERT_TRUE(received && received->data);
    EXPECT_EQ(received->data->changedItems.size(), welcome.reward_items.size());
    // The first receipt went through the call for a whole list, this one through the call for a
    // single mail. The second must still answer with data, but with no items in it.
    auto again = Await(manager->ReceiveMailAsync(welcome.mail_uuid));
    ASSERT_TRUE(again && again->data);
    EXPECT_TRUE(again->data->changedItems.empty()) << "a mail gives its items once";

    auto notices = Await(manager->GetNoticeListAsync());
    ASSERT_TRUE(notices && notices->data);
    EXPECT_FALSE(notices->data->notices.empty());
    // Only the presence of data is checked; the number of alerts is left open, unlike the notices
    // above.
    auto alerts = Await(manager->GetAlertListAsync());
    ASSERT_TRUE(alerts && alerts->data);
}

TEST_F(EndpointsTest, ACleanedUpManagerRefusesAndStartsAgainWithFreshServices) {
    ServerManager* manager = Launch();
    manager->Cleanup();
    EXPECT_FALSE(manager->IsLoggedIn());
    EXPECT_EQ(RequestQueue::PendingRequestCount(), 0);
    EXPECT_EQ(Await(manager->GetStageRankingAsync())->message, "Server not initialized");
    // The same manager object is started again after its cleanup, and the ranking call refused
    // just above must now succeed.
    Await(manager->InitializeAsync());
    EXPECT_TRUE(manager->IsLoggedIn());
    auto ranking = Await(manager->GetStageRankingAsync());
    ASSERT_TRUE(ranking && ranking->data);
    EXPECT_FALSE(ranking->data->rankingData.empty()) << "the rivals are on the board";
}

// These checks work on the records alone, without a server. In the horde and punch king cases a
// rank by itself is not enough; a ranking must be there too.
TEST(SeasonRecords, ALastSeasonsRewardWaitsForARankingThatHoldsOne) {
    HordeEnterResponse horde;
    horde.prevMyRank = 1;
    EXPECT_FALSE(horde.HasPreviousSeasonReward()) << "no ranking, no reward";
    horde.prevTotalRanking = std::vector<HordeRankingItem>(2);
    // Days of 120, -40 and 75 add up to 120 + 0 + 75 = 195; a plain sum would give 155. The total
    // of 2 comes from the two default entries in the ranking.
    horde.prevMyScoreData = {{{1, "", 120}}, {{2, "", -40}}, {{3, "", 75}}};
    auto info = horde.GetPrevRankingInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->myRankInfo.score, 195) << "a negative day counts as nothing";
    EXPECT_EQ(info->totalCount, 2);
    // The ranking and the scores are still in place, so the rank of 0 alone must be enough to
    // withhold the info.
    horde.prevMyRank = 0;
    EXPECT_FALSE(horde.GetPrevRankingInfo());

    PunchKingEnterResponse punch;
    punch.prevMyRank = 1;
    punch.prevRankingInfo = PunchKingPrevRankingInfo{std::vector<PunchKingRankingResult>{}, 0, std::nullopt};
    EXPECT_FALSE(punch.HasPreviousSeasonReward()) << "an empty ranking holds no reward";
    // One default entry is enough to turn the answer, although the total beside it is still 0.
    punch.prevRankingInfo->rankingResult->emplace_back();
    EXPECT_TRUE(punch.HasPreviousSeasonReward());

    ArkEnterResponse ark;
    EXPECT_FALSE(ark.HasPreviousSeasonReward());
    // Here the player's own entry, with rank 3, is enough: the first member is empty and the total
    // is 0, yet a reward is reported.
    ark.prevRankingInfo = ArkRankingResponse{{}, ArkMyRankingItem{3, "A"}, 0};
    EXPECT_TRUE(ark.HasPreviousSeasonReward());
}

}  // namespace
}  // namespace cb::testing
