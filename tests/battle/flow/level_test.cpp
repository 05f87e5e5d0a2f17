// The in-battle level on the real wave table: kills of wave n raise level n, chests raise it at
// once, elites and bosses ask for picks, and split groups count once.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/enemies/components/i_enemy_component.h"
#include "engine/app/random.h"
#include "engine/app/reset_registry.h"
#include "flow_fixture.h"

namespace cb {
namespace {

// A part whose set-up breaks off a frame after it began, so the enemy that carries it never comes.
class BreaksOnSetUp : public engine::Component, public EnemyComponentFlags {
public:
    engine::Task<> InitializeAsync(engine::Ref<BaseEnemyController>, EnemyRow) override {
        co_await engine::NextFrame();
        throw std::runtime_error("set-up broke off");
    }
    void UpdateComponent() override {}
    void Cleanup() override {}
};

using testing::FlowTest;

class LevelTest : public FlowTest {
protected:
    // A live enemy of a row, spawned from its pool.
    BaseEnemyController* Spawn(int32_t id) {
        auto task = Get<EnemyManager>().SpawnSingleEnemyAtPositionAsync(id, {0, 5}, true);
        Frames(2);
        EXPECT_TRUE(task.IsDone());
        return task.IsDone() ? task.Result().Get() : nullptr;
    }
};

TEST_F(LevelTest, KillsOfTheWaveOfTheSameNumberRaiseTheLevel) {
    StageManager& stages = Get<StageManager>();
    stages.StartStageWithStageDataAsync(Stage(2001)).Forget();
    Frames(3);
    LevelManager& level = Get<LevelManager>();
    const int32_t required = level.RequiredNormalEnemyKills();
    EXPECT_GE(required, 1);
    BaseEnemyController* crawler = Spawn(1001);
    ASSERT_NE(crawler, nullptr);
    for (int32_t kill = 1; kill < required; ++kill) level.ProcessEnemyKill(crawler, false, false);
    EXPECT_EQ(level.CurrentLevel(), 1);
    level.ProcessEnemyKill(crawler, false, false);
    EXPECT_EQ(level.CurrentLevel(), 2);
    EXPECT_EQ(log_->levelUpKinds, std::vector<ESnakeBodyType>{ESnakeBodyType::Normal});
}

// The payload is reused: a kill level-up after a chest must not carry the chest's kind, or the
// cards would repeat that chest's pick.
TEST_F(LevelTest, AKillLevelUpAfterAChestIsAnOrdinaryPick) {
    Get<StageManager>().StartStageWithStageDataAsync(Stage(2001)).Forget();
    Frames(3);
    LevelManager& level = Get<LevelManager>();
    level.ProcessSnakeChestBodyKill(ESnakeBodyType::RouletteChest);
    EXPECT_EQ(level.CurrentLevel(), 2);
    BaseEnemyController* crawler = Spawn(1001);
    ASSERT_NE(crawler, nullptr);
    while (level.CurrentLevel() == 2) level.ProcessEnemyKill(crawler, false, false);
    EXPECT_EQ(log_->levelUpKinds,
              (std::vector<ESnakeBodyType>{ESnakeBodyType::RouletteChest, ESnakeBodyType::Normal}));
}

TEST_F(LevelTest, ChestsPassLevelTwentyButKillsAndExperienceStopThere) {
    LevelManager& level = Get<LevelManager>();
    level.SetLevel(20);
    level.ProcessSnakeChestBodyKill(ESnakeBodyType::LuckyChest);
    EXPECT_EQ(level.CurrentLevel(), 21);
    EXPECT_EQ(level.LuckyChestKillCount(), 1);
    EXPECT_EQ(level.ChestOpenCount(), 1);
    level.GainExperience(5, nullptr);
    EXPECT_EQ(level.CurrentLevel(), 21);
    level.SetLevel(0);
    level.SetLevel(21);
    EXPECT_EQ(level.CurrentLevel(), 21);  // out of range: unchanged
}

TEST_F(LevelTest, TheRequirementLeavesOutElitesBossesAndSplitPieces) {
    StageDataSO stage;
    stage.bossID = 13201;
    stage.eliteEnemyIDs = {1101};
    struct Case {
        std::vector<int32_t> ids;
        std::vector<int32_t> counts;
        int32_t expected;
    };
    for (const Case& c : {Case{{1001, 1101}, {8, 2}, 8}, Case{{1101, 13201}, {2, 1}, 1},
                          Case{{1201, 1202}, {2, 4}, 2}, Case{{1001}, {1}, 1}}) {
        WaveDataSO wave;
        wave.enemyIDs = c.ids;
        wave.enemyCounts = c.counts;
        auto task =
            LevelManager::CalculateNormalEnemyCountAsync(wave, std::make_shared<const StageDataSO>(stage));
        Frames(1);
        ASSERT_TRUE(task.IsDone());
        EXPECT_EQ(task.Result(), c.expected) << c.ids.front();
    }
}

TEST_F(LevelTest, ALevelBeyondTheStagesWavesNeedsOneKillMoreThanItsNumber) {
    auto stage = std::make_shared<StageDataSO>(*Stage(2001));
    stage->waveIDs.resize(2);
    Get<StageManager>().StartStageWithStageDataAsync(stage).Forget();
    Frames(2);
    auto task = LevelManager::GetRequiredKillsForCurrentLevel(Managers::Find<StageManager>(), 3);
    Frames(1);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 4);
}

TEST_F(LevelTest, ASplitEnemyCountsOnceWhenItsPairIsFinished) {
    BaseEnemyController* blob = Spawn(1201);
    ASSERT_NE(blob, nullptr);
    LevelManager& level = Get<LevelManager>();
    const int32_t killsBefore = level.CurrentLevelNormalEnemyKills();
    Get<EnemyManager>().HandleEnemyDeath(blob);
    Frames(3);
    std::vector<BaseEnemyController*> pieces;
    for (const auto& enemy : Get<EnemyManager>().AliveEnemies())
        if (enemy && enemy->IsSplitEnemy) pieces.push_back(enemy.Get());
    ASSERT_EQ(pieces.size(), 2u);
    Get<EnemyManager>().HandleEnemyDeath(pieces[0]);
    EXPECT_TRUE(log_->deaths.empty());
    Get<EnemyManager>().HandleEnemyDeath(pieces[1]);
    EXPECT_EQ(log_->deaths, std::vector<int32_t>{1201});  // announced under the parent's id
    EXPECT_EQ(level.CurrentLevelNormalEnemyKills() + (level.CurrentLevel() - 1), killsBefore + 1);
}

// Group ids come from the run's seed: two games of one seed make the same groups, and the ids
// take nothing from the source the battle's chances come from.
TEST(SplitGroupIds, OneSeedGivesTheSameIdsAndLeavesTheBattlesChancesAlone) {
    auto play = [] {
        engine::ResetRegistry::ResetAll();  // a new game, as a relaunch starts one
        engine::Random::SeedGlobal(7);
        std::vector<std::string> ids;
        for (int i = 0; i < 3; ++i) ids.push_back(EnemyManager::GenerateSplitUID());
        return std::pair(ids, engine::Random::Global().NextU32());
    };
    const auto [first, nextChance] = play();
    const auto [again, nextChanceAgain] = play();
    EXPECT_EQ(first, again);
    EXPECT_EQ(nextChance, engine::Random(7).NextU32()) << "the ids moved the battle's chances";
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u);
    for (const std::string& id : first) EXPECT_EQ(id.size(), 8u) << id;
}

