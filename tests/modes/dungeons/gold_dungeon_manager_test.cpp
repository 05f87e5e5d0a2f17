// The gold dungeon's ladder, daily tickets, purchases and clears over a small table, with the real
// wallet and save service on the server clock.
#include <gtest/gtest.h>

#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "modes/gold_dungeon/gold_dungeon_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

const engine::DateTime kNoon = engine::DateTime::FromUnixSeconds(1790000000);  // 2026-09-21 14:13 UTC

// Sets the reward of level 1 and of level 20 to the same amount, so a stage's total in these tests
// is twice perLevel: 10 gives 20.
StageExtraRewardDataSO GoldRow(int32_t stageId, int32_t perLevel) {
    StageExtraRewardDataSO row;
    row.stageID = stageId;
    row.currencyType = C::Gold;
    row.level1Reward = perLevel;
    row.level20Reward = perLevel;
    return row;
}

// Starts a new account at a fixed server time, then brings up the scene manager and the gold
// dungeon with a table of ten stages. Tests change the state through the wallet, the clock and
// StageCompleted events, and read it back from the manager.
class GoldDungeonTest : public PlayerTest {
protected:
    GoldDungeonTest() {
        server->newAccount = true;
        clock->ApplyServerTime(kNoon);
        StartUp();
        scenes = engine::Ref<SceneManager>(root->CreateManager<SceneManager>(120, false));
        gold = engine::Ref<GoldDungeonManager>(root->CreateManager<GoldDungeonManager>(337, false));
        std::vector<int32_t> ids;
        for (int32_t id = 6001; id <= 6010; ++id) ids.push_back(id);
        ids.push_back(7001);  // another mode's stage: not the gold dungeon's
        // Rows by position: the third row pays for stage 3 whatever its id says.
        gold->UseTables(ids, {GoldRow(6001, 10), GoldRow(6002, 20), GoldRow(6009, 30), GoldRow(4001, 99)});
        auto init = gold->InitializeAsync();
        RunUntilDone(init);
        EXPECT_TRUE(init.Succeeded());
    }

    // The event carries the stage but not the mode, so the mode is set on the scene manager first.
    // The stage lives on this function's stack, so its pointer is good only until Dispatch
    // returns.
    void Clear(int32_t stageId, GameModeType mode) {
        scenes->CurrentGameMode = mode;
        StageDataSO stage;
        stage.stageID = stageId;
        StageEventData data;
        data.StageData = &stage;
        EventManager::Dispatch(GameEventType::StageCompleted, data);
    }
    // Adding 24 hours to any time of day crosses exactly one midnight, so each call starts one new
    // day.
    void NextDay() { clock->ApplyServerTime(clock->NowUnscaled() + engine::TimeSpan::FromDays(1)); }
    int32_t Tickets() const { return wallet->GetCurrency(C::GoldTicket); }

    engine::Ref<SceneManager> scenes;
    engine::Ref<GoldDungeonManager> gold;
};

TEST_F(GoldDungeonTest, TheLadderOpensTheStageAfterTheHighestClear) {
    // The table holds eleven ids, but 7001 is not counted; with nothing cleared, the first stage
    // is the one open.
    EXPECT_EQ(gold->MaxGoldStageNumber(), 10);
    EXPECT_EQ(gold->MaxPlayableStageID(), 6001);
    struct Case {
        int32_t cleared;
        int32_t playable;
    };
    // A clear of 6003 opens 6004, while a clear of the last stage has nothing after it and stays
    // at 6010.
    for (const Case& c : {Case{6003, 6004}, Case{6010, 6010}}) {
        GoldDungeonStageSaveData record;
        record.HighestClearedStageID = c.cleared;
        gold->ApplySaveData(record);
        EXPECT_EQ(gold->MaxPlayableStageID(), c.playable) << c.cleared;
    }
    gold->ApplySaveData(GoldDungeonStageSaveData{.HighestClearedStageID = 6003});
    EXPECT_EQ(gold->GetCurrentDisplayStageNumber(), 4);
    // With three stages cleared, the fourth is open and the fifth is locked, so a move works from
    // 3 and not from 4. The step functions return the number they were given when there is nowhere
    // to go.
    EXPECT_TRUE(gold->CanMoveToNextStage(3));
    EXPECT_FALSE(gold->CanMoveToNextStage(4));
    EXPECT_EQ(gold->GetNextStageNumber(4), 4);
    EXPECT_EQ(gold->GetNextStageNumber(10), 10);
    EXPECT_EQ(gold->GetPreviousStageNumber(1), 1);
    // A quick clear needs a stage that has been cleared, not merely opened: 3 passes and 4 does
    // not.
    EXPECT_TRUE(gold->CanQuickClear(3));
    EXPECT_FALSE(gold->CanQuickClear(4));
    EXPECT_TRUE(gold->IsStageUnLocked(4));
    EXPECT_FALSE(gold->IsStageUnLocked(5));
}

