// The guild raid's stage run on real frames: its waves in order and the last one for ever, each
// waited out until its walkers are gone, and one result however often the battle is over.
#include <gtest/gtest.h>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/stage/stage_manager.h"
#include "flow_fixture.h"
#include "modes/guild/raid/guild_boss_controller.h"
#include "modes/guild/raid/guild_raid_stage_play_service.h"

namespace cb {
namespace {

using testing::FlowTest;

class GuildRaidLoopTest : public FlowTest {
protected:
    StageRow ThreeWaves() {
        auto stage = std::make_shared<StageDataSO>();
        stage->stageID = 9901;
        stage->stageHpCoefficient = stage->stageAtkCoefficient = 1;
        for (int32_t id : {-901, -902, -903}) {
            WaveDataSO wave;
            wave.waveID = id;
            wave.enemyIDs = {1001};
            wave.enemyCounts = {1};
            wave.spawnIntervals = {0.1f};
            wave.waveHpCoefficients = wave.waveAtkCoefficients = 1;
            Get<StageManager>().AddWaveDataToCache(id, wave);
            stage->waveIDs.push_back(id);
        }
        return stage;
    }
    void KillAll() {
        for (const auto& enemy : Get<EnemyManager>().AliveEnemies())
            if (enemy) enemy->Die();
    }
};

TEST_F(GuildRaidLoopTest, TheLastWaveRepeatsAndTheCursorIsTheWavesIndex) {
    auto* service = new GuildRaidStagePlayService();
    service->Initialize(&Get<StageManager>());
    engine::CancelSource stop;
    GuildBossController::SetLatestTotalDamage(77);
    service->StartStageAsync(ThreeWaves(), stop.Token()).Forget();
    for (int wave = 0; wave < 5; ++wave) {
        Seconds(1);
        // A walker holds its wave until it is gone.
        EXPECT_EQ(log_->Count("wave"), wave + 1);
        KillAll();
    }
    Seconds(1);
    EXPECT_EQ(log_->waveIndexes, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(service->CurrentWaveIndex(), 5);
    EXPECT_EQ(GuildBossController::LatestTotalDamage(), 0) << "a raid starts from no damage";
    EXPECT_FALSE(service->CheckClearCondition());
    stop.Cancel();
    GuildRaidDamageEventData damage;
    damage.TotalDamage = 1234;
    EventManager::Dispatch(GameEventType::GuildRaidDamageUpdated, damage);
    EXPECT_EQ(service->ResolveFinalDamage(), 1234);
    service->OnGuildRaidGameOver();
    service->OnGuildRaidGameOver();
    EXPECT_TRUE(service->IsResultShown());
    service->Cleanup();
    service->Destroy();
}

}  // namespace
}  // namespace cb
