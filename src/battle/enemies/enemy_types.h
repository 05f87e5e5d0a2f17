// The enemy side's enumerations. Values come from the enemy table and are stable; a table may hold
// a value that is not declared here, so check before indexing by one.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

// The `enemyType` of an enemy row.
CB_ENUM(EEnemyType, int32_t, None = 0, Normal = 1, Elite = 2, Boss = 3, Snake = 4, PunchingBag = 5,
        RaidBoss = 6)
// The `typeName` of an enemy row: the enemy's race.
CB_ENUM(EEnemyRaceType, int32_t, None = 0, Void = 1, Nature = 2, Machine = 3, AlienE = 4, Ice = 5, Fire = 6,
        Sea = 7, Stella = 8)
// How a walker moves (`moveType`); anything but Diagonal walks straight down.
CB_ENUM(EEnemyMoveType, int32_t, Snake = 0, Linear = 1, Diagonal = 2)
// Which routine an attack runs (`attackType`).
CB_ENUM(EEnemyAttackType, int32_t, None = 0, Snake = 1, Melee = 2, Ranged = 3, Boss = 4, Suicide = 5,
        DualMelee = 6, Laser = 7, PunchKingBoss = 8)
// The optional skill of an enemy row (`skillType`).
CB_ENUM(EEnemySkillType, int32_t, None = 0, ShieldGuard = 1, EvasionField = 2, StealthField = 3,
        DamageImmunity = 4, DamageReduction = 5, FrostAttack = 6, SummonMinions = 7, TeleportShield = 8,
        ProjectileDestruction = 9, SpeedField = 10, EnemyAbsorption = 11, DeathSpawn = 12, RushAttack = 13,
        DeathTransform = 14, Rewind = 15, Glide = 16, Ambush = 17, StellaAttack = 18)
// What units put on enemies.
CB_ENUM(EDebuffType, int32_t, None = 0, Ignite = 1, Vulnerable = 2, Paralysis = 3, Slow = 4, Freeze = 5,
        Disruption = 6, Wounded = 7, WeaknessHuman = 8, MaxHealthBurn = 9, Overload = 10)
// The kind of one snake body; every kind but Normal is a chest whose death raises the level.
CB_ENUM(ESnakeBodyType, int32_t, Normal = 0, Chest = 1, EpicChest = 2, LuckyChest = 3, RouletteChest = 4)

inline bool IsChestBody(ESnakeBodyType type) { return type != ESnakeBodyType::Normal; }

}  // namespace cb
