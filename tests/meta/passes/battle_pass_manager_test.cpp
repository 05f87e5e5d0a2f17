// The pass manager over small tables, the real wallet, save service and clock: the level tables'
// reading, levels from experience, seasons that expire at start or restart with their leftovers,
// claims, the minion pass's daily cap, and the paid tracks opened for gems or by the store.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "engine/records/record_json.h"
#include "engine/scene/node.h"
#include "engine/values/composite_format.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/battle_pass_reward_claim_result.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using Manager = BattlePassManager;

// Levels 1..n, thresholds as given, Gold 100·level free, Gem 10 on track 1, Gem 20 on track 2.
template <class Row>
std::vector<Row> Rows(std::vector<int32_t> thresholds) {
    // The thresholds are running totals, not steps: with {0, 10, 25} a pass holding 24 is at level
    // 2 and one holding 25 at level 3. The row types passed as Row must share these field names.
    std::vector<Row> rows;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        Row row;
        row.level = static_cast<int32_t>(i + 1);
        row.firstRewardType = ECurrencyType::Gold;
        row.firstRewardValue = 100 * row.level;
        row.secondRewardType = row.thirdRewardType = ECurrencyType::Gem;
        row.secondRewardValue = 10;
        row.thirdRewardValue = 20;
        row.battlePassLevelXP = thresholds[i];
        rows.push_back(row);
    }
    return rows;
}

// Here battlePassLevelXP is a step that the manager adds up by internal level, unlike the totals
// in Rows: steps of 0, 10 and 10 put level 3 at 20. The second reward is two parallel lists, Gem 5
// and Gold 50, and there is no third reward.
LevelBattlePassSO LevelRow(int32_t playerLevel, int32_t increment, int32_t internalLevel) {
    LevelBattlePassSO row;
    row.level = playerLevel;
    row.firstRewardType = ECurrencyType::Gold;
    row.firstRewardValue = 1000;
    row.secondRewardType = {ECurrencyType::Gem, ECurrencyType::Gold};
    row.secondRewardValue = {5, 50};
    row.battlePassLevelXP = increment;
    row.internalLevel = internalLevel;
    return row;
}

// Start builds the manager with its tables but makes no pass for these new accounts; a test then
// calls Open for the content whose pass it needs, and reads the record through Pass.
class BattlePassTest : public PlayerTest {
protected:
    BattlePassTest() { server->newAccount = true; }

    // The last number of a schedule row is the season's length in days; the season test checks the
    // horde pass's 7 against its end time.
    void Start(std::vector<BattlePassScheduleData> schedule = {{1, PassIds::Daily, 28},
                                                               {2, PassIds::Horde, 7},
                                                               {3, PassIds::Minion, 14},
                                                               {4, PassIds::Level, 0}}) {
        StartUp();
        // The time is set before the manager starts, because its start compares the ends of stored
        // seasons with this clock.
        clock->ApplyServerTime(kNow);
        passes = engine::Ref<Manager>(root->CreateManager<Manager>(324, false));
        Manager::Tables tables;
        tables.daily = Rows<DailyBattlePassSO>({0, 10, 25});
        tables.horde = Rows<HordeBattlePassSO>({0, 1, 2, 3, 4, 5});
        tables.minion = Rows<MinionPassDataSO>({0, 10, 20, 30});
        // The rows stand out of level order on purpose, so the level pass's results depend on
        // internalLevel and not on the position in the table.
        tables.level = {LevelRow(2, 10, 2), LevelRow(1, 0, 1), LevelRow(3, 10, 3)};
        tables.schedule = std::move(schedule);
        // The tables go in before InitializeAsync, so the start already works on these small rows.
        passes->UseTables(std::move(tables));
        RunUntilDone(passes->InitializeAsync());
    }
    // A pass as the opening of its content makes it.
    void Open(EContentType content) {
        // Passes are made in answer to this event: Feature_BattlePass brings the daily pass,
        // Dungeon_Horde the horde pass and Feature_Minion the minion pass. The two frames let that
        // work finish before the test reads the record.
        ContentUnlockEventData data;
        data.ContentType = content;
        data.IsUnlocked = true;
        EventManager::Dispatch(GameEventType::ContentUnlocked, data);
        Frames(2);
    }
    // The reference points at the manager's own record, so a test can open a track by writing to
    // it. Fetch it again after a restart or a new start, which removes the old record.
    BattlePassProgressSaveData& Pass(const char* id) {
        BattlePassProgressSaveData* record = passes->GetBattlePassProgress(id);
        EXPECT_TRUE(record) << id;
        return *record;
    }

