// The enemies that come through the boss spawn wherever a stage names them: the bosses, punch king's
// bag and the guild raid's boss.
#pragma once
#include "battle/enemies/enemy_data_so.h"

namespace cb {

inline bool IsBossLike(const EnemyDataSO& row) {
    return row.enemyType == EEnemyType::Boss || row.enemyType == EEnemyType::PunchingBag ||
           row.enemyType == EEnemyType::RaidBoss;
}

}  // namespace cb
