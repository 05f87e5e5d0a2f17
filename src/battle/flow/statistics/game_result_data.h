// The result record of one battle, as the battle statistics (or the punch king and guild raid
// flows) build it and the result screen shows it, with the damage records per unit type and per
// minion that it shares with them. Its maps keep the order in which their entries were added:
// that is the order of the reward cells and of the units reported to the server.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

class Chip;
class Equipment;
struct PunchKingGameResult;

// What one unit type or one minion dealt in the battle.
struct DamageRecord {
    float TotalDamage = 0;
    float DamagePerSecond = 0;
    int32_t AttackCount = 0;
    float SpawnTime = 0;
    bool _hasSpawned = false;
    void AddDamage(float damage) {
        AttackCount += 1;
        TotalDamage += damage;
    }
    // The first placing counts; a later one changes nothing.
    void SetSpawnTime(float time);

protected:
    // The damage a second since the placing (none before it).
    float DamagePerSecondSincePlacing(float gameTime) const;
};

struct UnitDamageStats : DamageRecord {
    EUnitType UnitType{};
    void CalculateDPS(float gameTime);
};

struct MinionDamageStats : DamageRecord {
    int32_t MinionId = 0;
    void CalculateDPS(float gameTime) { DamagePerSecond = DamagePerSecondSincePlacing(gameTime); }
};

struct GameRewardData {
    int32_t Gold = 0;
    int32_t Experience = 0;
    int32_t Gem = 0;
    bool IsPerfect = false;
};

// What the result screen shows of one battle.
struct GameResultData {
    using ItemMap = engine::OrderedMap<ECurrencyType, int32_t>;
    using UnitStatsMap = engine::OrderedMap<EUnitType, std::shared_ptr<UnitDamageStats>>;
    using MinionStatsMap = engine::OrderedMap<int32_t, std::shared_ptr<MinionDamageStats>>;
    static constexpr const char* kPunchKingStageName = "stage_simul";
    static constexpr const char* kGuildRaidStageName = "damage_dealt";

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
    ItemMap AcquiredItems;
    UnitStatsMap UnitStats;
    MinionStatsMap MinionStats;
    std::shared_ptr<GameRewardData> Rewards;
    std::vector<std::shared_ptr<Equipment>> GeneratedEquipments;
    std::vector<std::shared_ptr<Chip>> GeneratedChips;
    int64_t PunchKingTotalDamage = 0;
    bool IsPunchKingDailyBest = false;
    bool IsPunchKingWeeklyBest = false;
    bool IsPunchKingTimeOut = false;
    int64_t GuildRaidTotalDamage = 0;
    bool IsGuildRaid = false;

    // A punch king run's result: cleared, with the run's rewards and damage records (shared).
    static GameResultData FromPunchKingResult(const PunchKingGameResult& pkResult, int32_t stageID);
    // A guild raid's result: cleared, nothing acquired, the given damage records (shared).
    static GameResultData FromGuildRaid(int64_t totalDamage, int32_t stageID, const UnitStatsMap* unitStats,
                                        const MinionStatsMap* minionStats);
};

}  // namespace cb