    // One hour before midnight UTC, so that adding a single hour reaches the next date in the
    // daily cap test.
    static inline const engine::DateTime kNow = engine::DateTime::Make(2026, 5, 4, 23, 0);
    engine::Ref<Manager> passes;
};

TEST(BattlePassTables, ALevelRowDropsANameThatIsNoCurrencyWithItsAmount) {
    // The currency names and the amounts are parallel lists. The unknown name takes its 5 with it,
    // and "2" is read as the currency's number, which is Gem, so 100, 7 and 3 stay with their own
    // currencies.
    auto rows = BattlePassDataParser::ParseLevelBattlePassJson(
        R"({"datas":[{"level":4,"firstRewardType":1,"firstRewardValue":9,
            "secondRewardType":["Gold","NoSuchThing","Gem","2"],"secondRewardValue":[100,5,7,3],
            "battlePassLevelXP":10,"internalLevel":4}]})");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].secondRewardType,
              (std::vector<ECurrencyType>{ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::Gem}));
    EXPECT_EQ(rows[0].secondRewardValue, (std::vector<int32_t>{100, 7, 3}));
    // Valid JSON without a "datas" list is an empty table, while text that is not JSON throws.
    EXPECT_TRUE(BattlePassDataParser::ParseDailyBattlePassJson(R"({"rows":[]})").empty());
    EXPECT_THROW(BattlePassDataParser::ParseDailyBattlePassJson("{datas:"), std::exception);
}

TEST(BattlePassRecords, AShortRecordReadsBackWithItsDefaults) {
    auto record = engine::ReadJsonText<BattlePassProgressSaveData>(R"({"battlePassTypeID":"DailyBattlePass",
                                                                       "currentXP":7})");
    // A field absent from the stored text keeps its default, and the level starts at 1, not 0.
    EXPECT_EQ(record.currentLevel, 1);
    EXPECT_FALSE(record.isSecondTrackUnlocked || record.isThirdTrackUnlocked);
    EXPECT_EQ(record.unlockTime, 0);
    EXPECT_EQ(BattlePassPendingTrackGrant().trackIndex, 2);
}

TEST_F(BattlePassTest, LevelsFollowThresholdsAndTheLevelPassIncrements) {
    Start();
    // The cases sit on both sides of each threshold. 1000 stays at the daily pass's last level,
    // and a pass that does not exist counts as level 1.
    struct Case {
        const char* pass;
        int32_t xp, level;
    } cases[] = {{PassIds::Daily, 9, 1},  {PassIds::Daily, 10, 2},   {PassIds::Daily, 24, 2},
                 {PassIds::Daily, 25, 3}, {PassIds::Daily, 1000, 3}, {PassIds::Level, 0, 1},
                 {PassIds::Level, 10, 2}, {PassIds::Level, 19, 2},   {PassIds::Level, 20, 3},
                 {"NoSuchPass", 50, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(passes->CalculateLevel(c.pass, c.xp), c.level) << c.pass << " " << c.xp;
    // Reaching player level 2 takes the steps of internal levels 1 and 2, 0 + 10.
    EXPECT_EQ(passes->CalculateCumulativeXPForPlayerLevel(PassIds::Level, 2), 10);
    EXPECT_EQ(passes->GetMaxLevel(PassIds::Level), 3);
    // Level rows carry no reward for track 2, and track 3 does not exist since tracks count from 0
    // to 2; both give an empty result.
    EXPECT_FALSE(passes->GetLevelReward(PassIds::Level, 2, 2));
    EXPECT_FALSE(passes->GetLevelReward(PassIds::Daily, 2, 3));
}

TEST_F(BattlePassTest, ExperienceRaisesTheLevelOnceAndThenTellsTheTotal) {
    Start();
    Open(EContentType::Feature_BattlePass);
    std::vector<std::string> heard;
    struct Listener : engine::Component {};
    auto* owner = engine::Node::Create("listener")->AddComponent<Listener>();
    // The texts are collected in one list, so the comparison covers the order across the two
    // signals as well as their values.
    Manager::OnLevelUp().Connect(owner, [&](const std::string& id, int32_t level) {
        heard.push_back(engine::Compose("up {0} {1}", id, level));
    });
    Manager::OnXPChanged().Connect(owner, [&](const std::string& id, int32_t xp, int32_t level) {
        heard.push_back(engine::Compose("xp {0} {1} {2}", id, xp, level));
    });
    // 30 passes the thresholds 10 and 25 at once, yet the level-up is told a single time, with the
    // final level 3. The following grant of 0 is silent.
    passes->AddBattlePassXP(PassIds::Daily, 30);
    passes->AddBattlePassXP(PassIds::Daily, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"up DailyBattlePass 3", "xp DailyBattlePass 30 3"}));
}