// Members of a death-spawn group are made one after another. When one of them cannot be made after
// the others have already died, the group is over and its kill must still be counted, once.
TEST_F(LevelTest, ADeathSpawnGroupWhoseLastMemberFailsAfterTheOthersDiedCountsOnce) {
    EnemyManager& enemies = Get<EnemyManager>();
    // The next crawler out of its pool breaks off in its set-up.
    BaseEnemyController* spare = Spawn(1001);
    ASSERT_NE(spare, nullptr);
    enemies.UnregisterEnemy(spare);
    enemies.ReturnEnemyToPool(spare);
    spare->AddEnemyComponent<BreaksOnSetUp>();

    BaseEnemyController* parent = Spawn(1301);
    ASSERT_NE(parent, nullptr);
    EnemyDataSO row = *parent->EnemyData;
    ASSERT_EQ(row.skillType, EEnemySkillType::DeathSpawn);
    row.enemyArg1 = 1002;
    row.enemyArg2 = 1001;
    row.enemyArg3 = row.enemyArg4 = 0;
    parent->EnemyData = std::make_shared<const EnemyDataSO>(row);
    enemies.HandleEnemyDeath(parent);

    BaseEnemyController* member = nullptr;
    for (const auto& enemy : enemies.AliveEnemies())
        if (enemy && enemy->IsSplitEnemy) member = enemy.Get();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->EnemyID, 1002);
    enemies.HandleEnemyDeath(member);
    EXPECT_TRUE(log_->deaths.empty());  // the second member is still being made
    Frames(3);
    EXPECT_EQ(log_->deaths, std::vector<int32_t>{1002});
}

}  // namespace
}  // namespace cb
