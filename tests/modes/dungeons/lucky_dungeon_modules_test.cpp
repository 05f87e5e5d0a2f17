// The lucky dungeon's achievement ladders and its sweep, on the real wallet, save service and, for
// the sweep, the stage service with the packed stage table.
#include <gtest/gtest.h>

#include "battle/flow/stage/stage_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "meta/equipment/equipment.h"
#include "meta/quests/daily_quest_manager.h"
#include "modes/dungeons/lucky_dungeon_fixture.h"

namespace cb::testing {
namespace {

using Q = EDailyQuestCondition;
using Step = LuckyDungeonAchievementDataData;

// Builds a ladder row from the three values these tests vary. The condition is the number of a
// quest condition: 2005 is read back as CompleteStages, 8003 as EliteStageClear and 8004 as
// LuckyStageClear.
Step StepOf(int32_t condition, int32_t required, int32_t reward) {
    return {0, "", condition, required, reward};
}

class LuckyAchievementTest : public LuckyDungeonTest {
protected:
    LuckyDungeonAchievementModule& Achievements() { return *lucky->Achievement(); }
    // The box tables are replaced with empty ones as well, so no stage has a special box while a
    // test's ladders are in use.
    void UseLadders(std::vector<Step> steps) { lucky->Data()->UseTables({}, {}, steps); }
    void Clear(int32_t stageId) { profile->AddStageClearRecord(stageId, 100, true); }
};

// The ladder of a stage-reach row depends on its required stage and not only on its condition. The
// row (2005, 3010) moves to condition 8003 and joins the row already there, leaving 5005 and 5010
// under 2005. Both ladders come out in ascending order although 5010 and 3010 were given first.
TEST_F(LuckyAchievementTest, StageReachRowsBelowTheLuckyRangeMakeTheEliteLadder) {
    UseLadders({StepOf(2005, 5010, 1), StepOf(2005, 3010, 1), StepOf(2005, 5005, 1), StepOf(8003, 3005, 1)});
    // The local name hides the fixture's member of the same name, which is why the manager is
    // reached through this-> in the rest of the test.
    const auto& lucky = this->lucky->Data()->GetAchievementsByCondition(2005);
    const auto& elite = this->lucky->Data()->GetAchievementsByCondition(8003);
    // The size is asserted, not just expected, because the lines below index into the ladder.
    ASSERT_EQ(lucky.size(), 2u);
    EXPECT_EQ(lucky[0].requiredValue, 5005);
    EXPECT_EQ(lucky[1].requiredValue, 5010);
    ASSERT_EQ(elite.size(), 2u);
    EXPECT_EQ(elite[0].requiredValue, 3005);
    EXPECT_EQ(elite[1].requiredValue, 3010);
    // A condition without rows gives an empty ladder, so a caller can loop over the result without
    // checking first.
    EXPECT_TRUE(this->lucky->Data()->GetAchievementsByCondition(8101).empty());
}

TEST_F(LuckyAchievementTest, StageStepsAreClaimedOneAtATimeAndPaySweepTickets) {
    // The last row is given as a 2005 row but requires 3060, so it forms the elite ladder and
    // isn't a fourth step of the lucky one.
    UseLadders({StepOf(2005, 5005, 1), StepOf(2005, 5010, 2), StepOf(2005, 5015, 3), StepOf(2005, 3060, 4)});
    wallet->SetCurrency(C::LuckySweepTicket, 0);
    // One clear in each stage range: each ladder must read the highest stage of its own range,
    // 5012 for the lucky one and 3045 for the elite one.
    Clear(5012);
    Clear(3045);
    EXPECT_EQ(Achievements().GetAchievementAccumulated(Q::CompleteStages), 5012);
    EXPECT_TRUE(Achievements().HasAnyClaimableAchievement());
    int32_t granted = 0;
    // Each claim takes one step only, even though 5012 already reaches both 5005 and 5010. The two
    // claims pay 1 + 2 = 3 sweep tickets.
    EXPECT_TRUE(Achievements().ClaimAchievementReward(Q::CompleteStages, granted));
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(Achievements().ClaimAchievementReward(Q::CompleteStages, granted));
    EXPECT_EQ(granted, 2);
    // The third step needs 5015 and the record stands at 5012. The refusal also sets the granted
    // amount back to 0, so a caller can't take the 2 of the last claim for a new reward.
    EXPECT_FALSE(Achievements().ClaimAchievementReward(Q::CompleteStages, granted));
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(Achievements().GetCurrentAchievement(Q::CompleteStages)->requiredValue, 5015);
    EXPECT_EQ(wallet->GetCurrency(C::LuckySweepTicket), 3);
    // The elite step of 3060 waits for a clear of 3060.
    EXPECT_EQ(Achievements().GetAchievementAccumulated(Q::EliteStageClear), 3045);
    EXPECT_FALSE(Achievements().IsAchievementClaimable(Q::EliteStageClear));
    EXPECT_FALSE(Achievements().HasAnyClaimableAchievement());
    // Only the claimed ladder has a saved entry; reading the elite ladder's progress adds none.
    // The index counts claimed steps and so points at the next one: 2 is the third row, 5015.
    ASSERT_EQ(lucky->SaveData().achievementProgresses.size(), 1u);
    EXPECT_EQ(lucky->SaveData().achievementProgresses[0].currentIndex, 2);
}

// Of the three completed stages the two in the lucky range count and 2003 doesn't, which gives 2
// and covers both steps. Once both are claimed there is no current step, yet the last one can
// still be read, so a screen has something to show for a finished ladder. A finished ladder isn't
// claimable even though its count still meets the goal.
TEST_F(LuckyAchievementTest, TheLastStepOfALadderStaysItsLastOnceEveryStepIsClaimed) {
    UseLadders({StepOf(8004, 1, 1), StepOf(8004, 2, 1)});
    StageDataSO luckyStage;
    luckyStage.stageID = 5003;
    StageDataSO normalStage;
    normalStage.stageID = 2003;
    StageEventData done;
    for (const StageDataSO* stage : {&luckyStage, &normalStage, &luckyStage}) {
        // The event carries a bare pointer, so the stage objects are declared outside the loop and
        // outlive each dispatch.
        done.StageData = stage;
        EventManager::Dispatch(GameEventType::StageCompleted, done);
    }
    EXPECT_EQ(Achievements().GetAchievementAccumulated(Q::LuckyStageClear), 2);
    int32_t granted = 0;
    EXPECT_TRUE(Achievements().ClaimAchievementReward(Q::LuckyStageClear, granted));
    EXPECT_TRUE(Achievements().ClaimAchievementReward(Q::LuckyStageClear, granted));
    EXPECT_EQ(Achievements().GetCurrentAchievement(Q::LuckyStageClear), nullptr);
    // Asserted because the next line dereferences the result.
    ASSERT_NE(Achievements().GetLastAchievement(Q::LuckyStageClear), nullptr);
    EXPECT_EQ(Achievements().GetLastAchievement(Q::LuckyStageClear)->requiredValue, 2);
    EXPECT_FALSE(Achievements().IsAchievementClaimable(Q::LuckyStageClear));
}

TEST_F(LuckyAchievementTest, FoundGearIsCountedAndAnnouncedButNothingCountsZero) {
    int updates = 0;
    struct Counter {
        int* updates;
        void OnUpdated() { ++*updates; }
    } counter{&updates};
    EventManager::Subscribe(GameEventType::LuckyDungeonAchievementUpdated, &counter, &Counter::OnUpdated);
    // An event for zero items must neither change the count nor send an update; only the event for
    // two items below does both.
    EventManager::Dispatch(GameEventType::LuckyDungeonEquipmentGet, LuckyDungeonEquipmentGetEventData(0));
    EventManager::Dispatch(GameEventType::LuckyDungeonEquipmentGet, LuckyDungeonEquipmentGetEventData(2));
    Achievements().ApplyAchievementProgress(Q::LuckyDungeonEnemySlain, 15300);
    // The subscription holds the address of a local object, so it has to be removed with the same
    // event, object and method before the test returns, or a later dispatch would call into a dead
    // stack frame.
    EventManager::Unsubscribe(GameEventType::LuckyDungeonAchievementUpdated, &counter, &Counter::OnUpdated);
    EXPECT_EQ(Achievements().GetAchievementAccumulated(Q::LuckyDungeonEquipmentGet), 2);
    EXPECT_EQ(Achievements().GetAchievementAccumulated(Q::LuckyDungeonEnemySlain), 15300);
    EXPECT_EQ(updates, 1);  // kills ride along with the next save, unannounced
}

// Both limits must hold at once. Rare at tier 6 sits exactly on both and counts, as does Mythic at
// tier 12. Legendary fails on tier 5, Uncommon fails on rarity despite tier 9, and the null entry
// is skipped, which leaves 2.
TEST(LuckyDungeonAchievement, CountsRareOrBetterGearOfTierSixAndUp) {
    using R = EquipmentRarity;
    using T = EquipmentTier;
    auto item = [](R rarity, T tier) {
        return std::make_shared<Equipment>(rarity, EquipmentType::Helmet, tier, EquipmentBonusType::None);
    };
    EXPECT_EQ(LuckyDungeonAchievementModule::CountAchievementEquipment(
                  {item(R::Rare, T::Tier6), item(R::Legendary, T::Tier5), item(R::Uncommon, T::Tier9),
                   nullptr, item(R::Mythic, T::Tier12)}),
              2);
    EXPECT_EQ(LuckyDungeonAchievementModule::CountAchievementEquipment(nullptr), 0);
}

// ---------------------------------------------------------------- the sweep

class LuckySweepTest : public LuckyDungeonTest {
protected:
    // The balance data is run to completion before the stage service is created, so its tables are
    // there when the stages initialize. Tests that leave this call out have no stage data to
    // sweep.
    void StartStageService() {
        RunUntilDone(root->CreateManager<BalanceDataManager>(130, false)->InitializeAsync());
        auto* stages = root->CreateManager<StageManager>(210, false);
        auto init = stages->InitializeAsync();
        RunUntilDone(init, 2000);
    }
    // The result is returned by value because the task that holds it ends with this function.
    LuckyDungeonSweepResult Sweep(int32_t stageId) {
        auto sweep = lucky->Sweep()->SweepAsync(stageId);
        RunUntilDone(sweep);
        return sweep.Result();
    }
};

// The checks come in a fixed order: tickets, stamina, then stage data. Stage 5009 needs 3 tickets,
// so with 2 tickets and 9 stamina the tickets are reported, although the stamina is short as well.
// With 3 tickets the stamina is reported, and 10 is enough to pass that check.
TEST_F(LuckySweepTest, ARefusedSweepSpendsNothing) {
    wallet->SetCurrency(C::LuckySweepTicket, 2);
    wallet->SetCurrency(C::Stamina, 9);
    EXPECT_EQ(Sweep(5009).failReason, ESweepFailReason::NotEnoughTicket);
    wallet->SetCurrency(C::LuckySweepTicket, 3);
    EXPECT_EQ(Sweep(5009).failReason, ESweepFailReason::NotEnoughStamina);
    wallet->SetCurrency(C::Stamina, 10);
    // The stage service was never started in this test, so a sweep that could be paid still fails,
    // and the wallet must come out with all 3 tickets and 10 stamina.
    const LuckyDungeonSweepResult noStages = Sweep(5009);
    EXPECT_FALSE(noStages.success);
    EXPECT_EQ(noStages.failReason, ESweepFailReason::NoStageData);
    EXPECT_EQ(wallet->GetCurrency(C::LuckySweepTicket), 3);
    EXPECT_EQ(wallet->GetCurrency(C::Stamina), 10);
    EXPECT_EQ(lucky->TotalSweepCount(), 0);
}

TEST_F(LuckySweepTest, ASweepPaysTheClearAndOpensTheStagesBox) {
    StartStageService();
    wallet->SetCurrency(C::LuckySweepTicket, 5);
    wallet->SetCurrency(C::Stamina, 30);
    const int32_t gold = wallet->GetCurrency(C::Gold);
    const LuckyDungeonSweepResult result = Sweep(5006);
    ASSERT_TRUE(result.success);
    // Stage 5006 costs 2 tickets, the same as its entrance count, and 10 stamina: 5 - 2 = 3 and 30
    // - 10 = 20. That leaves enough for the second sweep further down, which needs 1 ticket and 10
    // stamina.
    EXPECT_EQ(wallet->GetCurrency(C::LuckySweepTicket), 3);
    EXPECT_EQ(wallet->GetCurrency(C::Stamina), 20);
    const StageDataSO* row = Managers::Find<StageManager>()->LoadStageData(5006);
    ASSERT_NE(row, nullptr);
    // The lucky stages' extra rewards are gems: the gold is the row's, and the experience at least
    // the row's before the gear's bonus.
    ASSERT_NE(result.acquiredItems.Find(C::Gold), nullptr);
    EXPECT_EQ(*result.acquiredItems.Find(C::Gold), row->minGoldGain);
    ASSERT_NE(result.acquiredItems.Find(C::EXP), nullptr);
    EXPECT_GE(*result.acquiredItems.Find(C::EXP), row->minExpGain);
    // The wallet is only held to a lower bound because the box opened by the same sweep may pay
    // gold too, while the acquired items above list the clear's own gold.
    EXPECT_GE(wallet->GetCurrency(C::Gold), gold + row->minGoldGain);
    ECurrencyType box = C::None;
    // The expected box is looked up in the loaded table and not named here, so a change of that
    // table doesn't break the test.
    ASSERT_TRUE(lucky->Data()->TryGetSpecialBoxForStage(5006, box));
    EXPECT_EQ(result.specialBoxType, box);
    EXPECT_EQ(result.specialBoxPayload.boxType, box);
    EXPECT_TRUE(result.specialBoxPayload.HasAny());
    EXPECT_EQ(lucky->TotalSweepCount(), 1);
    // A stage without a box leaves the payload empty.
    const LuckyDungeonSweepResult plain = Sweep(5005);
    ASSERT_TRUE(plain.success);
    EXPECT_EQ(plain.specialBoxType, C::None);
    EXPECT_FALSE(plain.specialBoxPayload.HasAny());
    EXPECT_EQ(lucky->TotalSweepCount(), 2);
}

}  // namespace
}  // namespace cb::testing
