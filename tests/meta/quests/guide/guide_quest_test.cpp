/*
 * Runs a guide quest manager beside a unit upgrade manager on the player fixture, feeds it game
 * events, and checks the active quest, its progress, the payout and the saved lists. Two listeners
 * write progress and chain-over events into one global list as short strings, and the fixture
 * hands that list over and empties it, so a check sees only what came since the last one. Apart
 * from the test of the packed table, each test first swaps in a short chain of its own and starts
 * from its first quest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/flow/tables/stage_rows.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/app/reset_registry.h"
#include "meta/quests/guide_quest_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using Q = EGuideQuestCondition;
using C = ECurrencyType;

// Global because the listeners are free functions with no object to write to. It outlives a single
// test, so the fixture empties it before subscribing.
std::vector<std::string> g_events;
// One string per event, such as "1:5 done" for quest 1 at progress 5 and completed, or "1:0" when
// nothing counted.
void NoteProgress(const GuideQuestProgressEventData& data) {
    g_events.push_back(std::to_string(data.QuestID) + ":" + std::to_string(data.CurrentProgress) +
                       (data.IsCompleted ? " done" : ""));
}
void NoteChainOver(const GuideQuestProgressEventData& data) { g_events.push_back("over " + data.QuestName); }

// The reward is always gold; 100 stands in wherever a test does not look at the amount.
GuideQuestDataSO Quest(int32_t id, Q condition, int32_t target, int32_t gold = 100) {
    return {id, id * 10, "guide_quest_" + std::to_string(id), condition, target, C::Gold, gold};
}

class GuideQuestTest : public PlayerTest {
protected:
    // The units are initialised before the guide, so their levels are in place when the guide
    // starts. Subscribing comes last, which keeps the events of the start-up out of the list.
    GuideQuestTest() {
        StartNewAccount();
        units = engine::Ref<UnitUpgradeManager>(root->CreateManager<UnitUpgradeManager>(331, false));
        RunUntilDone(units->InitializeAsync());
        guide = engine::Ref<GuideQuestManager>(root->CreateManager<GuideQuestManager>(330, false));
        RunUntilDone(guide->InitializeAsync());
        Frames(1);
        g_events.clear();
        EventManager::Subscribe<GuideQuestProgressEventData>(GameEventType::GuideQuestProgressUpdated,
                                                             &NoteProgress);
        EventManager::Subscribe<GuideQuestProgressEventData>(GameEventType::GuideQuestCompleted,
                                                             &NoteChainOver);
    }
    // Both listeners come off with the same event type and function they were added with, before
    // the registry resets shared state. The managers are released only after this body.
    ~GuideQuestTest() override {
        EventManager::Unsubscribe<GuideQuestProgressEventData>(GameEventType::GuideQuestProgressUpdated,
                                                               &NoteProgress);
        EventManager::Unsubscribe<GuideQuestProgressEventData>(GameEventType::GuideQuestCompleted,
                                                               &NoteChainOver);
        engine::ResetRegistry::ResetAll();
    }
    // The reset must follow the new rows, so that the chain starts at the first of them. Whatever
    // events it raises are dropped, and a test begins with an empty list.
    void Chain(std::vector<GuideQuestDataSO> rows) {
        guide->SetGuideQuests(std::move(rows));
        guide->ResetToDefaultValues();
        g_events.clear();
    }
    // The event carries only a pointer, so the stage is a fixture member that outlives the
    // dispatch. Each call overwrites its id.
    void ClearStage(int32_t stageId) {
        stage.stageID = stageId;
        StageEventData data;
        data.StageData = &stage;
        EventManager::Dispatch(GameEventType::StageCompleted, data);
    }
    // Also called for its side effect alone, to drop events a test does not care about.
    std::vector<std::string> Events() {
        auto events = g_events;
        g_events.clear();
        return events;
    }
    // Reads the list back through the save service rather than from the manager, so it shows what
    // was really recorded. No record reads as an empty list.
    std::vector<int32_t> SavedCompleted() {
        auto record = saves->LoadDataAsync<GuideQuestSaveDataType>(ESaveDataType::GuideQuest).Result();
        return record ? record->guideQuestCompletedQuestIDs : std::vector<int32_t>{};
    }

    StageDataSO stage;
    engine::Ref<UnitUpgradeManager> units;
    engine::Ref<GuideQuestManager> guide;
};

// The constructor has already initialised the guide once, so the load and the second
// initialisation here must not append the rows again. The strict comparison also rules out two
// quests with the same order.
TEST_F(GuideQuestTest, TheChainLoadsOnceWhicheverComesFirst) {
    const size_t packed = guide->AllGuideQuests().size();
    ASSERT_GT(packed, 10u);
    guide->LoadFromSaveData({}, {}, 0, 0, 0);
    RunUntilDone(guide->InitializeAsync());
    EXPECT_EQ(guide->AllGuideQuests().size(), packed);
    ASSERT_TRUE(guide->CurrentActiveQuest());
    EXPECT_EQ(guide->CurrentActiveQuest(), guide->AllGuideQuests().front());
    for (size_t i = 1; i < packed; ++i)
        EXPECT_LT(guide->AllGuideQuests()[i - 1]->order, guide->AllGuideQuests()[i]->order);
}

TEST_F(GuideQuestTest, AStageQuestCompletesOnItsStageOnlyAndIsRecordedOnce) {
    Chain({Quest(1, Q::StageClear, 5), Quest(2, Q::LevelUp, 10)});
    // Stage 2006 is not the wanted 5, yet an event still goes out with progress 0. Stage 2005 then
    // sets the progress to the full target at once, not to a count of clears.
    ClearStage(2006);
    EXPECT_EQ(Events(), std::vector<std::string>{"1:0"});
    EXPECT_FALSE(guide->IsCurrentQuestCompleted());
    ClearStage(2005);
    EXPECT_EQ(Events(), std::vector<std::string>{"1:5 done"});
    EXPECT_TRUE(guide->CanClaimCurrentQuestReward());
    // Repeating the clear must not list quest 1 twice. The saved tuple holds completed ids,
    // claimed ids, progress, chips and enhancements, so the empty second list means the reward is
    // still unclaimed.
    ClearStage(2005);
    ClearStage(3005);  // an elite clear is another ladder
    EXPECT_EQ(guide->GetSaveData(), (GuideQuestManager::SaveData{{1}, {}, 5, 0, 0}));
    EXPECT_EQ(SavedCompleted(), std::vector<int32_t>{1});
}

TEST_F(GuideQuestTest, AClaimPaysMovesOnAndCountsWhatWasDoneBefore) {
    Chain({Quest(1, Q::LevelUp, 3, 250), Quest(2, Q::LevelUp, 10), Quest(3, Q::EquipmentEnhance, 2)});
    const int32_t gold = wallet->GetCurrency(C::Gold);
    guide->ClaimQuestReward();  // not done yet: the popup's to explain, nothing is paid
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold);
    // Each of the levels 2 to 7 costs 1 exp, so 6 exp lift a new account from level 1 to 7. The
    // quest asks for 3 and its progress stops there.
    profile->SetLevelTable(
        {{2, 1, 0, 0}, {3, 1, 0, 0}, {4, 1, 0, 0}, {5, 1, 0, 0}, {6, 1, 0, 0}, {7, 1, 0, 0}});
    profile->AddExp(6);
    EXPECT_EQ(profile->CurrentLevel, 7);
    EXPECT_EQ(guide->CurrentProgress(), 3);
    // Enhancements made while another quest is active still count for a later one.
    for (int i = 0; i < 3; ++i) EventManager::Dispatch(GameEventType::EquipmentEnhancementCompleted);

    guide->ClaimQuestReward();
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold + 250);
    ASSERT_TRUE(guide->CurrentActiveQuest());
    EXPECT_EQ(guide->CurrentActiveQuest()->questID, 2);
    EXPECT_EQ(guide->CurrentProgress(), 7);  // the level already reached
    // Level 7 of 10 is not enough, so this claim must leave quest 2 active.
    guide->ClaimQuestReward();
    EXPECT_EQ(guide->CurrentActiveQuest()->questID, 2);

    // Sets the quest's progress past its target of 10 without touching the profile's level, which
    // makes quest 2 claimable.
    guide->SetQuestProgress(Q::LevelUp, 12);
    guide->ClaimQuestReward();
    EXPECT_EQ(guide->CurrentActiveQuest()->questID, 3);
    EXPECT_EQ(guide->CurrentProgress(), 2);  // the lifetime count, capped at the target
    EXPECT_TRUE(guide->CanClaimCurrentQuestReward());
    // Drains the earlier events, so the check below sees only what the last claim raises.
    Events();
    guide->ClaimQuestReward();
    EXPECT_FALSE(guide->IsGuideQuestActive());
    EXPECT_TRUE(guide->IsAllQuestsCompleted());
    EXPECT_EQ(Events(), std::vector<std::string>{"over All Clear"});

    // A later load of the same lists stays over without announcing it again.
    auto [completed, claimed, progress, chips, enhancements] = guide->GetSaveData();
    // The save keeps all three enhancements although the quest showed 2: the cap belongs to the
    // quest, not to the lifetime count.
    EXPECT_EQ(enhancements, 3);
    guide->LoadFromSaveData(completed, claimed, progress, chips, enhancements);
    EXPECT_FALSE(guide->IsGuideQuestActive());
    EXPECT_TRUE(Events().empty());
}

TEST_F(GuideQuestTest, AUnitUpgradeQuestRecountsEveryUnitItsUpgradesAdvanced) {
    Chain({Quest(1, Q::UnitUpgrade, 20)});
    UnitUpgradeManager::SavedLevels levels = units->GetUnitLevelsForSave();
    const auto& order = UnitUpgradeManager::SaveOrder();
    // The saved levels are positional, each at the index its unit has in the save order, so a unit
    // is found through that order and not by its enum value.
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == EUnitType::Ninja) levels[i] = 3;
        if (order[i] == EUnitType::Thor) levels[i] = 2;
        if (order[i] == EUnitType::Turret) levels[i] = 4;
    }
    units->LoadUnitLevels(levels);
    // Loading again recomputes: 2 for the ninja, 1 for Thor, 3 for the turret.
    auto [completed, claimed, progress, chips, enhancements] = guide->GetSaveData();
    guide->LoadFromSaveData(completed, claimed, progress, chips, enhancements);
    EXPECT_EQ(guide->CurrentProgress(), 6);
    // No unit's level changes here, so the step from 6 to 7 comes from the event itself.
    UnitUpgradeCompletedEventData upgrade;
    upgrade.UnitType = EUnitType::AirMan;
    EventManager::Dispatch(GameEventType::UnitUpgradeCompleted, upgrade);
    EXPECT_EQ(guide->CurrentProgress(), 7);
}

// A load recomputes the progress of a unit upgrade quest, but for this condition the saved 2 has
// to be taken as it is. Neither a stage clear nor an update for another condition may move it.
TEST_F(GuideQuestTest, AQuestOfAnUncountedConditionKeepsItsProgress) {
    Chain({Quest(1, Q::EnemyKill, 5)});
    guide->LoadFromSaveData({}, {}, 2, 0, 0);
    EXPECT_EQ(guide->CurrentProgress(), 2);
    ClearStage(2001);
    guide->UpdateQuestProgress(Q::StageClear, 1);
    EXPECT_EQ(guide->CurrentProgress(), 2);
}

}  // namespace
}  // namespace cb::testing
