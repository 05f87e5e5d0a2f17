// Stage treasure boxes over a small reward table, the real wallet, profile and save service: the
// states that battle results open, the stage searches, taps, claims and their events.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "meta/treasure/treasure_box_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using B = ETreasureBoxType;
using S = ETreasureBoxState;

// One reward row, the same for whichever stage is asked. The first-clear box names gold twice and
// ends with a gem pair of count 0, so it pays 300 gold: the later count replaces the 100 and the
// empty pair is dropped. The other two boxes pay 20 and 50 gems, different amounts so that a test
// can tell from the gems which box was claimed.
StageRewardDataSO Row(int32_t stage) {
    StageRewardDataSO row;
    row.stageID = stage;
    row.firstClearTreasureType1 = C::Gold;
    row.firstClearTreasureCount1 = 100;
    row.firstClearTreasureType2 = C::Gold;
    row.firstClearTreasureCount2 = 300;
    row.firstClearTreasureType3 = C::Gem;
    row.firstClearTreasureCount3 = 0;
    row.healthOverClearTreasureType1 = C::Gem;
    row.healthOverClearTreasureCount1 = 20;
    row.perfectClearTreasureType1 = C::Gem;
    row.perfectClearTreasureCount1 = 50;
    return row;
}

// Listens on the event bus as a component. State changes and claims go into one shared log so that
// their order against each other can be checked, while for taps just the latest event is kept.
struct BoxRecorder : engine::Component {
    std::vector<std::string> log;
    std::optional<TreasureBoxClickEventData> lastClick;
    void OnChanged(const TreasureBoxStateChangedEventData& e) {
        log.push_back("changed " + engine::EnumName(e.BoxType));
    }
    void OnClaimed(const TreasureBoxRewardClaimedEventData& e) {
        // The count is checked before the lookup, so a box without gems is logged as gem 0 instead
        // of asking for a key that is not there.
        log.push_back("claimed " + engine::EnumName(e.BoxType) + " gem " +
                      std::to_string(e.ClaimedRewards.count(C::Gem) ? e.ClaimedRewards.at(C::Gem) : 0));
    }
    void OnClicked(const TreasureBoxClickEventData& e) { lastClick = e; }
};

// The constructor sets up the whole scene, so a test body starts with the manager initialised,
// five stages in the table and no box open. The stages sit on both sides of the border between
// normal and elite, 3000 and 3001.
class TreasureTest : public PlayerTest {
protected:
    TreasureTest() {
        // Has to be set before StartUp, which loads the account. A fresh account has no clears or
        // claims that could open boxes before a test does.
        server->newAccount = true;
        boxes = engine::Ref<TreasureBoxManager>(root->CreateManager<TreasureBoxManager>(334, false));
        StartUp();
        auto init = boxes->InitializeAsync();
        RunUntilDone(init);
        // The rows go in once initialisation has finished, so the tests work on these five stages.
        // 2002 is left out and serves as a stage without rewards.
        boxes->UseRows({Row(2001), Row(2003), Row(2010), Row(3000), Row(3001)});
        // Subscribed last, so the log begins with what the test itself causes. The node holds the
        // component and the fixture keeps a plain pointer to it.
        recorder = engine::Node::Create("recorder")->AddComponent<BoxRecorder>();
        EventManager::Subscribe<TreasureBoxStateChangedEventData>(GameEventType::TreasureBoxStateChanged,
                                                                  recorder, &BoxRecorder::OnChanged);
        EventManager::Subscribe<TreasureBoxRewardClaimedEventData>(GameEventType::TreasureBoxRewardClaimed,
                                                                   recorder, &BoxRecorder::OnClaimed);
        EventManager::Subscribe<TreasureBoxClickEventData>(GameEventType::TreasureBoxClicked, recorder,
                                                           &BoxRecorder::OnClicked);
    }

    // Asks the manager afresh for the three boxes, in the order first clear, health over, perfect,
    // which is the order the expected lists in the tests use.
    std::vector<S> States(int32_t stage) const {
        return {boxes->GetTreasureBoxState(stage, B::FirstClear),
                boxes->GetTreasureBoxState(stage, B::HealthOver),
                boxes->GetTreasureBoxState(stage, B::Perfect)};
    }

    engine::Ref<TreasureBoxManager> boxes;
    BoxRecorder* recorder = nullptr;
};

