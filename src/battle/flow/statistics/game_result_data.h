// The result record of one battle, as the battle statistics build it and the result screen
// shows it, with the damage records per unit type and per minion that it shares with them.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/data/shared_enums.h"
#include "player/currency/currency_type.h"

namespace cb {

struct UnitDamageStats {
    EUnitType UnitType{};
    float TotalDamage = 0;
    float DamagePerSecond = 0;
    int32_t AttackCount = 0;
    float SpawnTime = 0;
    bool _hasSpawned = false;
    void AddDamage(float damage);
    void SetSpawnTime(float time);
    void CalculateDPS(float gameTime);
};

struct MinionDamageStats {
    int32_t MinionId = 0;
    float TotalDamage = 0;
    float DamagePerSecond = 0;
    int32_t AttackCount = 0;
    float SpawnTime = 0;
    bool _hasSpawned = false;
    void AddDamage(float damage);
    void SetSpawnTime(float time);
    void CalculateDPS(float gameTime);
};

struct GameRewardData {
    int32_t Gold = 0;
    int32_t Experience = 0;
    int32_t Gem = 0;
    bool IsPerfect = false;
};

// What the result screen shows of one battle.
struct GameResultData {
    bool IsCleared = false;
    int32_t StageID = 0;
    std::string StageName;
    int32_t ReachedLevel = 0;
    int32_t CompletedWaves = 0;
    int32_t TotalWaves = 0;
    int32_t EnemiesKilled = 0;
    int32_t ElitesKilled = 0;
    int32_t BossesKilled = 0;
    float BaseHealthPercentage = 0;
    std::map<ECurrencyType, int32_t> AcquiredItems;
    std::map<EUnitType, std::shared_ptr<UnitDamageStats>> UnitStats;
    std::map<int32_t, std::shared_ptr<MinionDamageStats>> MinionStats;
    std::shared_ptr<GameRewardData> Rewards;
};

}  // namespace cb
