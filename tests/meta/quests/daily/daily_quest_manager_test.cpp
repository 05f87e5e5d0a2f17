// The daily quests over a small table, the real wallet and save service: reports and their events,
// lifetime counters, the stage feed, claims, and the day's reset on the server clock.
#include <gtest/gtest.h>

#include <climits>

#include "battle/cards/card_links.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/events/event_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = EDailyQuestCondition;

DailyQuestData Row(int32_t id, C condition, int32_t target, int32_t reward = 50) {
    DailyQuestData row;
    row.questID = id;
    row.questDescription = "daily_quest_test_" + std::to_string(id);
    row.questCondition = condition;
    row.targetValue = target;
    row.rewardType = ECurrencyType::Gold;
    row.rewardAmount = reward;
    row.isActive = true;
    return row;
}

// All four handlers write to one log, so a test can check the order across different events as
// well as their contents. The leading number tells the events apart: 58 for a condition report, 57
// for quest progress, 59 for a completion and 60 for a claim.
struct Recorder : engine::Component {
    std::vector<std::string> log;
    void OnCondition(const DailyQuestConditionEventData& e) {
        log.push_back("58 " + engine::EnumName(e.Condition) + " " + std::to_string(e.Amount));
    }
    void OnProgress(const DailyQuestProgressEventData& e) {
        log.push_back("57 " + std::to_string(e.QuestID) + " " + std::to_string(e.CurrentProgress));
    }
    void OnCompleted(const DailyQuestCompletedEventData& e) {
        log.push_back("59 " + std::to_string(e.QuestID));
    }
    void OnClaimed(const DailyQuestRewardClaimedEventData& e) {
        log.push_back("60 " + std::to_string(e.QuestID));
    }
};

class DailyQuestTest : public PlayerTest {
protected:
    // The order matters: the manager and its table exist before start-up, and the recorder
    // subscribes only after initialisation. The login counted on the way is therefore never in the
    // log, while quest 2 is already complete when each test body begins.
    DailyQuestTest() {
        server->newAccount = true;
        // As in the game, the manager exists when the profile hands it the loaded state.
        daily = engine::Ref<DailyQuestManager>(root->CreateManager<DailyQuestManager>(330, false));
        daily->SetQuestTable({Row(1, C::KillEnemies, 5), Row(2, C::LoginDaily, 1),
                              Row(3, C::CompleteStages, 1), Row(4, C::SpendGem, 2)});
        StartUp();
        auto init = daily->InitializeAsync();
        RunUntilDone(init);
        recorder = engine::Node::Create("recorder")->AddComponent<Recorder>();
        EventManager::Subscribe<DailyQuestConditionEventData>(GameEventType::DailyQuestConditionUpdated,
                                                              recorder, &Recorder::OnCondition);
        EventManager::Subscribe<DailyQuestProgressEventData>(GameEventType::DailyQuestProgressUpdated,
                                                             recorder, &Recorder::OnProgress);
        EventManager::Subscribe<DailyQuestCompletedEventData>(GameEventType::DailyQuestCompleted, recorder,
                                                              &Recorder::OnCompleted);
        EventManager::Subscribe<DailyQuestRewardClaimedEventData>(GameEventType::DailyQuestRewardClaimed,
                                                                  recorder, &Recorder::OnClaimed);
    }

    // The event carries a pointer to a local stage, so it is valid only until Dispatch returns.
    void StartStage(int32_t id, GameEventType key = GameEventType::StageStarted) {
        StageDataSO stage;
        stage.stageID = id;
        StageEventData data;
        data.StageData = &stage;
        EventManager::Dispatch(key, data);
    }

    engine::Ref<DailyQuestManager> daily;
    Recorder* recorder = nullptr;
};

TEST_F(DailyQuestTest, StartUpCreatesEntriesAndCountsTheLoginOnce) {
    ASSERT_EQ(daily->GetAllQuestProgress().size(), 4u);
    EXPECT_TRUE(daily->HasDailyLogin());
    EXPECT_TRUE(daily->GetQuestProgress(2)->CanClaimReward());
    // With true the lifetime counter is read, with false the progress of the current day's quest.
    EXPECT_EQ(daily->GetConditionProgress(C::LoginDaily, true), 1);
}

