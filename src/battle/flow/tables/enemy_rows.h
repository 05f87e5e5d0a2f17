// The enemy table's raw form, as the balance table "EnemyData" spells it, and its conversion into
// the run-time row. The packed copies are run-time rows, one file per id under
// "ScriptableObjects/EnemyData".
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemies/enemy_data_so.h"
#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"

namespace cb {

struct EnemyDataJson {
    int32_t enemyID = 0;
    int32_t typeName = 0;  // EEnemyRaceType
    std::string enemyName;
    std::string enemyDescription;
    float maxHealth = 0;
    int32_t enemyType = 0;
    int32_t attackType = 0;
    bool canSplit = false;
    int32_t splitTargetID = 0;
    int32_t splitParentID = 0;
    bool canStealth = false;
    float stealthHealthThreshold = 0;
    int32_t moveType = 0;
    int32_t skillType = 0;
    float moveSpeed = 0;
    float attackDamage = 0;
    float attackRange = 0;
    float attackDelay = 0;
    std::optional<std::vector<std::string>> enemyResist;
    std::optional<std::vector<float>> enemyResistRate;
    std::optional<std::vector<int32_t>> immunDebuffTypes;
    float enemyArg1 = 0, enemyArg2 = 0, enemyArg3 = 0, enemyArg4 = 0, enemyArg5 = 0, enemyArg6 = 0;
    std::string attackSoundName;
    std::string deathSoundName;
    std::string snakeType;
    std::string splinePath;
    FIELDS(enemyID, typeName, enemyName, enemyDescription, maxHealth, enemyType, attackType, canSplit,
           splitTargetID, splitParentID, canStealth, stealthHealthThreshold, moveType, skillType, moveSpeed,
           attackDamage, attackRange, attackDelay, enemyResist, enemyResistRate, immunDebuffTypes, enemyArg1,
           enemyArg2, enemyArg3, enemyArg4, enemyArg5, enemyArg6, attackSoundName, deathSoundName, snakeType,
           splinePath)
};

struct EnemyDataConverter {
    // One row of the balance table. An unknown race name is dropped together with its rate.
    static EnemyDataSO ConvertJsonToEnemyDataSO(const EnemyDataJson& row);
};

}  // namespace cb
