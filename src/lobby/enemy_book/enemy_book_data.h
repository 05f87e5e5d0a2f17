// The enemy book's rows, the player's entries and their saved form.
#pragma once
#include <string>
#include <vector>

#include "battle/enemies/enemy_types.h"
#include "core/data/shared_enums.h"
#include "core/events/event_payloads.h"
#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "player/currency/currency_type.h"

namespace cb {

// One row of the enemy book table ("EnemyBookData"): an enemy kind's page.
struct EnemyBookDataSO {
    int32_t enemyID = 0;
    std::string enemyName;  // text key
    EEnemyType enemyType = EEnemyType::Normal;
    EEnemyRaceType typeName = EEnemyRaceType::None;
    std::string enemyDescription;  // text key
    std::vector<EUnitType> unitType;
    int32_t killsPerLevel = 0;
    float damageBoostLevel1 = 0;
    float damageBoostLevel2 = 0;
    float damageBoostLevel3 = 0;
    float damageBoostLevel4 = 0;
    float damageBoostLevel5 = 0;
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
};

// The row as the table writes it: unit types by name.
struct EnemyBookJsonData {
    int32_t enemyID = 0;
    std::string enemyName;
    int32_t enemyType = 0;
    int32_t typeName = 0;
    std::string enemyDescription;
    std::vector<std::string> unitType;
    int32_t killsPerLevel = 0;
    float damageBoostLevel1 = 0;
    float damageBoostLevel2 = 0;
    float damageBoostLevel3 = 0;
    float damageBoostLevel4 = 0;
    float damageBoostLevel5 = 0;
    int32_t currencyType = 0;
    int32_t amount = 0;
    FIELDS(enemyID, enemyName, enemyType, typeName, enemyDescription, unitType, killsPerLevel,
           damageBoostLevel1, damageBoostLevel2, damageBoostLevel3, damageBoostLevel4, damageBoostLevel5,
           currencyType, amount)
};
struct EnemyBookDataWrapper {
    std::vector<EnemyBookJsonData> datas;
    FIELDS(datas)
};

// The player's state of one enemy kind.
struct EnemyBookEntry {
    int32_t EnemyID = 0;
    EEnemyType EnemyType = EEnemyType::Normal;
    int32_t KillCount = 0;
    int32_t CurrentLevel = 0;
    bool IsUnlocked = false;
    bool HasClaimedReward = false;
    engine::DateTime FirstKillTime = engine::DateTime::MinValue();  // the first sighting
    engine::DateTime LastKillTime = engine::DateTime::MinValue();
};

struct EnemyBookEntrySaveData {
    int32_t enemyID = 0;
    int32_t killCount = 0;
    int32_t currentLevel = 0;
    bool isUnlocked = false;
    bool hasClaimedReward = false;
    int64_t firstKillTime = 0;  // binary tick form; 0 for never
    int64_t lastKillTime = 0;
    FIELDS(enemyID, killCount, currentLevel, isUnlocked, hasClaimedReward, firstKillTime, lastKillTime)
};
struct EnemyBookSaveDataType {
    std::vector<EnemyBookEntrySaveData> entries;
    FIELDS(entries)
};

struct EnemyBookEventData : Stamped {
    int32_t EnemyID = 0;
    int32_t NewLevel = 0;
    int32_t KillCount = 0;
    float DamageBonus = 0;  // percent
};

}  // namespace cb
