// The duel mode's stages (8001 to 8030): their enemies come from two packed files and their
// settings from one asset per stage. Static for the whole run: whether the battle is a duel, the
// three stages of a match, a round's stage record, a stage's enemy ids, the enemy size of the
// current stage, and the two berserk switches of a long round.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/tables/stage_rows.h"
#include "engine/app/random.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"

namespace cb {

// One stage's settings, an asset at "ScriptableObjects/VanguardStageData/{id}".
struct VanguardStageDataSO {
    int32_t stageID = 0;
    std::string stageName;
    float enemyScale = 0;
    float stageHpCoefficient = 0;
    float stageAtkCoefficient = 0;
    EMarineAttackType marineAttackType = EMarineAttackType::None;
    std::vector<int32_t> waveIDs;
    std::vector<EUnitRaceType> enemyResist;
    std::vector<float> enemyResistRate;
    FIELDS(stageID, stageName, enemyScale, stageHpCoefficient, stageAtkCoefficient, marineAttackType, waveIDs,
           enemyResist, enemyResistRate)
};

struct VanguardStageWaveEntry {
    int32_t stageID = 0;
    std::vector<int32_t> waveIDs;
    FIELDS(stageID, waveIDs)
};
struct VanguardStageWaveWrapper {
    std::vector<VanguardStageWaveEntry> datas;
    FIELDS(datas)
};

class VanguardStagePlayService {
public:
    static constexpr int32_t kFirstStage = 8001;
    static constexpr int32_t kLastStage = 8030;
    static constexpr int kStagesPerMatch = 3;
    static constexpr std::string_view kStageFile = "JsonFiles/VanguardStageData";
    static constexpr std::string_view kWaveFile = "JsonFiles/VanguardWaveData";
    static constexpr std::string_view kStageAssetFolder = "ScriptableObjects/VanguardStageData";

    static bool IsVanguardMode();
    static float CurrentEnemyScale();
    static void SetCurrentEnemyScale(float scale);
    static int32_t DebugForcedStageId();
    static void SetDebugForcedStageId(int32_t stageId);

    // The returned row lives until the next build.
    static engine::Task<const StageDataSO*> BuildStageDataAsync(int32_t stageId);
    static engine::Task<std::shared_ptr<VanguardStageDataSO>> LoadStageDataAsync(int32_t stageId);
    // Three distinct stages of the duel's range; a player's launch draws them afresh, and one
    // driven run's seed draws them alike.
    static std::vector<int32_t> RollStageIds();
    static std::vector<int32_t> PickStageIds(engine::Random& random);
    static std::vector<int32_t> GetStageEnemyIds(int32_t stageId);

    static bool BerserkAllDebuffImmunity();
    static bool BerserkSpeedBoost();
    static void SetBerserkState(bool allDebuffImmunity, bool speedBoost);
    static void ResetBerserkState() { SetBerserkState(false, false); }
    static void ClearAllEnemyDebuffs();

private:
    static const std::map<int32_t, std::vector<int32_t>>& GetVanguardStageWaveIds();
    static const std::map<int32_t, WaveDataSO>& GetVanguardWaveCache();
};

}  // namespace cb
