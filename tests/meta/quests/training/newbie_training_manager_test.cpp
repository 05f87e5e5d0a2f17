// The beginner training over small tables, the real daily quests, wallet and save service: the
// event clock, progress read from the lifetime values, quest claims and the milestone track.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/quests/training/newbie_training_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using T = ENewbieTrainingCondition;
using D = EDailyQuestCondition;

// The index doubles as the id that progress lookups and claims take. The mission name is the same
// for all rows, since no test reads it.
NewbieTrainingDataSO Quest(int32_t index, int32_t day, T condition, int32_t required, int32_t exp = 10) {
    NewbieTrainingDataSO row;
    row.index = index;
    row.dayIndex = day;
    row.missionName = "newbie_mission_login";
    row.condition = condition;
    row.requiredValue = required;
    row.passExp = exp;
    return row;
}

// The amount goes in unchecked, so a row can hold a negative reward for the test of a refused
// grant.
NewbieTrainingRewardDataSO Milestone(int32_t index, ENewbieRewardType type, int32_t points, int32_t gold) {
    NewbieTrainingRewardDataSO row;
    row.index = index;
    row.newbieRewardType = type;
    row.requiredPoints = points;
    row.rewardType = ECurrencyType::Gold;
    row.rewardAmount = gold;
    return row;
}

// A component, because the subscription used below binds an object and a member function instead
// of a free function.
struct Counter : engine::Component {
    int progress = 0;
    void OnProgress() { ++progress; }
};

class NewbieTrainingTest : public PlayerTest {
protected:
    // The account flag, both managers and the small tables are set before the start-up, so
    // initialisation already works on them. The daily quests come first because the training reads
    // its progress from their counters.
    NewbieTrainingTest() {
        server->newAccount = true;
        daily = engine::Ref<DailyQuestManager>(root->CreateManager<DailyQuestManager>(330, false));
        training = engine::Ref<NewbieTrainingManager>(root->CreateManager<NewbieTrainingManager>(330, false));
        // Each quest gives 10 exp, so one claim reaches milestones 1 and 2, which differ only in
        // track and gold, and two claims reach milestone 3. The milestones are listed out of index
        // order, so a lookup has to go by index and not by position.
        training->SetTables({Quest(1, 1, T::LoginDaily, 2), Quest(2, 1, T::NormalStageClear, 3),
                             Quest(3, 2, T::DiamondSpend, 100)},
                            {Milestone(2, ENewbieRewardType::Premium, 10, 300),
                             Milestone(1, ENewbieRewardType::Normal, 10, 100),
                             Milestone(3, ENewbieRewardType::Normal, 20, -1000000)});
        StartUp();
        RunUntilDone(daily->InitializeAsync());
        RunUntilDone(training->InitializeAsync());
    }

    // The stage record is written before the daily count moves, so anything that reacts to the
    // count already finds the new stage.
    void Clear(int32_t stage) {
        profile->AddStageClearRecord(stage, 100, false);
        daily->UpdateQuestProgress(D::CompleteStages, 1);
    }
    // Gives the live entry, so a later call shows later progress. It dereferences without a check
    // and is meant for the ids 1 to 3 of the table above.
    const NewbieTrainingQuestProgress& Entry(int32_t id) { return *training->GetQuestProgress(id); }

    engine::Ref<DailyQuestManager> daily;
    engine::Ref<NewbieTrainingManager> training;
};