TEST_F(DailyQuestTest, AReportCompletesOnceAndLaterReportsOnlyFeedTheCondition) {
    // Four of the five kills leave the quest one report short, so the next report is the one that
    // crosses the target.
    daily->UpdateQuestProgress(C::KillEnemies, 4);
    recorder->log.clear();
    daily->UpdateQuestProgress(C::KillEnemies, 3);
    // The condition comes first, then the progress, then the completion. Progress is not cut to
    // the target: 4 + 3 gives 7 for a target of 5.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"58 KillEnemies 3", "57 1 7", "59 1"}));
    EXPECT_EQ(daily->GetQuestProgress(1)->currentProgress, 7);

    recorder->log.clear();
    daily->UpdateQuestProgress(C::KillEnemies, 2);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"58 KillEnemies 2"}));
    // The lifetime counter takes every report, 4 + 3 + 2 = 9, while the finished quest stays at 7.
    EXPECT_EQ(daily->GetConditionProgress(C::KillEnemies, true), 9);
    EXPECT_EQ(daily->GetConditionProgress(C::KillEnemies, false), 7);
}

TEST_F(DailyQuestTest, LifetimeCountersSaturateAndSkipConditionsOwnedElsewhere) {
    // No row asks for earned gold, so this exercises the lifetime counter alone. The two reports
    // together would pass INT_MAX by 95, and the counter must stop at the limit.
    daily->UpdateQuestProgress(C::EarnGold, INT_MAX - 5);
    daily->UpdateQuestProgress(C::EarnGold, 100);
    EXPECT_EQ(daily->GetConditionProgress(C::EarnGold, true), INT_MAX);

    // A quest whose target is the largest count: its progress stops there instead of wrapping.
    daily->SetQuestTable({Row(1, C::KillEnemies, 5), Row(2, C::LoginDaily, 1), Row(3, C::CompleteStages, 1),
                          Row(4, C::SpendGem, 2), Row(5, C::EarnExp, INT_MAX)});
    RunUntilDone(daily->ResetToDefaultValues());
    daily->UpdateQuestProgress(C::EarnExp, 5);
    // A progress of 5 is already there, so a plain int addition would overflow here.
    daily->UpdateQuestProgress(C::EarnExp, INT_MAX);
    EXPECT_EQ(daily->GetQuestProgress(5)->currentProgress, INT_MAX);
    EXPECT_TRUE(daily->GetQuestProgress(5)->isCompleted);

    // Each of these conditions is reported with 3, yet none may appear among the stored counts.
    // The level's lifetime value is read from the profile instead, so the reported 3 doesn't show
    // in it either.
    for (C external : {C::PlayerLevelUp, C::HeroUpgrade, C::UnitUpgrade, C::CompleteStages,
                       C::ChallengeEliteStage, C::ChallengeLuckyStage, C::BunkerUpgrade})
        daily->UpdateQuestProgress(external, 3);
    for (const CumulativeCountEntry& entry : daily->GetCumulativeTrackingData().counts)
        EXPECT_FALSE(DailyQuestManager::IsExternalCumulativeCondition(static_cast<C>(entry.conditionType)))
            << entry.conditionType;
    EXPECT_EQ(daily->GetConditionProgress(C::PlayerLevelUp, true), profile->CurrentLevel);
}

TEST_F(DailyQuestTest, KillsOnlyMarkTheSaveWhileOtherReportsQueueIt) {
    Frames(1);
    // Anything start-up left queued is written out first. Otherwise the daily quest record could
    // already be queued, and the checks below would say nothing about the reports.
    saves->SaveImmediateAsync().Forget();
    Frames(2);
    ASSERT_FALSE(saves->IsQueued(ESaveDataType::DailyQuest));
    daily->UpdateQuestProgress(C::KillEnemies, 1);
    EXPECT_FALSE(saves->IsQueued(ESaveDataType::DailyQuest));
    daily->UpdateQuestProgress(C::EarnGem, 1);
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::DailyQuest));
}

