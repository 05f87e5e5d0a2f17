// The effects of the horde dungeon's daily buffs that the battle applies, and the shares that keep
// a cooldown buff from dividing by zero. The horde decides which buffs are in force (its battle
// mode part answers for them); what each does to a unit or a hit is the battle's.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

// The daily buffs' effects that the battle reads; each value is stable.
// clang-format off
CB_ENUM(HordeBuffEffectType, int32_t, None = 0, HeroBasicDamage = 1, TurretRangeDamage = 2, ZeusCooldown = 3, ZeusWidth = 4, SnowmanWidth = 5, ApostleBounceCount = 8, CarrierFighter = 9, NinjaBasicDamage = 10, ThorChargeTime = 11, AirmanAttraction = 12, IgniteDuration = 13, ParalysisDuration = 14, SlowDuration = 15, HumanTypeCooldown = 16, MachineTypeCooldown = 17, AncientTypeCooldown = 18, AlienTypeCooldown = 19, NatureTypeCooldown = 20, HeroZeusBounceCount = 22, ZeusDragonDuration = 23, ZeusSnowmanWidth = 24, ThorAirmanDamageRange = 25, TurretCarrierProjectile = 26, BattleshieldAirmanSpeed = 27, BattleshieldSnowmanDuration = 28, HeroCarrierProjectile = 29, TurretGorillaDamageRange = 30, NonOverlapTypeCooldown = 31, OverlapTypeBasicDamage = 32, EdgeUnitsCooldown = 33, MiddleUnitsBasicDamage = 34, CardSelectionDamageBonus = 35, CardSelectionRestriction = 36, BunkerHealthPercent = 37, PromotionCooldownReduction = 38, BunkerHealthLossPowerBonus = 39, DeploySlotReduction = 40, PromotionCardProbability = 41, ChainCardProbability = 42, ComboCardProbability = 43, LeastUsedUnitCardProbability = 44, GlobalCriticalRate = 45, AttackCountDamageBonus = 46, KillCountDamageBonus = 47, LevelUpDamageBonus = 48, HealthMaintainDamageBonus = 49, CriticalHitDamageBonus = 50)
// clang-format on

namespace horde_buffs {

// The buff of an effect type has the id 100000 + effect − 1.
inline constexpr int32_t kIdBase = 99999;
inline constexpr int32_t IdOf(HordeBuffEffectType type) { return kIdBase + static_cast<int32_t>(type); }

// A cooldown buff's share held below a whole: a table value of 100 or more would make a cooldown
// vanish or turn negative, and its acceleration divide by zero.
inline constexpr float kMaxCooldownShare = 0.99f;
inline float CooldownShare(int32_t percent) {
    return std::min(static_cast<float>(percent) / 100, kMaxCooldownShare);
}
// The factor on a base cooldown of a buff that shortens it by `percent`.
inline float CooldownFactor(int32_t percent) { return 1 - CooldownShare(percent); }
// The acceleration of a buff that speeds a cooldown up by `percent`.
inline float Acceleration(int32_t percent) { return 1 / (1 - CooldownShare(percent)); }

}  // namespace horde_buffs

}  // namespace cb
