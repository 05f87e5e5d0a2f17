// Where the battle's packed tables and rows lie in the assets folder, and how a row file is read.
// Each packed row is one JSON record file of the run-time form; a broken one is a content fault
// with its file.
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/effects/effect_data.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/flow/tables/enemy_rows.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"

namespace cb {

namespace {

const bool kRegistered = [] {
    RegisterRowAsset<EnemyDataSO>("enemy row");
    RegisterRowAsset<ArkStageDataSO>("Ark stage row");
    RegisterRowAsset<WaveDataSO>("wave row");
    RegisterRowAsset<StageExtraRewardDataSO>("stage extra reward row");
    RegisterRowAsset<BaseDataSO>("bunker row");
    RegisterRowAsset<EffectDataSO>("effect row");
    RegisterRowAsset<VanguardStageDataSO>("duel stage row");

    const std::pair<const char*, const char*> aliases[] = {
        {"JsonFiles/StageData", "tables/battle/StageData"},
        {"JsonFiles/WaveData", "tables/battle/WaveData"},
        {"JsonFiles/DynamicBalancingData", "tables/battle/DynamicBalancingData"},
        {"JsonFiles/VanguardStageData", "tables/battle/VanguardStageData"},
        {"JsonFiles/VanguardWaveData", "tables/battle/VanguardWaveData"},
        {"ScriptableObjects/EnemyData", "tables/battle/enemies"},
        {"ScriptableObjects/ArkStageData", "tables/battle/ark_stages"},
        {"ScriptableObjects/WaveData", "tables/battle/waves"},
        {"ScriptableObjects/StageExtraRewardData", "tables/battle/extra_rewards"},
        {"ScriptableObjects/BaseData", "tables/battle/bases"},
        {"ScriptableObjects/EffectData", "tables/battle/effects"},
        {"ScriptableObjects/VanguardStageData", "tables/battle/vanguard_stages"},
    };
    for (auto [game, asset] : aliases) ResourceManager::RegisterAlias(game, asset);
    return true;
}();

}  // namespace

}  // namespace cb