TEST_F(GoldDungeonTest, AStageIsPaidByTheRowAtItsPosition) {
    EXPECT_EQ(gold->GetTotalGoldReward(1), 20);
    // The third row has the id 6009 and 30 a level, so stage 3 pays 60.
    EXPECT_EQ(gold->GetTotalGoldReward(3), 60);
    EXPECT_EQ(gold->GetTotalGoldReward(4), 0);  // the horde row is no gold row
    // Stage numbers begin at 1, so 0 has no row.
    EXPECT_EQ(gold->GetRewardData(0), nullptr);
}

// The daily refill raises the tickets to two and never takes bought ones away.
TEST_F(GoldDungeonTest, TheDailyRefillRaisesToTwoOncePerDay) {
    wallet->SetCurrency(C::GoldTicket, 0);
    // The result is the number of tickets added, not the number held: 2 from 0, 1 from 1, and 0
    // when the wallet already holds 5.
    EXPECT_EQ(gold->CheckAndGiveDailyGoldTicket(), 2);
    EXPECT_EQ(gold->CheckAndGiveDailyGoldTicket(), 0);
    EXPECT_EQ(Tickets(), 2);
    wallet->SetCurrency(C::GoldTicket, 5);
    NextDay();
    EXPECT_EQ(gold->CheckAndGiveDailyGoldTicket(), 0);
    EXPECT_EQ(Tickets(), 5);
    wallet->SetCurrency(C::GoldTicket, 1);
    NextDay();
    EXPECT_EQ(gold->CheckAndGiveDailyGoldTicket(), 1);
    EXPECT_EQ(Tickets(), 2);
}

TEST_F(GoldDungeonTest, GemPurchasesStopAtFiveADayAndNeedTheGems) {
    gold->CheckDailyPurchaseCountReset();
    wallet->SetCurrency(C::GoldTicket, 0);
    // One gem short of the price of 60: the purchase gives no ticket and does not use up one of
    // the day's five.
    wallet->SetCurrency(C::Gem, 59);
    gold->GemPurchaseTicket();
    EXPECT_EQ(Tickets(), 0);
    EXPECT_EQ(gold->DailyRemainBuyTicketCount(), 5);

    wallet->SetCurrency(C::Gem, 1000);
    // The sixth call finds the day's limit reached and takes no gems, which leaves 700.
    for (int i = 0; i < 6; ++i) gold->GemPurchaseTicket();
    EXPECT_EQ(Tickets(), 5);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 1000 - 5 * 60);
    EXPECT_EQ(gold->DailyRemainBuyTicketCount(), 0);

    NextDay();
    EXPECT_EQ(gold->DailyRemainBuyTicketCount(), 0);  // until the popup opens again
    gold->CheckDailyPurchaseCountReset();
    EXPECT_EQ(gold->DailyRemainBuyTicketCount(), 5);
}

// The Ark numbers its stages like the gold dungeon: its clears leave the gold ladder alone.
TEST_F(GoldDungeonTest, OnlyAClearInTheGoldModeRaisesTheLadder) {
    Clear(6004, GameModeType::Ark);
    EXPECT_EQ(gold->GetSaveData().HighestClearedStageID, 0);
    Clear(6002, GameModeType::Gold);
    EXPECT_EQ(gold->GetSaveData().HighestClearedStageID, 6002);
    EXPECT_EQ(gold->MaxPlayableStageID(), 6003);
    // A lower stage does not pull the record down, and 7001 does not raise it although its number
    // is higher, because it is no gold stage.
    Clear(6001, GameModeType::Gold);
    Clear(7001, GameModeType::Gold);
    EXPECT_EQ(gold->GetSaveData().HighestClearedStageID, 6002);
}

TEST_F(GoldDungeonTest, TheRecordSurvivesARestart) {
    Clear(6005, GameModeType::Gold);
    wallet->SetCurrency(C::Gem, 120);
    gold->CheckDailyPurchaseCountReset();
    gold->GemPurchaseTicket();
    // Lets some frames pass between the last change and the second manager, which must find the
    // record through the save service.
    Frames(5);
    auto again = engine::Ref<GoldDungeonManager>(root->CreateManager<GoldDungeonManager>(338, false));
    // Six stages are enough to show 6006 opening after the saved 6005; the reward rows stay empty
    // because no payment is checked here.
    again->UseTables({6001, 6002, 6003, 6004, 6005, 6006}, {});
    auto init = again->InitializeAsync();
    RunUntilDone(init);
    EXPECT_EQ(again->GetSaveData().HighestClearedStageID, 6005);
    EXPECT_EQ(again->GetSaveData().DailyBuyTicketCount, 1);
    EXPECT_EQ(again->MaxPlayableStageID(), 6006);
}

}  // namespace
}  // namespace cb::testing