// Only the date of the start is stored, so the first day lasts one minute here: two minutes after
// 23:59 is already day 2. March 9 would be day 9 but is held at 7, the last second of March 14
// still counts, and March 15 at midnight is over, 14 dates after March 1.
TEST_F(NewbieTrainingTest, TheEventRunsFourteenDatesFromTheFirstStartWhateverItsHour) {
    const engine::DateTime start = engine::DateTime::Make(2026, 3, 1, 23, 59);
    training->GetSaveData()->eventStartDate = start.Date().ToBinary();
    struct Case {
        engine::DateTime now;
        int32_t day;
        bool expired;
    };
    for (Case c : {Case{start, 1, false},
                   Case{start.AddDays(0).AddTicks(engine::TimeSpan::kTicksPerMinute * 2), 2, false},
                   Case{engine::DateTime::Make(2026, 3, 9, 12), 7, false},
                   Case{engine::DateTime::Make(2026, 3, 14, 23, 59, 59), 7, false},
                   Case{engine::DateTime::Make(2026, 3, 15), 7, true}}) {
        // The cases run forward in time, and the clock stays at the last one, which the checks
        // after the loop rely on.
        clock->ApplyServerTime(c.now);
        EXPECT_EQ(training->GetCurrentEventDay(), c.day) << c.now.ToIsoString();
        EXPECT_EQ(training->IsExpired(), c.expired) << c.now.ToIsoString();
        // Holds for the expired case too: the time left stops at zero instead of turning negative.
        EXPECT_GE(training->GetRemainingTime().Ticks(), 0);
    }
    EXPECT_EQ(training->GetRemainingTime().Ticks(), 0);
    EXPECT_EQ(training->GetEventEndDate(), engine::DateTime::Make(2026, 3, 15));
}

// The app's start counts no login of its own: the daily quests count one per day.
TEST_F(NewbieTrainingTest, AStartOfTheAppIsNotALogin) {
    // The one login was counted while the fixture started up. Initialising the training again must
    // leave both the daily counter and the quest at 1.
    EXPECT_EQ(daily->GetConditionProgress(D::LoginDaily, true), 1);
    EXPECT_EQ(Entry(1).current, 1);
    RunUntilDone(training->InitializeAsync());
    EXPECT_EQ(daily->GetConditionProgress(D::LoginDaily, true), 1);
    EXPECT_EQ(Entry(1).current, 1);
}

TEST_F(NewbieTrainingTest, QuestsReadTheLifetimeValueAndNeverGoDown) {
    // A single clear of stage 2002 gives progress 2, so the quest follows how far the stages were
    // cleared and not how many clears there were. Stage 2005 would give 5 and is capped at the
    // target of 3.
    Clear(2002);
    EXPECT_EQ(Entry(2).current, 2);
    Clear(2005);  // past the target: completes at the target
    EXPECT_TRUE(Entry(2).isCompleted);
    EXPECT_EQ(Entry(2).current, 3);

    // A counter behind the quest is raised to it, and the day's quests count the difference.
    training->GetQuestProgress(1)->current = 1;
    // Fresh lifetime data puts the login counter behind the quest, which stands at 1. The sync has
    // to lift the counter to 1 rather than pull the quest down to 0.
    daily->LoadCumulativeData(std::make_shared<CumulativeTrackingData>());
    training->SyncAllQuests();
    EXPECT_EQ(daily->GetConditionProgress(D::LoginDaily, true), 1);
    EXPECT_EQ(Entry(1).current, 1);
}

TEST_F(NewbieTrainingTest, AQuestIsClaimedOnceForItsExp) {
    EXPECT_FALSE(training->ClaimQuestReward(1));  // 1 of 2 logins
    // The second login, after the one from the start-up, reaches the target of 2.
    daily->UpdateQuestProgress(D::LoginDaily, 1);
    ASSERT_TRUE(Entry(1).isCompleted);
    EXPECT_TRUE(training->ClaimQuestReward(1));
    EXPECT_FALSE(training->ClaimQuestReward(1));
    // Still 10 and not 20: the refused second claim added nothing.
    EXPECT_EQ(training->TotalPassExp(), 10);
}

