// The two battles that do not start from the start request: an Ark stage, whose stage row is
// built from its Ark row with waves of its own, and a race tower floor.
#include <cmath>

#include "battle/enemies/enemy_data_so.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "core/assets/resource_manager.h"
#include "engine/values/composite_format.h"

namespace cb {

namespace {
constexpr int32_t kArkWaveIdScale = 10000;
constexpr int32_t kArkStageNameModulo = 1000;

int32_t ArkWaveId(int32_t stageId, size_t index) {
    return -(stageId * kArkWaveIdScale + static_cast<int32_t>(index));
}
}  // namespace

engine::Task<> StageManager::StartArkStageAsync(ArkStageRow arkStage) {
    if (!arkStage) co_return;
    _currentArkStageRow = arkStage;
    _currentArkStageData = arkStage.get();
    StageDataSO stage;
    stage.stageID = arkStage->stageID;
    stage.stageHpCoefficient = arkStage->stageHpCoefficient;
    stage.stageName = engine::Compose("Stage {0}", arkStage->stageID % kArkStageNameModulo);
    // An Ark stage's attack coefficient stays 0, as the Ark modules scale its enemies' attacks.
    stage.stageAtkCoefficient = 0;

    const float reduction = BattleModes::Of(GameModeType::Ark).NormalEnemyCountReduction();
    if (arkStage->waveIDs.empty()) co_return;
    auto resources = GetManager<ResourceManager>();
    for (size_t i = 0; i < arkStage->waveIDs.size(); ++i) {
        const WaveDataSO* source = co_await GetWaveDataAsync(arkStage->waveIDs[i]);
        if (!source) continue;
        WaveDataSO wave = *source;
        wave.waveID = ArkWaveId(arkStage->stageID, i);
        if (reduction > 0 && resources)
            wave = co_await WithFewerNormalEnemiesAsync(std::move(wave), reduction, resources);
        const int32_t id = wave.waveID;
        AddWaveDataToCache(id, std::move(wave));
        stage.waveIDs.push_back(id);
    }
    const int32_t stageId = stage.stageID;
    _builtStages.Put(stageId, std::move(stage));
    co_await StartStageWithStageDataAsync(_builtStages.Share(stageId));
}

// An Ark wave with the modules' cut of its normal enemies' counts, at least one of each kind left.
engine::Task<WaveDataSO> StageManager::WithFewerNormalEnemiesAsync(WaveDataSO wave, float reduction,
                                                                   engine::Ref<ResourceManager> resources) {
    for (size_t j = 0; j < wave.enemyIDs.size() && j < wave.enemyCounts.size(); ++j) {
        auto row = co_await resources->LoadResourceAsync<EnemyDataSO>(
            engine::Compose("ScriptableObjects/EnemyData/{0}", wave.enemyIDs[j]), true);
        if (!row || row->enemyType != EEnemyType::Normal) continue;
        const float reduced = (1.0f - reduction) * static_cast<float>(wave.enemyCounts[j]);
        wave.enemyCounts[j] = std::max(1, static_cast<int32_t>(std::floor(reduced)));
    }
    co_return wave;
}

engine::Task<> StageManager::StartRaceTowerStageAsync(std::shared_ptr<const RaceTowerStageDataData> floor,
                                                      EUnitRaceType race) {
    BattleMode& tower = BattleModes::Of(GameModeType::RaceTower);
    StageRow stage = tower.BuildFloorStage(floor.get(), race);
    if (!stage) co_return;
    co_await tower.SpawnRaceUnitsAndMinionsAsync(race);
    co_await StartStageWithStageDataAsync(stage);
}

}  // namespace cb
