// The rows of the stage, wave, Ark stage, extra-reward and dynamic-balancing tables: the raw form
// that the balance tables and packed copies spell, the run-time form the battle reads, and the
// parsers between them. Run-time rows are owned by the stage manager and keep their address.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/battle_types.h"
#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace cb {

// One stage as the balance table "StageData" writes it.
struct StageDataJsonData {
    int32_t stageID = 0;
    std::string stageName;
    float stageHpCoefficient = 0;
    float stageAtkCoefficient = 0;
    std::vector<int32_t> waveIDs;
    std::vector<int32_t> eliteEnemyIDs;
    std::vector<int32_t> eliteSpawnWaves;  // 1-based wave number of the elite of the same index
    int32_t bossID = 0;
    int32_t bossSpawnWave = 0;
    std::vector<std::string> enemyResist;  // race names of EUnitRaceType
    std::vector<float> enemyResistRate;
    int32_t clearEquipReward = 0;
    int32_t equipDropAmount = 0;
    int32_t clearChipReward = 0;
    int32_t chipDorpAmount = 0;  // the key is spelled so
    int32_t minExpGain = 0;
    int32_t minGoldGain = 0;
    int32_t minKitGain = 0;
    int32_t minBunkerUncommonGain = 0;
    int32_t marineAttackType = 0;
    std::string backgroundSpritePath;
    std::string bgmPath;
    FIELDS(stageID, stageName, stageHpCoefficient, stageAtkCoefficient, waveIDs, eliteEnemyIDs,
           eliteSpawnWaves, bossID, bossSpawnWave, enemyResist, enemyResistRate, clearEquipReward,
           equipDropAmount, clearChipReward, chipDorpAmount, minExpGain, minGoldGain, minKitGain,
           minBunkerUncommonGain, marineAttackType, backgroundSpritePath, bgmPath)
};

struct StageDataSO {
    int32_t stageID = 0;
    std::string stageName;
    std::string description;
    float stageHpCoefficient = 0;
    float stageAtkCoefficient = 0;
    EMarineAttackType marineAttackType = EMarineAttackType::None;
    std::vector<int32_t> waveIDs;
    std::vector<int32_t> eliteEnemyIDs;
    std::vector<int32_t> eliteSpawnWaves;
    int32_t bossID = 0;
    int32_t bossSpawnWave = 0;
    std::vector<EUnitRaceType> enemyResist;
    std::vector<float> enemyResistRate;
    ECurrencyType clearEquipReward = ECurrencyType::None;
    int32_t equipDropAmount = 0;
    ECurrencyType clearChipReward = ECurrencyType::None;
    int32_t chipDorpAmount = 0;
    int32_t minExpGain = 0;
    int32_t minGoldGain = 0;
    int32_t minKitGain = 0;
    int32_t minBunkerUncommonGain = 0;
    std::string backgroundSpritePath;
    std::string bgmPath;
};

// One wave; the balance table "WaveData" and the duel mode's wave file share the form.
struct WaveDataJson {
    int32_t waveID = 0;
    std::vector<int32_t> enemyIDs;
    std::vector<int32_t> enemyCounts;   // per group, parallel to enemyIDs
    std::vector<float> spawnIntervals;  // seconds between spawns; the first entry serves every group
    float spawnDelays = 0;
    float waveHpCoefficients = 0;
    float waveAtkCoefficients = 0;
    FIELDS(waveID, enemyIDs, enemyCounts, spawnIntervals, spawnDelays, waveHpCoefficients,
           waveAtkCoefficients)
};

struct WaveDataSO {
    int32_t waveID = 0;
    std::vector<int32_t> enemyIDs;
    std::vector<int32_t> enemyCounts;
    std::vector<float> spawnIntervals;
    float spawnDelays = 0;
    float waveHpCoefficients = 0;
    float waveAtkCoefficients = 0;
    FIELDS(waveID, enemyIDs, enemyCounts, spawnIntervals, spawnDelays, waveHpCoefficients,
           waveAtkCoefficients)
};

// Shared handles, for tasks that hold a row across their waits.
using StageRow = std::shared_ptr<const StageDataSO>;

struct WaveDataSOParser {
    static WaveDataSO FromJson(const WaveDataJson& row);
};

struct StageDataSOParser {
    static StageDataSO FromJson(const StageDataJsonData& row);
    // The races of a row's names, letter case ignored. An unknown name is dropped together with
    // its rate, so the rates stay paired with their races.
    static void ParseResistances(const std::vector<std::string>& names, const std::vector<float>& rates,
                                 std::vector<EUnitRaceType>& races, std::vector<float>& keptRates);
};

// The reduced view of the packed stage file that the gold dungeon reads.
struct StageIdRow {
    int32_t stageID = 0;
    FIELDS(stageID)
};
struct StageDataList {
    std::vector<StageIdRow> datas;
    FIELDS(datas)
};

