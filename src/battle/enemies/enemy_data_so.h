// One row of the enemy table: what an enemy, snake or boss of a battle is. Rows are immutable once
// loaded; holders keep them as EnemyRow (a shared handle) so that tasks can own them.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemies/enemy_types.h"
#include "core/data/shared_enums.h"
#include "engine/records/fields.h"

namespace cb {

struct EnemyDataSO {
    int32_t enemyID = 0;
    EEnemyRaceType typeName = EEnemyRaceType::None;
    std::string enemyName;         // text key
    std::string enemyDescription;  // text key
    float maxHealth = 0;
    EEnemyType enemyType = EEnemyType::None;
    EEnemyAttackType attackType = EEnemyAttackType::None;
    bool canSplit = false;
    int32_t splitTargetID = 0;
    int32_t splitParentID = 0;
    bool canStealth = false;
    float stealthHealthThreshold = 0;  // current over maximum health at or below which stealth starts
    EEnemyMoveType moveType = EEnemyMoveType::Snake;
    EEnemySkillType skillType = EEnemySkillType::None;
    float moveSpeed = 0;
    float attackDamage = 0;
    float attackRange = 0;
    float attackDelay = 0;
    // Paired by index up to the shorter list; absent when the row has none.
    std::optional<std::vector<EUnitRaceType>> enemyResist;
    std::optional<std::vector<float>> enemyResistRate;
    std::optional<std::vector<EDebuffType>> immunDebuffTypes;
    EDebuffType immunDebuffType = EDebuffType::None;  // never set by the table
    // Free per-enemy parameters: each attack kind, boss and skill says what they mean.
    float enemyArg1 = 0;
    float enemyArg2 = 0;
    float enemyArg3 = 0;
    float enemyArg4 = 0;
    float enemyArg5 = 0;
    float enemyArg6 = 0;
    std::string attackSoundName;
    std::string deathSoundName;
    std::string snakeType;   // a snake's look, lower-cased in its sprite names
    std::string splinePath;  // a snake's path under "Prefabs/Snake/Path/"

    FIELDS(enemyID, typeName, enemyName, enemyDescription, maxHealth, enemyType, attackType, canSplit,
           splitTargetID, splitParentID, canStealth, stealthHealthThreshold, moveType, skillType, moveSpeed,
           attackDamage, attackRange, attackDelay, enemyResist, enemyResistRate, immunDebuffTypes,
           immunDebuffType, enemyArg1, enemyArg2, enemyArg3, enemyArg4, enemyArg5, enemyArg6, attackSoundName,
           deathSoundName, snakeType, splinePath)

    bool ListsImmunity(EDebuffType type) const {
        if (immunDebuffTypes)
            for (EDebuffType t : *immunDebuffTypes)
                if (t == type) return true;
        return false;
    }
};

using EnemyRow = std::shared_ptr<const EnemyDataSO>;

}  // namespace cb
