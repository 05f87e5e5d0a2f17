// The stage loop on real frames: waves on time, elites after the groups, the clear, the stop, the
// start guard, and what a battle must not leave to the next one.
#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/enemies/boss/base_boss_controller.h"
#include "battle/flow/stage/stage_manager.h"
#include "engine/device/outside_world.h"
#include "engine/templates/component_registry.h"
#include "flow_fixture.h"

namespace cb {
namespace {

// A boss whose entrance breaks off with an error.
class StumblingBoss : public BaseBossController {
public:
    engine::Task<> PlayEnterAnimationAsync(engine::Vec2) override {
        co_await engine::NextFrame();
        throw std::runtime_error("the entrance broke off");
    }
};
REGISTER_COMPONENT(StumblingBoss, "_immunityVisualObjects", "_shieldVisual", "_absorptionEnhancementEffect",
                   "_projectileDetectionArea");
constexpr int32_t kStumblingBossId = 99013;

using testing::FlowTest;

class StageLoopTest : public FlowTest {
protected:
    // A stage of its own waves, kept in the stage manager's wave cache.
    StageRow MakeStage(int32_t id, const std::vector<WaveDataSO>& waves, std::vector<int32_t> elites = {},
                       std::vector<int32_t> eliteWaves = {}) {
        auto stage = std::make_shared<StageDataSO>();
        stage->stageID = id;
        stage->stageHpCoefficient = stage->stageAtkCoefficient = 1;
        for (const WaveDataSO& wave : waves) {
            Get<StageManager>().AddWaveDataToCache(wave.waveID, wave);
            stage->waveIDs.push_back(wave.waveID);
        }
        stage->eliteEnemyIDs = std::move(elites);
        stage->eliteSpawnWaves = std::move(eliteWaves);
        return stage;
    }
    static WaveDataSO Wave(int32_t id, std::vector<int32_t> enemies, std::vector<int32_t> counts,
                           float interval) {
        WaveDataSO wave;
        wave.waveID = id;
        wave.enemyIDs = std::move(enemies);
        wave.enemyCounts = std::move(counts);
        wave.spawnIntervals = {interval};
        wave.waveHpCoefficients = wave.waveAtkCoefficients = 1;
        return wave;
    }
    int Alive() { return Get<EnemyManager>().AliveEnemyCount(); }
};

TEST_F(StageLoopTest, TablesComeFromThePackedCopiesWhenTheServerHasNone) {
    StageManager& stages = Get<StageManager>();
    ASSERT_TRUE(stages.IsStageDataLoaded());
    ASSERT_TRUE(stages.IsWaveDataLoaded());
    const StageDataSO* first = stages.LoadStageData(2001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->stageName, "stage_name_2001");
    EXPECT_FALSE(first->waveIDs.empty());
    EXPECT_TRUE(stages.HasStageData(3001));
    EXPECT_FALSE(stages.HasStageData(2999));
}

TEST_F(StageLoopTest, WavesSpawnOnTimeAndElitesComeAfterTheGroups) {
    StageRow stage =
        MakeStage(2901, {Wave(-101, {1001}, {3}, 1.0f), Wave(-102, {1002}, {1}, 1.0f)}, {1101}, {1});
    Get<StageManager>().StartStageWithStageDataAsync(stage).Forget();
    Frames(2);
    EXPECT_EQ(log_->Count("started 2901"), 1);
    EXPECT_EQ(log_->waveIndexes, std::vector<int32_t>{0});
    EXPECT_EQ(Alive(), 1);  // the first of the group at once
    Seconds(1.05);
    EXPECT_EQ(Alive(), 2);
    Seconds(1.0);
    // The group's third, then the elite once the group is through.
    EXPECT_EQ(Alive(), 4);
    // The wave is through a poll later, and the next begins after the 0.3 s pause.
    Seconds(0.2);
    EXPECT_EQ(log_->Count("wave completed"), 1);
    EXPECT_EQ(log_->waveIndexes, std::vector<int32_t>{0});
    Seconds(0.3);
    EXPECT_EQ(log_->waveIndexes, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Alive(), 5);
    EXPECT_EQ(log_->Count("completed 2901"), 0);

    KillEverything();
    Frames(2);
    EXPECT_EQ(log_->Count("completed 2901"), 1);
    EXPECT_FALSE(Get<StageManager>().IsStageActive);
    EXPECT_TRUE(Get<StageManager>().KilledEliteIDs().contains(1101));
}

// The last enemy may die while a wave is still being completed: waves do not wait for deaths, so
// the loop's end must run the clear test itself.
TEST_F(StageLoopTest, AStageWhoseLastEnemyDiedBeforeItsLastWaveEndsClearsWhenTheLoopEnds) {
    StageRow stage = MakeStage(2902, {Wave(-201, {1001}, {1}, 1.0f), Wave(-202, {999999}, {1}, 1.0f)});
    Get<StageManager>().StartStageWithStageDataAsync(stage).Forget();
    Frames(2);
    KillEverything();
    Frames(1);
    EXPECT_EQ(log_->Count("completed 2902"), 0);  // the second wave has not been through yet
    Seconds(2);
    EXPECT_EQ(log_->Count("wave completed"), 2);
    EXPECT_EQ(log_->Count("completed 2902"), 1);
}

TEST_F(StageLoopTest, AStoppedWaveStaysStoppedWhenTheNextWaveStartsSpawning) {
    EnemyManager& enemies = Get<EnemyManager>();
    WaveDataSO first = Wave(-301, {1001}, {5}, 1.0f);
    WaveDataSO second = Wave(-302, {1002}, {3}, 1.0f);  // still spawning when the first would go on
    enemies.StartWaveSpawnAsync(&first).Forget();
    Seconds(1.5);
    EXPECT_EQ(enemies.AliveEnemyCount(), 2);
    enemies.StopWaveSpawn();
    EXPECT_FALSE(enemies.IsSpawning());
    enemies.StartWaveSpawnAsync(&second).Forget();
    Seconds(5);
    int crawlers = 0;
    for (const auto& enemy : enemies.AliveEnemies())
        if (enemy && enemy->EnemyID == 1001) ++crawlers;
    EXPECT_EQ(crawlers, 2);
    EXPECT_EQ(enemies.AliveEnemyCount(), 5);
}

TEST_F(StageLoopTest, GameOverStopsTheStageAndItsSpawning) {
    StageRow stage = MakeStage(2903, {Wave(-401, {1001}, {6}, 1.0f)});
    Get<StageManager>().StartStageWithStageDataAsync(stage).Forget();
    Seconds(1.5);
    const int before = Alive();
    GameOverEventData over;
    EventManager::Dispatch(GameEventType::GameOver, over);
    // Within the 2 s after which the scene service, with no result screen, goes to the lobby.
    Seconds(1);
    EXPECT_EQ(log_->Count("stopped"), 1);
    EXPECT_FALSE(Get<StageManager>().IsStageActive);
    EXPECT_EQ(Alive(), before);
    EXPECT_FALSE(Get<EnemyManager>().IsSpawning());
}

TEST_F(StageLoopTest, AnotherStartCancelsTheRunningStageAndStartsClean) {
    StageRow first = MakeStage(2904, {Wave(-501, {1001}, {10}, 1.0f)});
    StageRow second = MakeStage(2905, {Wave(-502, {1002}, {1}, 1.0f)});
    Get<StageManager>().StartStageWithStageDataAsync(first).Forget();
    Frames(3);
    Get<StageManager>().StartStageWithStageDataAsync(second).Forget();
    Seconds(3);
    EXPECT_EQ(Get<StageManager>().CurrentStageData->stageID, 2905);
    int crawlers = 0;
    for (const auto& enemy : Get<EnemyManager>().AliveEnemies())
        if (enemy && enemy->EnemyID == 1001) ++crawlers;
    EXPECT_EQ(crawlers, 1);  // the first stage's group went no further
}

// A game closed mid-wave tears the stage manager down before the cut wave reports its shortfall:
// the report still names the stage and wave that it cut.
TEST_F(StageLoopTest, AWaveCutByTheGameClosingReportsItsOwnStageAndWave) {
    StageRow stage = MakeStage(2909, {Wave(-901, {1001}, {1}, 1.0f), Wave(-902, {1002}, {5}, 1.0f)});
    Get<StageManager>().StartStageWithStageDataAsync(stage).Forget();
    Seconds(1.5);
    ASSERT_EQ(log_->waveIndexes, (std::vector<int32_t>{0, 1}));
    auto analytics = [] {
        return dynamic_cast<engine::DesktopAnalytics&>(engine::OutsideWorld::Analytics()).Record().Lines();
    };
    const size_t before = analytics().size();
    Managers::Instance()->GetNode()->Destroy();
    Frames(3);
    const std::vector<std::string> lines = analytics();
    std::vector<std::string> reports;
    for (size_t i = before; i < lines.size(); ++i)
        if (lines[i].starts_with("spawn_missing")) reports.push_back(lines[i]);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("wave_id=\"-902\" stage_id=\"2909\" wave_index=\"1\" expected_count=\"5\""),
              std::string::npos)
        << reports[0];
}

// The stage manager lives for the run: a centre stage's wide mode must end with its battle.
TEST_F(StageLoopTest, LeavingTheBattleSceneClearsTheCentreModeEvenAfterAClear) {
    StageRow stage = MakeStage(2906, {Wave(-601, {1001}, {1}, 1.0f)});
    auto centre = std::make_shared<StageDataSO>(*stage);
    centre->marineAttackType = EMarineAttackType::Center;
    Get<StageManager>().StartStageWithStageDataAsync(centre).Forget();
    Frames(2);
    EXPECT_TRUE(Get<StageManager>().Is360AttackModeEnabled);
    KillEverything();
    Seconds(1);
    ASSERT_EQ(log_->Count("completed 2906"), 1);
    EXPECT_TRUE(Get<StageManager>().Is360AttackModeEnabled);  // a clear leaves the stage as it was
    EventManager::DispatchText(GameEventType::SceneUnload, "GameScene");
    EXPECT_FALSE(Get<StageManager>().Is360AttackModeEnabled);
}

TEST_F(StageLoopTest, ReachingLevelTwentyClearsOnceTheLastWaveIsThroughAndNothingLives) {
    StageRow stage = MakeStage(2907, {Wave(-701, {1001}, {1}, 1.0f)});
    Get<StageManager>().StartStageWithStageDataAsync(stage).Forget();
    Frames(2);
    LevelUpEventData twenty;
    twenty.NewLevel = 20;
    EventManager::Dispatch(GameEventType::LevelUp, twenty);
    EXPECT_TRUE(Get<StageManager>().HasReachedLevel20());
    EXPECT_EQ(log_->Count("completed 2907"), 0);  // something still lives
    KillEverything();
    Frames(2);
    EXPECT_EQ(log_->Count("completed 2907"), 1);
}

TEST_F(StageLoopTest, TheBossComesAfterTheWavesGroupsAndTheStageWaitsForItsDeath) {
    StageRow base = MakeStage(2908, {Wave(-801, {1001}, {2}, 0.5f)});
    auto stage = std::make_shared<StageDataSO>(*base);
    stage->bossID = 13201;
    stage->bossSpawnWave = 1;
    Get<StageManager>().StartStageWithStageDataAsync(stage).Forget();
    Seconds(3);
    EnemyManager& enemies = Get<EnemyManager>();
    ASSERT_EQ(enemies.AliveBossCount(), 1);
    BaseEnemyController* boss = nullptr;
    for (const auto& enemy : enemies.AliveEnemies())
        if (enemy && enemy->EnemyID == 13201) boss = enemy.Get();
    ASSERT_NE(boss, nullptr);
    for (const auto& enemy : enemies.AliveEnemies())
        if (enemy.Get() != boss) enemies.HandleEnemyDeath(enemy.Get());
    Frames(2);
    EXPECT_EQ(log_->Count("completed 2908"), 0);  // the boss still stands
    enemies.HandleEnemyDeath(boss);
    Frames(2);
    EXPECT_EQ(enemies.AliveBossCount(), 0);
    EXPECT_TRUE(Get<StageManager>().IsBossKilled());
    EXPECT_EQ(log_->Count("completed 2908"), 1);
}

// An Ark stage is built from its Ark row: waves of its own, no attack coefficient, and between
// waves the pause of the row's first spawn interval instead of the usual 0.3 s.
TEST_F(StageLoopTest, AnArkStageRunsItsOwnWavesWithTheRowsPause) {
    Get<StageManager>().AddWaveDataToCache(-901, Wave(-901, {1001}, {1}, 1.0f));
    Get<StageManager>().AddWaveDataToCache(-902, Wave(-902, {1002}, {1}, 1.0f));
    auto ark = std::make_shared<ArkStageDataSO>();
    ark->stageID = 6912;
    ark->stageHpCoefficient = 2;
    ark->waveIDs = {-901, 999999, -902};  // the middle wave has no row and is left out
    ark->enemyCounts = {1, 1, 1};
    ark->spawnIntervals = {1.5f, 1, 1};
    Get<StageManager>().StartArkStageAsync(ark).Forget();
    Frames(2);
    StageManager& stages = Get<StageManager>();
    ASSERT_TRUE(stages.IsStageActive);
    EXPECT_EQ(stages.CurrentStageData->stageName, "Stage 912");
    EXPECT_EQ(stages.CurrentStageData->waveIDs, (std::vector<int32_t>{-69120000, -69120002}));
    EXPECT_FLOAT_EQ(stages.GetStageAttackCoefficient(), 0);
    EXPECT_FLOAT_EQ(stages.GetStageHealthCoefficient(), 2);
    Seconds(3);
    ASSERT_EQ(log_->waveIndexes, (std::vector<int32_t>{0, 1}));
    const auto at = [this](const std::string& what, int nth) {
        for (size_t i = 0; i < log_->seen.size(); ++i)
            if (log_->seen[i] == what && nth-- == 0) return log_->times[i];
        return -1.0f;
    };
    EXPECT_NEAR(at("wave", 1) - at("wave completed", 0), 1.5f, 0.05f);
}

// However its entrance ends, a boss that came must fight and be killable, or its stage never clears.
TEST_F(StageLoopTest, ABossWhoseEntranceFailsStillFightsFromTheSpawnLine) {
    const std::string templateName = "Enemies_" + std::to_string(kStumblingBossId);
    engine::TemplateErrors errors;
    if (!engine::TemplateLibrary::Main().Has(templateName))
        engine::TemplateLibrary::Main().AddMarkup(templateName, R"(<Object component="StumblingBoss"/>)",
                                                  "stumbling_boss", errors);
    ASSERT_TRUE(errors.empty());
    EnemyManager& enemies = Get<EnemyManager>();
    auto row = enemies.LoadEnemyDataAsync(13201);
    Frames(1);
    ASSERT_TRUE(row.IsDone() && row.Result());
    auto spawn = enemies.CreateBossWithSpecialSpawn(kStumblingBossId, row.Result());
    Frames(3);
    ASSERT_TRUE(spawn.IsDone());
    engine::Ref<BaseEnemyController> boss = spawn.Result();
    ASSERT_TRUE(boss);
    EXPECT_EQ(enemies.AliveBossCount(), 1);
    EXPECT_EQ(enemies.AliveEnemyCount(), 1);
    EXPECT_NEAR(boss->GetNode()->Position().y, EnemyManager::DEFAULT_SPAWN_Y, 0.5f);  // it walks on
    EXPECT_TRUE(static_cast<StumblingBoss*>(boss.Get())->IsBossLogicActive);
}

// The snake share left counts the listed snakes' bodies; one more snake than the stage lists
// leaves it at the whole, never above, so the progress line never goes below zero.
TEST_F(StageLoopTest, ASnakeTheStageDoesNotListLeavesTheShareAtTheWhole) {
    StageRow stage = MakeStage(2903, {Wave(-301, {4002}, {1}, 100.0f)});
    Get<StageManager>().StartStageWithStageDataAsync(stage).Forget();
    Seconds(1);
    StageManager& stages = Get<StageManager>();
    ASSERT_GT(stages.TotalSnakeBodyCount, 0);
    ASSERT_EQ(Get<EnemyManager>().SnakeControllers().size(), 1u);
    EXPECT_FLOAT_EQ(stages.GetSnakeBodyPercentage(), 100);
    Get<EnemyManager>().SpawnSnakeAsync(4002, false).Forget();
    Seconds(1);
    ASSERT_EQ(Get<EnemyManager>().SnakeControllers().size(), 2u);
    EXPECT_FLOAT_EQ(stages.GetSnakeBodyPercentage(), 100);
}

}  // namespace
}  // namespace cb
