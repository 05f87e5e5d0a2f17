// What the game's tables allow a result to hold: the stages, Ark stages and race tower floors there
// are, the players' and minions' highest levels, the unit types, and the most a horde run can score. A result
// past them is forged, and the families refuse it before they store or rank anything.
#pragma once
#include <cstdint>

namespace cb::local {

class LocalDatabase;

// The unit types that a clear's units name: the hero (0) to the last battle unit.
inline constexpr int64_t kLastUnitType = 12;
// The battle's own level, which ends at 20.
inline constexpr int64_t kMaxBattleLevel = 20;

// A row of the stage table (normal, elite, horde and the dungeons' stages).
bool IsStage(LocalDatabase& db, int64_t stageId);
// A row of the Ark's stage table.
bool IsArkStage(LocalDatabase& db, int64_t stageId);
// The Ark's last stage.
int64_t LastArkStage(LocalDatabase& db);
// A row of the race tower's floor table.
bool IsRaceTowerFloor(LocalDatabase& db, int64_t floor);
// The last level of the player level table.
int64_t MaxPlayerLevel(LocalDatabase& db);
// The last level of the minion upgrade table.
int64_t MaxMinionLevel(LocalDatabase& db);
// The most one horde run can score on the horde stage that allows the most (docs/reliability.md).
int64_t MaxHordeScore(LocalDatabase& db);
// The last step of a horde theme's stages (a stage's id modulo 100), which its score counts.
int64_t LastHordeStageStep(LocalDatabase& db);

}  // namespace cb::local