TEST_F(TreasureTest, TheBestResultOpensTheBoxes) {
    struct Step {
        float left;
        bool cleared;
        std::vector<S> states;
        float progress;
    };
    // The steps run in sequence on one stage and build on each other, so their order matters. The
    // first box opens at 75 or less health left, the second at 50 or less, the third with a clear.
    // Progress rises from 0 at 75 to 0.5 at 50, so 62.5 gives 0.25, and 25 gives 0.75 on the way
    // to 1.
    const Step steps[] = {
        {80, false, {S::Locked, S::Locked, S::Locked}, 0},
        {75.01f, false, {S::Locked, S::Locked, S::Locked}, 0},
        {75, false, {S::Available, S::Locked, S::Locked}, 0},
        {62.5f, false, {S::Available, S::Locked, S::Locked}, 0.25f},
        {50, false, {S::Available, S::Available, S::Locked}, 0.5f},
        {80, false, {S::Available, S::Available, S::Locked}, 0.5f},  // a worse result changes nothing
        {25, false, {S::Available, S::Available, S::Locked}, 0.75f},
        {40, true, {S::Available, S::Available, S::Available}, 1},
        // A later defeat with nothing left must not lock the earned Perfect box again.
        {0, false, {S::Available, S::Available, S::Available}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.left);
        boxes->UpdateTreasureBoxStatesByGameResult(2003, step.left, step.cleared);
        EXPECT_EQ(States(2003), step.states);
        EXPECT_FLOAT_EQ(boxes->CalculateProgressByHealth(2003), step.progress);
    }
    EXPECT_TRUE(profile->IsStageCleared(2003));
}

// The stage flow records a clear with the bunker's health left before the boxes hear of it; the
// boxes' own record of the clear left it alone, where it replaced it with none left and perfect.
TEST_F(TreasureTest, AClearKeepsTheBunkerHealthTheStageFlowRecorded) {
    // The flow's record comes first, as in a real clear. The call after it passes 0 health left, a
    // figure that must not end up in the record in place of 99.4.
    profile->AddStageClearRecord(2003, 99.4f, false);
    boxes->UpdateTreasureBoxStatesByGameResult(2003, 0, true);
    const StageClearRecord* record = profile->GetStageClearRecord(2003);
    ASSERT_TRUE(record);
    EXPECT_FLOAT_EQ(record->baseHealthPercentage, 99.4f);
    EXPECT_FALSE(record->isPerfectClear);
    // The perfect box is open although the record says the clear was not perfect: for the boxes a
    // clear is enough.
    EXPECT_EQ(States(2003), (std::vector<S>{S::Available, S::Available, S::Available}));

    boxes->UpdateTreasureBoxStatesByGameResult(2010, 0, true);  // a clear that no flow recorded
    EXPECT_TRUE(profile->IsStageCleared(2010));
}

TEST_F(TreasureTest, RewardsKeepTheLastCountOfACurrencyAndSkipEmptyPairs) {
    auto info = boxes->GetStageTreasureBoxInfo(2001);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->TreasureBoxes.size(), 3u);
    const TreasureRewards& first = info->TreasureBoxes[0]->Rewards;
    // One entry remains from three pairs: gold at 300, not the sum of 400, and no gem entry with a
    // count of 0.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.GetOr(C::Gold, 0), 300);
    EXPECT_FALSE(boxes->GetStageTreasureBoxInfo(2002));
    // Looking up a stage's info does not make that stage the current one, so there is still none.
    EXPECT_EQ(boxes->CurrentStageTreasureBoxInfo(), nullptr);
}

TEST_F(TreasureTest, StageSearchesKeepToTheirType) {
    EXPECT_EQ(boxes->GetStageWithAvailableRewards(EStageType::Normal), -1);
    // 70 is below the 75 that opens the first box, so the stage has a reward to collect without
    // having been cleared.
    boxes->UpdateTreasureBoxStatesByGameResult(3001, 70, false);
    EXPECT_EQ(boxes->GetStageWithAvailableRewards(EStageType::Normal), -1);
    EXPECT_EQ(boxes->GetStageWithAvailableRewards(EStageType::Elite), 3001);
    boxes->UpdateTreasureBoxStatesByGameResult(3000, 70, false);  // the normal range ends at 3000
    EXPECT_EQ(boxes->GetStageWithAvailableRewards(EStageType::Normal), 3000);
    // The higher stage gets its result first, so the 2003 found below comes from the stage numbers
    // and not from the order of the results.
    boxes->UpdateTreasureBoxStatesByGameResult(2010, 0, true);
    boxes->UpdateTreasureBoxStatesByGameResult(2003, 0, true);
    EXPECT_EQ(boxes->GetStageWithAvailableRewards(EStageType::Normal), 2003);
    // With true the answer is 2010 even though 3000 has an open box and a higher number. 3000 was
    // never cleared, while 2010 was, so the flag does not simply pick the highest stage with a
    // reward.
    EXPECT_EQ(boxes->GetStageWithAvailableRewards(EStageType::Normal, true), 2010);
    EXPECT_EQ(boxes->GetStageWithAvailableRewards(EStageType::Normal, false), 2003);
    EXPECT_EQ(boxes->GetStageWithAvailableRewards(), 2003);
}