// A season over at start goes without its leftovers; one found over later is settled and restarted.
TEST_F(BattlePassTest, ASeasonOverAtStartIsDroppedAndOneOverLaterRestartsWithItsLeftovers) {
    Start();
    Open(EContentType::Dungeon_Horde);
    BattlePassProgressSaveData& horde = Pass(PassIds::Horde);
    // The two seconds of tolerance leave room for time passing between setting the clock and
    // making the pass.
    EXPECT_NEAR((engine::DateTime::FromBinary(horde.endTime) - kNow.AddDays(7)).TotalSeconds(), 0, 2);
    EXPECT_NEAR(static_cast<double>(passes->GetBattlePassRemainingTime(PassIds::Horde)), 7 * 86400, 2);
    // An open paid track and 4 XP, which is level 5, leave unclaimed rewards behind, so the drop
    // below has something to lose.
    horde.isSecondTrackUnlocked = true;
    passes->AddBattlePassXP(PassIds::Horde, 4);
    // Over while the game was away: the next start drops it and says so.
    clock->ApplyServerTime(kNow.AddDays(8));
    // Cleanup followed by InitializeAsync on the same manager plays the part of a new launch. The
    // listener has to be connected in between, because the expiry is told during the start.
    passes->Cleanup();
    std::vector<std::string> expired;
    struct Listener : engine::Component {};
    auto* owner = engine::Node::Create("listener")->AddComponent<Listener>();
    Manager::OnBattlePassExpired().Connect(owner, [&](const std::string& id) { expired.push_back(id); });
    RunUntilDone(passes->InitializeAsync());
    EXPECT_EQ(expired, std::vector<std::string>{PassIds::Horde});
    EXPECT_FALSE(passes->GetBattlePassProgress(PassIds::Horde));

    // Back at the first date, the new season again ends seven days after kNow, which the later
    // clock change counts on.
    clock->ApplyServerTime(kNow);
    Open(EContentType::Dungeon_Horde);
    BattlePassProgressSaveData& again = Pass(PassIds::Horde);
    again.isSecondTrackUnlocked = true;
    passes->AddBattlePassXP(PassIds::Horde, 4);  // level 5
    for (int32_t level : {1, 2, 3})
        ASSERT_TRUE(passes->ClaimBattlePassReward(PassIds::Horde, level, 0, false));
    // A season still running is not settled, and the call gives an empty result.
    auto notOver = passes->HandleExpiredBattlePassAndRestartAsync(PassIds::Horde);
    RunUntilDone(notOver);
    EXPECT_FALSE(notOver.Result());

    clock->ApplyServerTime(kNow.AddDays(7).AddSeconds(1));
    // The balances are read after the three claims above, so the differences hold the leftovers
    // alone.
    const int32_t gold = wallet->GetCurrency(ECurrencyType::Gold),
                  gems = wallet->GetCurrency(ECurrencyType::Gem);
    // The second call is made while the first may still be waiting; its empty result shows that
    // the leftovers cannot be paid twice.
    auto restart = passes->HandleExpiredBattlePassAndRestartAsync(PassIds::Horde);
    auto second = passes->HandleExpiredBattlePassAndRestartAsync(PassIds::Horde);
    RunUntilDone(restart);
    RunUntilDone(second);
    ASSERT_TRUE(restart.Result());
    EXPECT_FALSE(second.Result());  // the first removed the old season before its first wait
    // Track 0 of levels 4 and 5, track 1 of levels 1 to 5; track 2 stayed locked.
    EXPECT_EQ(restart.Result()->CurrencyRewards.at(ECurrencyType::Gold), 900);
    // Gold is 400 + 500 for the free track, and Gem is 5 levels of 10.
    EXPECT_EQ(restart.Result()->CurrencyRewards.at(ECurrencyType::Gem), 50);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), gold + 900);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), gems + 50);
    // The restart makes a new record, without the old season's claims, level or open track.
    const BattlePassProgressSaveData& fresh = Pass(PassIds::Horde);
    EXPECT_EQ(fresh.currentLevel, 1);
    EXPECT_FALSE(fresh.isSecondTrackUnlocked);
    EXPECT_TRUE(fresh.levelRewards.empty());
}