// One Ark stage ("ArkStageData"); the built-in assets are records of the run-time form.
struct ArkStageDataJson {
    int32_t marineAttackType = 0;
    float enemyScale = 0;
    int32_t stageID = 0;
    float stageHpCoefficient = 0;
    std::vector<int32_t> waveIDs;
    std::vector<int32_t> enemyCounts;
    std::vector<float> spawnIntervals;
    int32_t rewardType1 = 0;
    int32_t rewardAmount1 = 0;
    int32_t rewardType2 = 0;
    int32_t rewardAmount2 = 0;
    FIELDS(marineAttackType, enemyScale, stageID, stageHpCoefficient, waveIDs, enemyCounts, spawnIntervals,
           rewardType1, rewardAmount1, rewardType2, rewardAmount2)
};

struct ArkStageDataSO {
    int32_t stageID = 0;
    EMarineAttackType marineAttackType = EMarineAttackType::None;
    float stageHpCoefficient = 0;
    std::vector<int32_t> waveIDs;
    float enemyScale = 0;
    std::vector<int32_t> enemyCounts;
    std::vector<float> spawnIntervals;
    ECurrencyType rewardType1 = ECurrencyType::None;
    int32_t rewardAmount1 = 0;
    ECurrencyType rewardType2 = ECurrencyType::None;
    int32_t rewardAmount2 = 0;
    FIELDS(stageID, marineAttackType, stageHpCoefficient, waveIDs, enemyScale, enemyCounts, spawnIntervals,
           rewardType1, rewardAmount1, rewardType2, rewardAmount2)
};

using ArkStageRow = std::shared_ptr<const ArkStageDataSO>;

struct ArkStageDataSOParser {
    static constexpr std::string_view kMismatchEvent = "ark_stage_data_mismatch";
    static ArkStageDataSO FromJson(const ArkStageDataJson& row);
    // Pads or cuts the per-wave lists to the wave count and reports a repair to analytics.
    static void ValidateAndFixArkStageData(ArkStageDataSO& row);
};

// What one level-up of a stage pays in one currency ("StageExtraRewardData"): levelNReward is paid
// when level N + 1 is reached; level20Reward only for a clear at level 20.
struct StageExtraRewardJsonData {
    int32_t index = 0;
    int32_t stageID = 0;
    int32_t currencyType = 0;
    int32_t level1Reward = 0, level2Reward = 0, level3Reward = 0, level4Reward = 0, level5Reward = 0,
            level6Reward = 0, level7Reward = 0, level8Reward = 0, level9Reward = 0, level10Reward = 0;
    int32_t level11Reward = 0, level12Reward = 0, level13Reward = 0, level14Reward = 0, level15Reward = 0,
            level16Reward = 0, level17Reward = 0, level18Reward = 0, level19Reward = 0, level20Reward = 0;
    FIELDS(index, stageID, currencyType, level1Reward, level2Reward, level3Reward, level4Reward, level5Reward,
           level6Reward, level7Reward, level8Reward, level9Reward, level10Reward, level11Reward,
           level12Reward, level13Reward, level14Reward, level15Reward, level16Reward, level17Reward,
           level18Reward, level19Reward, level20Reward)
};

struct StageExtraRewardDataSO {
    int32_t index = 0;
    int32_t stageID = 0;
    ECurrencyType currencyType = ECurrencyType::None;
    bool isRandomReward = false;  // only the packed rows can say so
    int32_t level1Reward = 0, level2Reward = 0, level3Reward = 0, level4Reward = 0, level5Reward = 0,
            level6Reward = 0, level7Reward = 0, level8Reward = 0, level9Reward = 0, level10Reward = 0;
    int32_t level11Reward = 0, level12Reward = 0, level13Reward = 0, level14Reward = 0, level15Reward = 0,
            level16Reward = 0, level17Reward = 0, level18Reward = 0, level19Reward = 0, level20Reward = 0;
    FIELDS(index, stageID, currencyType, isRandomReward, level1Reward, level2Reward, level3Reward,
           level4Reward, level5Reward, level6Reward, level7Reward, level8Reward, level9Reward, level10Reward,
           level11Reward, level12Reward, level13Reward, level14Reward, level15Reward, level16Reward,
           level17Reward, level18Reward, level19Reward, level20Reward)
    // The amount numbered n (1 to 20), 0 for any other n.
    int32_t Slot(int32_t n) const;
};

struct StageExtraRewardDataSOParser {
    static StageExtraRewardDataSO FromJson(const StageExtraRewardJsonData& row);
};

// Enemy health multipliers per attempt of a frontier stage ("DynamicBalancingData"): tryValueN for
// attempt N, tryValue10 for the tenth and every later one; 0 or less is "not set".
struct DynamicBalancingDataData {
    int32_t index = 0;
    int32_t stageID = 0;
    float tryValue1 = 0, tryValue2 = 0, tryValue3 = 0, tryValue4 = 0, tryValue5 = 0, tryValue6 = 0,
          tryValue7 = 0, tryValue8 = 0, tryValue9 = 0, tryValue10 = 0;
    FIELDS(index, stageID, tryValue1, tryValue2, tryValue3, tryValue4, tryValue5, tryValue6, tryValue7,
           tryValue8, tryValue9, tryValue10)
    float TryValue(int32_t n) const;  // n from 1 to 10
};

}  // namespace cb