TEST_F(TreasureTest, TapPreviewsAndClaimAllGrantsInBoxOrder) {
    // 40 left opens the first two boxes and keeps the perfect one locked, so the claim below meets
    // both kinds.
    boxes->UpdateTreasureBoxStatesByGameResult(2003, 40, false);
    boxes->UpdateStageTreasureBoxInfo(2003);
    // The balances are taken first and compared as differences, so the test does not depend on
    // what a new account starts with.
    const int32_t gold = wallet->GetCurrency(C::Gold), gem = wallet->GetCurrency(C::Gem);

    boxes->OnTreasureBoxClicked(2003, B::FirstClear, {});
    // The event arrives within the call, so no frame is needed. The assertion guards the reads of
    // the optional that follow.
    ASSERT_TRUE(recorder->lastClick);
    EXPECT_EQ(recorder->lastClick->State, S::Available);
    ASSERT_TRUE(recorder->lastClick->ActualRewards);
    EXPECT_EQ(recorder->lastClick->ActualRewards->GetOr(C::Gold, 0), 300);
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold);  // a tap grants nothing
    boxes->OnTreasureBoxClicked(2003, B::Perfect, {});
    EXPECT_EQ(recorder->lastClick->State, S::Locked);
    // A locked box reports its state but carries no rewards.
    EXPECT_FALSE(recorder->lastClick->ActualRewards);

    TreasureRewards granted;
    TreasureBoxManager::ChipList chips;
    TreasureBoxManager::EquipmentList equipment;
    EXPECT_TRUE(boxes->ClaimAllAvailableTreasureBoxReward(2003, granted, chips, equipment));
    // Each box finishes its pair of events, changed and then claimed, before the next box begins,
    // and the locked box sends none. The first one logs gem 0 because it pays gold.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"changed FirstClear", "claimed FirstClear gem 0",
                                                       "changed HealthOver", "claimed HealthOver gem 20"}));
    EXPECT_EQ(granted.GetOr(C::Gold, 0), 300);
    EXPECT_EQ(granted.GetOr(C::Gem, 0), 20);
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold + 300);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gem + 20);
    EXPECT_EQ(States(2003), (std::vector<S>{S::Claimed, S::Claimed, S::Locked}));
    // The claim has to reach the current stage's info as well as the stored states, or a screen
    // reading that info would still show the box as open.
    EXPECT_EQ(boxes->CurrentStageTreasureBoxInfo()->TreasureBoxes[0]->State, S::Claimed);
    EXPECT_EQ(profile->GetClaimedTreasureBoxesForSave().size(), 2u);

    // Nothing left: true with nothing granted; a claimed box cannot be claimed again.
    recorder->log.clear();
    // The granted rewards still hold 300 gold and 20 gems from the first claim, so finding them
    // empty shows that the call clears its output even when there is nothing to claim.
    EXPECT_TRUE(boxes->ClaimAllAvailableTreasureBoxReward(2003, granted, chips, equipment));
    EXPECT_TRUE(granted.empty());
    EXPECT_FALSE(boxes->ClaimTreasureBoxReward(2003, B::FirstClear, granted));
    EXPECT_TRUE(recorder->log.empty());
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold + 300);
}

TEST_F(TreasureTest, SingleClaimOfAnotherStageMakesItCurrent) {
    // Another stage is made current first, so that the switch to 2010 has to come from the claim.
    // The clear opened three boxes there and one is claimed, which leaves two.
    boxes->UpdateStageTreasureBoxInfo(2001);
    boxes->UpdateTreasureBoxStatesByGameResult(2010, 0, true);
    TreasureRewards granted;
    EXPECT_TRUE(boxes->ClaimTreasureBoxReward(2010, B::Perfect, granted));
    EXPECT_EQ(granted.GetOr(C::Gem, 0), 50);
    ASSERT_TRUE(boxes->CurrentStageTreasureBoxInfo());
    EXPECT_EQ(boxes->CurrentStageTreasureBoxInfo()->StageID, 2010);
    EXPECT_EQ(boxes->CountAvailableRewards(2010), 2);
}

TEST_F(TreasureTest, TableTextsWithoutRowsGiveNone) {
    // Empty text, a table without rows and broken JSON all end in an empty list, so a caller can
    // loop over the result without telling the cases apart.
    EXPECT_TRUE(StageRewardDataSOParser::ParseJsonToSOList("").empty());
    EXPECT_TRUE(StageRewardDataSOParser::ParseJsonToSOList(R"({"datas": []})").empty());
    EXPECT_TRUE(StageRewardDataSOParser::ParseJsonToSOList("{not json").empty());
    // Currency types stand in the table as numbers: 171 has to come back as RandomEquipment0_1.
    // The row names few of its columns and is still accepted.
    const auto rows = StageRewardDataSOParser::ParseJsonToSOList(
        R"({"datas": [{"stageID": 2001, "perfectClearTreasureType2": 171, "perfectClearTreasureCount2": 1}]})");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].perfectClearTreasureType2, C::RandomEquipment0_1);
}

}  // namespace
}  // namespace cb::testing
