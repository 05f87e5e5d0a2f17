/*
 * Works out limits by scanning the rows that ServedTableRows returns for a table. The existence
 * checks go through HasRow and the highest levels and ids through HighestOf; both read fields with
 * IntOf, so a missing or non-integer field counts as 0. The horde bound joins wave rows to the
 * stages that list them and is kept after its first computation, while the other queries scan
 * their table on each call.
 */
#include "localserver/families/content_limits.h"

#include <algorithm>
#include <map>

#include "localserver/families/balance_tables.h"

namespace cb::local {
namespace {

// A horde run scores 100,000 for each step of its stage within the day's theme, 500 for each level
// of the battle, and 50 for a boss, 10 for an elite and 1 for any other kill.
constexpr int64_t kHordeStagePoints = 100'000;
constexpr int64_t kHordeLevelPoints = 500;
constexpr int64_t kHordeMostPointsPerKill = 50;
// Enemies that others summon in battle come on top of those the waves spawn: up to nine for each.
constexpr int64_t kKillsPerSpawnedEnemy = 10;
// Both ends are included. The last two digits of an id are its step, so stage 4107 counts as step
// 7.
constexpr int64_t kFirstHordeStage = 4000, kLastHordeStage = 4999;

int64_t IntOf(const engine::Json& row, std::string_view key) {
    const engine::Json* value = row.Find(key);
    return value && value->IsInt() ? value->AsInt() : 0;
}

bool HasRow(LocalDatabase& db, std::string_view table, std::string_view idKey, int64_t id) {
    const std::vector<engine::Json>& rows = ServedTableRows(db, table);
    return std::any_of(rows.begin(), rows.end(),
                       [&](const engine::Json& row) { return IntOf(row, idKey) == id; });
}

// The enemies a stage's waves spawn, its elites and its boss.
int64_t EnemiesOf(const engine::Json& stage, const std::map<int64_t, int64_t>& waveEnemies) {
    // A boss id of 0 or less, or none at all, means the stage has no boss.
    int64_t enemies =
        static_cast<int64_t>(stage["eliteEnemyIDs"].size()) + (IntOf(stage, "bossID") > 0 ? 1 : 0);
    // A wave listed twice counts twice, and an id without a wave row adds nothing.
    if (const engine::Json* waves = stage.Find("waveIDs"); waves && waves->IsArray())
        for (const engine::Json& wave : waves->AsArray())
            if (auto found = waveEnemies.find(wave.IsInt() ? wave.AsInt() : 0); found != waveEnemies.end())
                enemies += found->second;
    return enemies;
}

int64_t HighestOf(LocalDatabase& db, std::string_view table, std::string_view key) {
    // Starting from 0 makes an empty table, or one without this field, give 0.
    int64_t highest = 0;
    for (const engine::Json& row : ServedTableRows(db, table)) highest = std::max(highest, IntOf(row, key));
    return highest;
}

}  // namespace

bool IsStage(LocalDatabase& db, int64_t stageId) { return HasRow(db, "StageData", "stageID", stageId); }

bool IsArkStage(LocalDatabase& db, int64_t stageId) { return HasRow(db, "ArkStageData", "stageID", stageId); }

int64_t LastArkStage(LocalDatabase& db) { return HighestOf(db, "ArkStageData", "stageID"); }

bool IsRaceTowerFloor(LocalDatabase& db, int64_t floor) {
    return HasRow(db, "RaceTowerStageData", "stageID", floor);
}

int64_t MaxPlayerLevel(LocalDatabase& db) { return HighestOf(db, "PlayerLevelData", "playerLevel"); }

int64_t MaxMinionLevel(LocalDatabase& db) { return HighestOf(db, "MinionUpgradeData", "level"); }

namespace {

int64_t ScoreBoundOfHordeStages(LocalDatabase& db) {
    // Filled before the stages are read, because a stage names its waves only by id.
    std::map<int64_t, int64_t> waveEnemies;
    for (const engine::Json& wave : ServedTableRows(db, "WaveData")) {
        int64_t count = 0;
        if (const engine::Json* counts = wave.Find("enemyCounts"); counts && counts->IsArray())
            for (const engine::Json& one : counts->AsArray()) count += one.IsInt() ? one.AsInt() : 0;
        waveEnemies[IntOf(wave, "waveID")] = count;
    }
    int64_t most = 0;
    for (const engine::Json& stage : ServedTableRows(db, "StageData")) {
        const int64_t id = IntOf(stage, "stageID");
        if (id < kFirstHordeStage || id > kLastHordeStage) continue;
        // For stage 4107 with 2 elites, a boss and waves of 97 enemies: 100 enemies make 1,000
        // kills, and 700,000 + 10,000 + 50,000 gives 760,000. Each kill counts at the boss rate,
        // which keeps this an upper bound.
        const int64_t kills = EnemiesOf(stage, waveEnemies) * kKillsPerSpawnedEnemy;
        most = std::max(most, (id % 100) * kHordeStagePoints + kMaxBattleLevel * kHordeLevelPoints +
                                  kills * kHordeMostPointsPerKill);
    }
    return most;
}

}  // namespace

int64_t MaxHordeScore(LocalDatabase& db) {
    // The first call's tables decide the value for the life of the process; later calls do not
    // scan again.
    static const int64_t most = ScoreBoundOfHordeStages(db);
    return most;
}

int64_t LastHordeStageStep(LocalDatabase& db) {
    int64_t last = 0;
    for (const engine::Json& stage : ServedTableRows(db, "StageData"))
        if (const int64_t id = IntOf(stage, "stageID"); id >= kFirstHordeStage && id <= kLastHordeStage)
            last = std::max(last, id % 100);
    return last;
}

}  // namespace cb::local