TEST_F(BattlePassTest, ClaimsMarkTheirSlotInTheOrderOfTheFirstClaimAndClaimAllTakesTheRest) {
    Start();
    Open(EContentType::Feature_BattlePass);
    // 25 XP is exactly the threshold of level 3, so the refusal below comes from the closed track
    // and not from the level.
    passes->AddBattlePassXP(PassIds::Daily, 25);
    EXPECT_FALSE(passes->CanClaimReward(PassIds::Daily, 3, 1));
    // A price of 0 opens the track without gems.
    ASSERT_TRUE(passes->UnlockBattlePassTrack(PassIds::Daily, 1, 0));
    EXPECT_TRUE(passes->CanClaimReward(PassIds::Daily, 3, 1));
    ASSERT_TRUE(passes->ClaimBattlePassReward(PassIds::Daily, 3, 1, true));
    EXPECT_FALSE(passes->ClaimBattlePassReward(PassIds::Daily, 3, 1, true));
    EXPECT_TRUE(passes->IsRewardClaimed(PassIds::Daily, 3, 1));
    ASSERT_TRUE(passes->ClaimBattlePassReward(PassIds::Daily, 1, 0, true));
    // Claims are kept as one entry per level, appended at that level's first claim, so level 3
    // stands before level 1.
    const auto& claims = Pass(PassIds::Daily).levelRewards;
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[0].level, 3);
    EXPECT_EQ(passes->GetAvailableRewardLevel(PassIds::Daily), 1);  // its track 1 is still open

    auto all = passes->ClaimAllRewardsInBatch(PassIds::Daily);
    ASSERT_TRUE(all);
    // Free Gold of 200 + 300 remains, level 1 being claimed already; on track 1 level 3 is
    // claimed, which leaves 10 + 10 Gem.
    EXPECT_EQ(all->CurrencyRewards.at(ECurrencyType::Gold), 500);  // levels 2 and 3
    EXPECT_EQ(all->CurrencyRewards.at(ECurrencyType::Gem), 20);    // track 1 of levels 1 and 2
    EXPECT_FALSE(passes->ClaimAllRewardsInBatch(PassIds::Daily));
    // With nothing left to claim the answer is 3, here both the current and the last level.
    EXPECT_EQ(passes->GetAvailableRewardLevel(PassIds::Daily), 3);
}