TEST_F(DailyQuestTest, StagesCountByTheirIdRange) {
    struct Case {
        int32_t stage;
        C condition;
    };
    // The table has no quest for these four conditions, so each stage start logs exactly one line,
    // with no progress or completion after it. Stage 6001 below belongs to no counted range and
    // logs nothing.
    for (Case c : {Case{2005, C::ChallengeNormalStage}, Case{3001, C::ChallengeEliteStage},
                   Case{4500, C::ChallengeHorde}, Case{5002, C::ChallengeLuckyStage}}) {
        recorder->log.clear();
        StartStage(c.stage);
        EXPECT_EQ(recorder->log, (std::vector<std::string>{"58 " + engine::EnumName(c.condition) + " 1"}))
            << c.stage;
    }
    recorder->log.clear();
    StartStage(6001);
    EXPECT_TRUE(recorder->log.empty());

    // Quest 3 has a target of 1, so its progress and completion can be logged between the two
    // condition lines. That is why only the first and last entries are compared. The elite
    // condition is reported with 0 on completion, which adds nothing to the one counted at a stage
    // start.
    StartStage(3010, GameEventType::StageCompleted);
    ASSERT_GE(recorder->log.size(), 2u);
    EXPECT_EQ(recorder->log[0], "58 CompleteStages 1");
    EXPECT_EQ(recorder->log.back(), "58 ChallengeEliteStage 0");
}

// The card service reports each counted pick through its links to the quests.
TEST_F(DailyQuestTest, ACardPickFeedsTheSelectCardCondition) {
    recorder->log.clear();
    CardLinks::Current().AdvanceSelectCardQuest();
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"58 SelectCard 1"}));
}

TEST_F(DailyQuestTest, AClaimGrantsOnceAndARefusedQuestChangesNothing) {
    const int32_t gold = wallet->GetCurrency(ECurrencyType::Gold);
    // Quest 1 stands at 0 of 5. Quest 2 was completed by the start-up login, so it is the one that
    // can be claimed.
    EXPECT_FALSE(daily->ClaimQuestReward(1));   // not finished
    EXPECT_FALSE(daily->ClaimQuestReward(99));  // no such quest
    recorder->log.clear();
    EXPECT_TRUE(daily->ClaimQuestReward(2));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), gold + 50);
    EXPECT_TRUE(daily->GetQuestProgress(2)->isRewardClaimed);
    // Only the last line is checked, so whatever the grant itself causes to be logged before the
    // claim event doesn't matter.
    EXPECT_EQ(recorder->log.back(), "60 2");
    EXPECT_FALSE(daily->ClaimQuestReward(2));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), gold + 50);
}

TEST_F(DailyQuestTest, TheNextServerDayStartsAFreshListWithTheRowsTargets) {
    // Quest 1 is finished but unclaimed and quest 2 is claimed, so the day change has to clear
    // both kinds of finished entry.
    daily->UpdateQuestProgress(C::KillEnemies, 5);
    ASSERT_TRUE(daily->ClaimQuestReward(2));
    // The table changes while the game runs: the next day's entry takes the new target.
    daily->SetQuestTable({Row(1, C::KillEnemies, 8), Row(2, C::LoginDaily, 1), Row(3, C::CompleteStages, 1),
                          Row(4, C::SpendGem, 2)});
    // Dropping the time of day before adding a day lands one second after the next midnight,
    // whatever time the test runs at: 14:30 on one day becomes 00:00:01 on the next.
    clock->ApplyServerTime(
        clock->NowUnscaled().Date().AddDays(1).AddTicks(engine::TimeSpan::kTicksPerSecond));
    Frames(3);
    // The entry is looked up only after the reset, so the test doesn't rely on an older pointer
    // surviving it.
    const DailyQuestProgress* kills = daily->GetQuestProgress(1);
    EXPECT_EQ(kills->currentProgress, 0);
    EXPECT_FALSE(kills->isCompleted);
    EXPECT_EQ(kills->targetValue, 8);
    EXPECT_TRUE(daily->GetQuestProgress(2)->CanClaimReward());  // a new login
    // Lifetime counts survive the daily reset: one login from start-up plus one for the new day.
    EXPECT_EQ(daily->GetConditionProgress(C::LoginDaily, true), 2);
    EXPECT_EQ(daily->LastResetDate().Date(), clock->NowUnscaled().Date());
}

TEST_F(DailyQuestTest, CleanupRemovesEveryListener) {
    // Currency changes may have other listeners, so the count is compared with an earlier one. For
    // WaveCompleted the test expects none at all after the cleanup.
    const size_t before =
        EventManager::ListenerCount<CurrencyChangedEventData>(GameEventType::CurrencyChanged);
    daily->Cleanup();
    EXPECT_EQ(EventManager::ListenerCount<CurrencyChangedEventData>(GameEventType::CurrencyChanged),
              before - 1);
    EXPECT_EQ(EventManager::ListenerCount(GameEventType::WaveCompleted), 0u);
}

}  // namespace
}  // namespace cb::testing
