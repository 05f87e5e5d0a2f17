// The rows' conversions and the side tables' sums: resistances, Ark repairs, extra rewards per
// level, the dynamic balancing per attempt, and the stage ladders' unlocks.
#include <gtest/gtest.h>

#include "battle/flow/tables/enemy_rows.h"
#include "battle/flow/tables/stage_rows.h"
#include "flow_fixture.h"
#include "support/stored_balance_tables.h"

namespace cb {
namespace {

using testing::FlowTest;

// An unknown race name goes with its rate; the rates of the races after it stay theirs.
TEST(StageRowsTest, AnUnknownRaceIsDroppedTogetherWithItsRate) {
    StageDataJsonData row;
    row.enemyResist = {"human", "Dragon", "ALIEN"};
    row.enemyResistRate = {10, 20, 30};
    StageDataSO stage = StageDataSOParser::FromJson(row);
    EXPECT_EQ(stage.enemyResist, (std::vector<EUnitRaceType>{EUnitRaceType::Human, EUnitRaceType::Alien}));
    EXPECT_EQ(stage.enemyResistRate, (std::vector<float>{10, 30}));

    EnemyDataJson enemy;
    enemy.enemyResist = std::vector<std::string>{"human", "Dragon", "ALIEN"};
    enemy.enemyResistRate = std::vector<float>{10, 20, 30};
    enemy.immunDebuffTypes = std::vector<int32_t>{3, 99, 5};
    EnemyDataSO converted = EnemyDataConverter::ConvertJsonToEnemyDataSO(enemy);
    EXPECT_EQ(*converted.enemyResist,
              (std::vector<EUnitRaceType>{EUnitRaceType::Human, EUnitRaceType::Alien}));
    EXPECT_EQ(*converted.enemyResistRate, (std::vector<float>{10, 30}));
    EXPECT_EQ(*converted.immunDebuffTypes,
              (std::vector<EDebuffType>{EDebuffType::Paralysis, EDebuffType::Freeze}));
    EXPECT_FALSE(EnemyDataConverter::ConvertJsonToEnemyDataSO(EnemyDataJson{}).enemyResist.has_value());
}

TEST(StageRowsTest, ArkRowsArePaddedOrCutToTheirWaves) {
    ArkStageDataJson row;
    row.stageID = 6001;
    row.waveIDs = {1, 2, 3, 4, 5};
    row.enemyCounts = {3, 3, 3};
    row.spawnIntervals = {2, 2, 2, 2, 2, 2, 2};
    ArkStageDataSO ark = ArkStageDataSOParser::FromJson(row);
    EXPECT_EQ(ark.enemyCounts, (std::vector<int32_t>{3, 3, 3, 1, 1}));
    EXPECT_EQ(ark.spawnIntervals.size(), 5u);
    row.waveIDs.clear();
    EXPECT_EQ(ArkStageDataSOParser::FromJson(row).enemyCounts.size(), 3u);  // no waves: nothing to repair
}

TEST(StageRowsTest, DynamicBalancingTakesTheAttemptsValueOrTheHighestSetOne) {
    DynamicBalancingDataData row;
    row.tryValue1 = 0.9f;
    row.tryValue2 = 0.8f;
    struct Case {
        int32_t attempt;
        float expected;
    };
    for (Case c : {Case{1, 0.9f}, Case{2, 0.8f}, Case{3, 0.8f}, Case{13, 0.8f}})
        EXPECT_FLOAT_EQ(StageManager::GetDynamicBalanceHpValue(row, c.attempt), c.expected) << c.attempt;
    EXPECT_FLOAT_EQ(StageManager::GetDynamicBalanceHpValue(DynamicBalancingDataData{}, 4), 1.0f);
}

class SideTablesTest : public FlowTest {
protected:
    std::map<ECurrencyType, int32_t> Sum(int32_t stage, int32_t level, bool cleared,
                                         StageManager::ExtraRewardCalculationMode mode) {
        auto task = Get<StageManager>().GetAllExtraRewardsForLevelInternalAsync(stage, level, cleared, mode);
        Frames(1);
        EXPECT_TRUE(task.IsDone());
        return task.IsDone() ? task.Result() : std::map<ECurrencyType, int32_t>{};
    }
};

TEST_F(SideTablesTest, ExtraRewardsCountTheLevelsReached) {
    using Mode = StageManager::ExtraRewardCalculationMode;
    // Stage 2001 pays 10 gold a level and 2 experience every fifth slot (the packed rows).
    EXPECT_TRUE(Sum(2001, 1, false, Mode::SumValues).empty());
    EXPECT_EQ(Sum(2001, 5, false, Mode::SumValues)[ECurrencyType::Gold], 40);
    EXPECT_EQ(Sum(2001, 20, false, Mode::SumValues)[ECurrencyType::Gold], 190);
    EXPECT_EQ(Sum(2001, 20, true, Mode::SumValues)[ECurrencyType::Gold], 200);
    EXPECT_EQ(Sum(2001, 20, true, Mode::SumValues)[ECurrencyType::EXP], 8);
}

TEST_F(SideTablesTest, TheLadderOpensTheNextStageOnAClear) {
    StageUnlockManager& unlocks = Get<StageUnlockManager>();
    EXPECT_TRUE(unlocks.IsStageUnlocked(2001));
    EXPECT_TRUE(unlocks.IsStageUnlocked(3001));
    EXPECT_FALSE(unlocks.IsStageUnlocked(2002));
    EXPECT_EQ(unlocks.GetUnlockedStages(), std::vector<int32_t>{2001});
    StageEventData cleared;
    cleared.StageData = Get<StageManager>().LoadStageData(2001);
    EventManager::Dispatch(GameEventType::StageCompleted, cleared);
    EXPECT_TRUE(unlocks.IsStageUnlocked(2002));
    EXPECT_EQ(unlocks.GetHighestUnlockedStageID(EStageType::Normal), 2002);
    unlocks.UnlockStage(5005);
    EXPECT_FALSE(unlocks.IsStageUnlocked(5005));
    unlocks.LoadStageUnlockData({2001, 2003, 2999}, {3002});
    auto [normal, elite] = unlocks.GetStageUnlockDataForSave_Separated();
    EXPECT_EQ(normal, (std::vector<int32_t>{2002, 2003}));  // 2001 is never stored; 2999 is no stage
    EXPECT_EQ(elite, std::vector<int32_t>{3002});
}

TEST_F(SideTablesTest, EnemyRowsComeFromThePackedTableWhenTheServerHasNone) {
    auto task = Get<EnemyManager>().LoadEnemyDataAsync(1201);
    Frames(1);
    ASSERT_TRUE(task.IsDone());
    ASSERT_TRUE(task.Result());
    EXPECT_TRUE(task.Result()->canSplit);
    EXPECT_EQ(task.Result()->splitTargetID, 1202);
    EXPECT_TRUE(Get<EnemyManager>().IsBalanceDataLoaded());
}

// A server table that arrived empty, or whose text does not read, must not leave its table unloaded
// for good: the battle's start and first wave would wait on it for ever.
TEST_F(SideTablesTest, ServerTablesThatAreEmptyOrUnreadableGiveWayToThePackedCopies) {
    testing::StoredBalanceTables tables("flow-tables");
    ASSERT_TRUE(tables.IsOpen());
    tables.Store("StageData", R"({"datas":[]})");
    tables.Store("WaveData", "no table at all");
    tables.Store("EnemyData", R"({"datas":[{"enemyID":)");

    StageManager& stages = Get<StageManager>();
    stages.Cleanup();
    auto stagesAgain = stages.InitializeAsync();
    EnemyManager& enemies = Get<EnemyManager>();
    enemies.Cleanup();
    auto enemiesAgain = enemies.InitializeAsync();
    // The packed wave table loads at 20 rows a frame, as many frames as its content needs.
    ASSERT_GE(FramesUntil([&] { return stagesAgain.IsDone() && enemiesAgain.IsDone(); }), 0);
    EXPECT_TRUE(stages.IsStageDataLoaded());
    EXPECT_TRUE(stages.IsWaveDataLoaded());
    ASSERT_NE(stages.LoadStageData(2001), nullptr);
    auto wave = stages.GetWaveDataAsync(stages.LoadStageData(2001)->waveIDs.front());
    EXPECT_TRUE(enemies.IsBalanceDataLoaded());
    auto row = enemies.LoadEnemyDataAsync(1201);
    Frames(1);
    ASSERT_TRUE(wave.IsDone() && row.IsDone());
    EXPECT_NE(wave.Result(), nullptr);
    ASSERT_TRUE(row.Result());
    EXPECT_EQ(row.Result()->splitTargetID, 1202);
}

}  // namespace
}  // namespace cb