TEST_F(BattlePassTest, TheMinionPassStopsAtItsDailyCapUntilTheNextUtcDate) {
    Start();
    Open(EContentType::Feature_Minion);
    ASSERT_EQ(passes->GetMinionBattlePassDailyXPLimit(), Manager::MINION_BATTLEPASS_DAILY_LIMIT_DEFAULT);
    // The cap is 20 a day: 15 goes in whole, the next 10 is cut to 5, and a later 3 adds nothing.
    passes->AddBattlePassXP(PassIds::Minion, 15);
    passes->AddBattlePassXP(PassIds::Minion, 10);
    EXPECT_EQ(Pass(PassIds::Minion).currentXP, 20);
    passes->AddBattlePassXP(PassIds::Minion, 3);
    EXPECT_EQ(passes->GetMinionBattlePassRemainingDailyXP(), 0);
    clock->ApplyServerTime(kNow.AddHours(1));  // past UTC midnight
    // The earned amount reads 0 on the new date before any XP has been added on it.
    EXPECT_EQ(passes->GetMinionBattlePassDailyEarnedXP(), 0);
    // 50 is cut to the new day's 20, which brings the total to 40; that lies above the last
    // threshold, 30, and the level stops at 4.
    passes->AddBattlePassXP(PassIds::Minion, 50);
    EXPECT_EQ(Pass(PassIds::Minion).currentXP, 40);
    EXPECT_EQ(Pass(PassIds::Minion).currentLevel, 4);
    passes->AddBattlePassXP(PassIds::Minion, 1);  // at its last level nothing moves
    EXPECT_EQ(Pass(PassIds::Minion).dailyEarnedXP, 20);
}

TEST_F(BattlePassTest, AGemUnlockPaysOnceAndATrackThatIsNoPaidTrackTakesNothing) {
    Start();
    Open(EContentType::Feature_BattlePass);
    // One gem short: the unlock is refused and the balance stays whole.
    wallet->SetCurrency(ECurrencyType::Gem, 299);
    EXPECT_FALSE(passes->UnlockBattlePassTrack(PassIds::Daily, 1, 300));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), 299);
    wallet->SetCurrency(ECurrencyType::Gem, 300);
    // The price could be paid here, so these refusals come from the track index; they must happen
    // before any gems are taken.
    EXPECT_FALSE(passes->UnlockBattlePassTrack(PassIds::Daily, 3, 300));
    EXPECT_FALSE(passes->UnlockBattlePassTrack(PassIds::Daily, 0, 300));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), 300);
    EXPECT_TRUE(passes->UnlockBattlePassTrack(PassIds::Daily, 1, 300));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), 0);
    // A track that is already open counts as success even with an empty wallet, and nothing is
    // charged again.
    EXPECT_TRUE(passes->UnlockBattlePassTrack(PassIds::Daily, 1, 300));
    EXPECT_TRUE(Pass(PassIds::Daily).isSecondTrackUnlocked);
}

// A track the store sold for a pass that does not run is kept, once, and opens when the pass is
// made; the order stays with the store meanwhile.
TEST_F(BattlePassTest, AStoreTrackForAPassNotRunningWaitsForIt) {
    Start();
    // False means not opened yet, though the grant is noted; the repeat for the same pass and
    // track adds no second entry.
    EXPECT_FALSE(passes->GrantPurchasedTrack(PassIds::Horde, 2));
    EXPECT_FALSE(passes->GrantPurchasedTrack(PassIds::Horde, 2));
    ASSERT_EQ(passes->PendingTrackGrants().size(), 1u);
    // A ticket answers true even while it waits, unlike a store grant, and redeeming it twice also
    // leaves one entry.
    EXPECT_TRUE(passes->RedeemUnlockTicket(1));  // the duel pass's ticket waits the same way
    EXPECT_TRUE(passes->RedeemUnlockTicket(1));
    EXPECT_EQ(passes->PendingTrackGrants().size(), 2u);
    Open(EContentType::Dungeon_Horde);
    // Track 2 is the third track, as tracks count from 0. Applying the grant takes it off the
    // waiting list, and the ticket's entry for the other pass stays.
    EXPECT_TRUE(Pass(PassIds::Horde).isThirdTrackUnlocked);
    EXPECT_EQ(passes->PendingTrackGrants().size(), 1u);
    // Granting a track that is already open reports true.
    EXPECT_TRUE(passes->GrantPurchasedTrack(PassIds::Horde, 2));
}

}  // namespace
}  // namespace cb::testing