TEST_F(NewbieTrainingTest, MilestonesKeepToTheirTrackAndThePremiumWaitsForThePurchase) {
    daily->UpdateQuestProgress(D::LoginDaily, 1);
    ASSERT_TRUE(training->ClaimQuestReward(1));
    std::optional<NewbieTrainingManager::CurrencyMap> obtained;
    std::vector<std::shared_ptr<Chip>> chips;
    const int32_t gold = wallet->GetCurrency(ECurrencyType::Gold);

    // The 10 exp cover both milestones, so points cannot be the reason for these refusals. The
    // first two name the wrong track for their milestone; the third names the right one, but the
    // premium is not yet bought.
    EXPECT_FALSE(training->ClaimMilestoneReward(1, NewbieTrainingManager::kPremiumTrack, obtained, chips));
    EXPECT_FALSE(training->ClaimMilestoneReward(2, NewbieTrainingManager::kFreeTrack, obtained, chips));
    EXPECT_FALSE(training->ClaimMilestoneReward(2, NewbieTrainingManager::kPremiumTrack, obtained, chips));
    EXPECT_TRUE(training->ClaimMilestoneReward(1, NewbieTrainingManager::kFreeTrack, obtained, chips));
    ASSERT_TRUE(obtained.has_value());
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), gold + 100);
    EXPECT_FALSE(training->ClaimMilestoneReward(1, NewbieTrainingManager::kFreeTrack, obtained, chips));

    // Subscribed only now, so events from the claims above do not count. Unlocking twice may
    // announce the change once.
    Counter* counter = engine::Node::Create("counter")->AddComponent<Counter>();
    EventManager::Subscribe(GameEventType::NewbieTrainingProgressUpdated, counter, &Counter::OnProgress);
    training->UnlockPremium();
    training->UnlockPremium();
    EXPECT_EQ(counter->progress, 1);
    EXPECT_TRUE(training->ClaimMilestoneReward(2, NewbieTrainingManager::kPremiumTrack, obtained, chips));
    // 100 from the free milestone and 300 from the premium one.
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), gold + 400);
    EXPECT_EQ(training->GetBattlePassProgressData().currentLevel, 2);
}

// A refused grant leaves the milestone to be claimed again.
TEST_F(NewbieTrainingTest, ARefusedGrantRecordsNothing) {
    // With the start-up's login this makes 2 of 2, and stage 2003 gives 3 of 3. The two claims
    // reach exactly the 20 points milestone 3 asks for, so only its grant of -1000000 gold can
    // fail.
    daily->UpdateQuestProgress(D::LoginDaily, 1);
    Clear(2003);
    ASSERT_TRUE(training->ClaimQuestReward(1));
    ASSERT_TRUE(training->ClaimQuestReward(2));
    std::optional<NewbieTrainingManager::CurrencyMap> obtained;
    std::vector<std::shared_ptr<Chip>> chips;
    EXPECT_FALSE(training->ClaimMilestoneReward(3, NewbieTrainingManager::kFreeTrack, obtained, chips));
    EXPECT_FALSE(training->IsMilestoneClaimed(3, NewbieTrainingManager::kFreeTrack));
    // The claimed list is checked as well as the query, so the refusal leaves no trace in the data
    // that gets saved.
    EXPECT_TRUE(training->GetSaveData()->claimedMilestoneIndices.empty());
}

TEST_F(NewbieTrainingTest, WithoutThePremiumTheEventIsNeverFullyClaimed) {
    daily->UpdateQuestProgress(D::LoginDaily, 1);
    Clear(2003);
    // Spending gems is the daily condition behind the training's diamond quest, and 100 meets its
    // target in one step.
    daily->UpdateQuestProgress(D::SpendGem, 100);
    // Three claims give 30 exp, more than the 20 the dearest milestone asks for, so missing points
    // are not what holds the event open.
    for (int32_t id : {1, 2, 3}) ASSERT_TRUE(training->ClaimQuestReward(id));
    std::optional<NewbieTrainingManager::CurrencyMap> obtained;
    std::vector<std::shared_ptr<Chip>> chips;
    ASSERT_TRUE(training->ClaimMilestoneReward(1, NewbieTrainingManager::kFreeTrack, obtained, chips));
    EXPECT_FALSE(training->IsAllRewardsClaimed());
}

}  // namespace
}  // namespace cb::testing
