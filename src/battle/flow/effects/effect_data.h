// One effect definition: what a play places, how long it runs and how its pool is sized. The
// rows are authored assets under "ScriptableObjects/EffectData"; rows may share a template.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"

namespace cb {

// The effect kinds that the game asks for, in blocks of a hundred per owner.
// clang-format off
CB_ENUM(EEffectType, int32_t, None = 0, MarineMuzzleFlash = 1000, MarineHitEffect = 1001, MarinePenetration = 1003, MarineStimpackMuzzleFlash = 1006, MarineStimpackEffect = 1007, MarineCasing = 1008, MarineExplosion = 1009, MarineHitEffect_Skin_Cowboy = 1010, MarineHitEffect_Skin_Wing = 1011, MarineHitEffect_Skin_Aloha = 1012, MarineHitEffect_Skin_Pumpkin = 1013, MarineHitEffect_Skin_X_Mas = 1014, MarineHitEffect_Skin_Gundam = 1015, MarineHitEffect_Skin_Mutant = 1016, MarineHitEffect_Skin_Ranger = 1017, MarineHitEffect_Skin_Spider = 1018, MarineHitEffect_Skin_IronMan = 1019, MarineHitEffect_Skin_BumbleBee = 1020, MarineHitEffect_Skin_Doom = 1021, MarineHitEffect_Skin_Soldier = 1022, MarineHitEffect_Skin_Captain = 1023, MarineHitEffect_Skin_BatMan = 1024, MarineHitEffect_Skin_SpiderBlack = 1025, MarineHitEffect_Skin_Evangelion = 1026, MarineHitEffect_Skin_Buzz = 1027, MarineHitEffect_Skin_Chainsaw = 1028, MarineHitEffect_Skin_DavyJones = 1029, MarineHitEffect_Skin_Dva = 1030, MarineHitEffect_Skin_Woody = 1031, MarineHitEffect_Skin_DevilKing = 1032, MarineHitEffect_Skin_LifeGuard = 1033, MarineHitEffect_Skin_SummerParty = 1034, MarauderMuzzleFlash = 1100, MarauderHitEffect = 1101, MarauderMineExplosion = 1103, VFX_Marauder_Explosion = 1104, TurretIgnition = 1200, TurretHitExplosion = 1201, TurretMuzzleFlash = 1202, VFX_Turret_Fire_Explo = 1203, VFX_Turret_Skin_Explosion = 1204, TemplerFireEffect = 1304, TemplerHitEffect = 1305, VFX_AirMan_BlackHole_Explosion = 1350, ParalysisDebuff = 1503, VulnerabilityDebuff = 1504, ArchonBurstLaser = 1505, LaserVFX_Hit = 1506, VesselExpandGas = 1600, VesselRadiationTrail = 1601, VesselShockwave = 1602, VFX_Vessel_Hit_Spark = 1603, InterceptorMuzzleFlash = 1700, CarrierHitEffect = 1701, InterceptorBombing = 1702, InterceptorEvolution = 1704, IceDroneEffect = 1801, FreezeEffect = 1802, FrostDisruptionDebuff = 1803, FrostExplosion = 1804, FrostTeleportStart = 1805, FrostTeleportEnd = 1806, VFX_Frost_Ice_Explo = 1807, TerranMonsterDie = 1900, VoidMonsterDie = 1901, ZergMonsterDie = 1902, VFX_Protoss_Monster_Die = 1903, VFX_Ice_Monster_Die = 1904, VFX_Protoss_Common6_Explo = 1905, VFX_Fire_Monster_Die = 1906, VFX_Sea_Monster_Die = 1907, VFX_Terran_Boss_Charge = 2000, VFX_Terran_Boss_Laser = 2001, VFX_Split_Start = 2002, VFX_Terran_Boss_Teleport_End = 2003, VFX_Terran_Boss_Die = 2004, VFX_Terran_Boss_Hit_Normal = 2005, VFX_Terran_Boss_Hit_Charge = 2006, VFX_Unit_Spawn = 2100, VFX_Unit_Upgrade = 2101, VFX_Bunker_Crack = 2102, VFX_Bunker_Dissolve = 2103, VFX_Frost_Hit = 2200, VFX_Vessel_Hit = 2201, VFX_ChainVFX_Hit_Explo = 2202, VFX_Ninja_Hit = 2300, VFX_Ninja_Explo = 2301, VFX_Shuriken_Hit = 2302, VFX_Stun = 2303, VFX_Ninja_Hit_Skin = 2304, VFX_Ninja_Hit_Skin2 = 2305, VFX_Ninja_Hit_Skin3 = 2306, VFX_Thor_Hit = 2400, VFX_Protoss_Common3_Laser = 2500, VFX_Protoss_Common4_Stealth = 2501, VFX_Void_Common4_Explo = 2502, VFX_Protoss_Common5_Speed = 2504, VFX_Ice_Common5_Bite = 2505, BunkerFreeze = 2600, VFX_Zerg_Elite2_Swarm = 2601, VFX_Zerg_Boss_Spawn = 2602, VFX_Zerg_Boss_Die = 2603, VFX_Void_Boss_Die = 2604, VFX_Protoss_Elite_Spawn = 2605, VFX_Protoss_Boss_Die = 2606, VFX_Fire_Boss_Die = 2607, VFX_Ice_Boss_Die = 2608, VFX_Ice_Icicle_Die = 2609, VFX_Bunker_Wave = 2610, VFX_Bunker_Skin_Skill_d = 2611, VFX_Stella_Boss_Hand_Laser = 2700, VFX_Immunity_Visual = 2800, VFX_Module_Enemy_Slowdown = 2900, VFX_Module_Enemy_Damage = 2901, VFX_LuckyEnemy_Shiny = 2902, MinionConeAttack = 3000, MinionConeAttackSkill = 3001, MinionHeroBuff = 3002, MinionZealotAoe = 3003, MinionTurtleAoe = 3004, MinionBattleCruiserAoe = 3005, MinionGhostHit = 3006, MinionGhostSkillHit = 3007, MinionGhostSkillRange = 3008, VFX_Minion_Pelk_Hit_Range = 3010, VFX_Minion_Pelk_Skill_KnockBack = 3011, VFX_Minion_Pelk_Skill_Cross = 3012, VFX_Minion_Dark_Trap_Explo = 3014, VFX_Minion_Dark_Trap_Black = 3015, VFX_Vessel_Relic_Hit = 3016, VFX_Vessel_Relic_Explo = 3017, VFX_Thor_Relic_Skill = 3018)
// clang-format on
CB_ENUM(EEffectQuality, int32_t, Low = 0, Medium = 1, High = 2)

// The three axes of the definitions; the battle is flat, so z of a position is dropped and only z
// of a rotation turns the picture.
struct EffectVector3 {
    // Zeros are neutral for an offset or a random spread, which are added; a scale is multiplied,
    // so the row's scale starts from ones instead.
    float x = 0, y = 0, z = 0;
    FIELDS(x, y, z)
};
// The default of 0 to 0 fails the test that a play makes on it (0 < min < max), so a range left
// unset changes nothing.
struct EffectRange {
    float x = 0, y = 0;  // min, max
    FIELDS(x, y)
};

// A play keeps a pointer to its row and reads it until it completes, so the row must neither move
// nor change meanwhile: the running time is read after preDelay, postDelay later still, and
// positionOffset on each followed frame. With preDelay 0.2, duration 1 and postDelay 0.5, the
// particles start at 0.2 s and the object goes back to its pool at about 1.7 s.
struct EffectDataSO {
    int32_t effectID = 0;
    bool optimizationSetting = false;  // optional: skipped at Medium quality
    std::string effectName;
    // Also decides the parenting: the four types that IsDebuffEffectType lists are placed without
    // a parent, even when the caller passes one.
    EEffectType effectType = EEffectType::None;
    std::string templatePath;
    // Seconds. The object is already placed, turned and scaled when this wait begins; only the
    // particles wait. A stop during it ends the play before they start.
    float preDelay = 0;
    // A caller's custom duration replaces this only when above 0: with 0.5 here, a custom 2 runs
    // for 2 s, while a custom 0 or -1 still runs for 0.5 s.
    float duration = 0;  // 0: until the particles die out; below 0: until stopped
    // Seconds between the end of the running time and the return to the pool. The particles are
    // not stopped until it has passed; a stop cuts it short.
    float postDelay = 0;
    // Added in world axes, at the start and again each frame to a followed target's position, so
    // it does not turn or scale with the target: a target at (3, 1) with offset (0, 0.5) puts the
    // effect at (3, 1.5).
    EffectVector3 positionOffset;
    // In degrees. A rotation passed by the caller replaces it and turns off the random spread as
    // well.
    EffectVector3 rotation;
    bool useRandomRotation = false;
    // Half-widths around rotation, not a min and max: rotation.z 90 with 30 here gives a turn
    // between 60 and 120 degrees.
    EffectVector3 randomRotationRange;
    // A vector shorter than kMinScaleLength, such as all zeros, is played as (1, 1, 1). A scale
    // passed by the caller skips this check and the random factor.
    EffectVector3 scale{1, 1, 1};
    bool useRandomScale = false;
    // One factor is drawn for all axes, so proportions hold: scale (2, 2, 1) with a drawn 1.5
    // shows at (3, 3). Equal ends, such as 1.2 to 1.2, count as no range and leave the scale as it
    // is.
    EffectRange randomScaleRange;
    int32_t sortingOrder = 0;
    // Empty means "Default". Each play writes it to every drawable under the effect, so layers set
    // in the template do not survive.
    std::string sortingLayer;
    bool followParent = false;
    int32_t poolInitialSize = 0;
    int32_t poolMaxSize = 0;
    std::vector<std::string> customParameters;
    std::vector<float> customValues;
    FIELDS(effectID, optimizationSetting, effectName, effectType, templatePath, preDelay, duration, postDelay,
           positionOffset, rotation, useRandomRotation, randomRotationRange, scale, useRandomScale,
           randomScaleRange, sortingOrder, sortingLayer, followParent, poolInitialSize, poolMaxSize,
           customParameters, customValues)
};

}  // namespace cb
