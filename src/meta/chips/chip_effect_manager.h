// The chip effects in force in a battle: the global ones and those applied to each unit, for the
// player's side and, in the duel mode, the opponent's. Only what the battle reads is declared so far.
#pragma once
#include <cstdint>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "engine/values/enum_names.h"

namespace cb {

class Chip;

// clang-format off
CB_ENUM(EChipEffectType, int32_t, None = 0, ExplosionDamagePercent = 101, ImpactDamagePercent = 102, TurretDamagePercent = 103, TurretBasicDamagePercent = 104, TurretRangeDamageAndArea = 105, TurretMissileCountAndDamage = 106, BunkerDefense = 201, BunkerCriticalDamageBoost = 202, BunkerCriticalDefense = 203, BunkerCriticalImmunity = 204, BunkerReflectShield = 205, BunkerProximityDamagePercent = 206, BunkerHealOnCardSelection = 207, BunkerHealOnKill = 208, BunkerHealOnEliteBossKill = 209, AttackPowerFlat = 301, AttackPowerPercent = 302, AttackPowerPerPlayerLevel = 303, CriticalRatePercent = 401, CriticalDamagePercent = 402, CriticalMaxHealthDamage = 403, ProcCriticalDamage = 404, FullHealthCriticalDamage = 405, AllDamagePercent = 501, AllDamagePercentWithCardBonus = 502, AllDamageRandomRange = 503, DebuffDurationPercent = 504, EliteBossDamageBoost = 505, HumanRaceDamagePercent = 506, AlienRaceDamagePercent = 507, AncientRaceDamagePercent = 508, MachineRaceDamagePercent = 509, NatureRaceDamagePercent = 510, UnitCooldownAcceleration = 511, DragoonCooldownAcceleration = 512, TemplerCooldownAcceleration = 513, ArchonCooldownAcceleration = 514, DeployedUnitDamageBoost = 515, AdditionalAttackOnAttack = 516, TurretSmallMissileOnKill = 517, TurretIgniteDuration = 518, TurretMaxHealthBurn = 519, MarineDamagePercent = 520, HeroProjectileCountAndDamage = 521, HeroPenetrationAndDamage = 522, HeroDamageTypeNature = 523, HeroDamageTypeNatureWithDamage = 524, HeroParalysisProc = 525, NinjaDamagePercent = 526, HeroSteampackChargeOnKill = 527, NinjaDamageAndParalyze = 528, NinjaExtraAttackLimit = 529, NinjaShadowClone = 530, DragoonDamagePercent = 531, DragoonDurationPercent = 532, DragoonProcAuxiliaryLaser = 533, DragoonRefractionOnSlow = 534, DragoonMaxHealthReductionOnParalysis = 535, MarauderDamagePercent = 536, MarauderExplosionRangePercent = 537, MarauderFloatingLightningCount = 538, MarauderAttackCountDamageBoost = 539, ArchonDamagePercent = 540, ArchonDurationSeconds = 541, ArchonDebuffDurationPercent = 542, ArchonProcAuxiliaryLaser = 543, ThorDamagePercent = 544, ThorAdditionalAttackOnHit = 545, DrFrostDamagePercent = 546, DrFrostRangePercent = 547, DrFrostIntervalPercent = 548, DrFrostDurationSeconds = 549, VesselDamagePercent = 550, VesselBounceStackDamage = 551, VesselSpeedPercent = 552, VesselDurationSeconds = 553, VesselShockwaveOnHitCount = 554, AirManDamagePercent = 555, AirManTractionPercent = 556, AirManVulnerableSpread = 557, AirManIgnitedMaxHealthDamage = 558, TemplerDamagePercent = 559, TemplerBounceRangePercent = 560, TemplerApplySlow = 561, CarrierDamagePercent = 562, CarrierInterceptorAttackCount = 563, CarrierInterceptorPenetration = 564, CarrierInterceptorEvolution = 565, CarrierInterceptorPulseOnHit = 566, CarrierInterceptorApplyWounded = 567, AirManProjectileDistancePercent = 568, MarauderShockAndMineIgnite = 569, TemplerDelayedMiniLightning = 570, AdditionalCardRefresh = 571, CardSelectionOnStageStart = 572, AcquireCardOnStageStart = 573, PromotionCardProbabilityPercent = 574, HighHealthDamageBonus = 575, DebuffedTargetDamageBonus = 576, EliteBossTargetDamageBonus = 577, BunkerWaveOnHealthLoss = 578, BunkerWaveKillCooldownAcceleration = 579, EarlyGameDamageBoost = 580, AllSplashDamagePercent = 581, IgnoreDamageReductionProc = 582, AttackingEnemyCountDamageBoost = 583, MarineStartingCardSelections = 584, TurretStartingCardSelections = 585, ArchonStartingCardSelections = 586, DrFrostStartingCardSelections = 587, MarauderStartingCardSelections = 588, TemplerStartingCardSelections = 589, DragoonStartingCardSelections = 590, VesselStartingCardSelections = 591, CarrierStartingCardSelections = 592, NinjaStartingCardSelections = 593, ThorStartingCardSelections = 594, AirManStartingCardSelections = 595, AllAttackMaxHealthDamage = 596, VesselSplitOnHalfDuration = 597, AirManMiniLightningOnParalysis = 598, BunkerWaveDamagePercent = 599, TurretMissileChainOnHit = 600, UnitPenetrationBonus = 601, HeroPenetration = 602, EnemySlowAfterNodeKill = 603, ReviveOnGameOver = 604, DamagePerMin = 605, EnemySturnOnCardSelect = 606, DamageAfterRevive = 607, DamageBonus = 608, AttackPowerUpPerNodeKill = 609, BunkerWaveAttackCooldownAcceleration = 610, EnemyStunOnFirstGameOver = 611, MoveSpeedDownPerMinute = 612, CriticalPerMaxHealthDamage = 613, BunkerWaveOnFewSecond = 614, AllAttackPerMaxHealthDamage = 615, ThorHammerDurationSeconds = 616, ThorHammerRangePercent = 617, ThorHammerCircularSlashOnEnd = 618, CarrierMechaDroneKillDamageBoost = 619, CarrierMechaDronePerCardSelection = 620, AirManThirdHitCurrentHealthDamage = 621, NinjaExecuteLowHealth = 622, NinjaConsecutiveHitDamage = 623)
// clang-format on

struct AppliedChipEffect {
    EChipEffectType effectType = EChipEffectType::None;
    float effectValue = 0;
    float subEffectValue = 0;
};

class ChipEffectManager : public BaseManager {
public:
    // While set, every chip query answers with the duel opponent's chips.
    bool OpponentFieldActive = false;

    const std::vector<AppliedChipEffect>& GlobalChipEffects() const;
    std::vector<AppliedChipEffect> GetGlobalChipEffects(bool isOpponent) const;
    std::vector<AppliedChipEffect> GetAppliedEffects(EUnitType unitType, bool isOpponent) const;
    std::vector<AppliedChipEffect> GetAppliedEffects(EUnitType unitType) const;
    float GetTotalEffectValue(EUnitType unitType, EChipEffectType type, bool isOpponent) const;
    float GetTotalSubEffectValue(EUnitType unitType, EChipEffectType type, bool isOpponent) const;
    bool HasEffect(EUnitType unitType, EChipEffectType type, bool isOpponent) const;
    // Each applied effect of the type on its own, the unit's first, then the global ones.
    std::vector<AppliedChipEffect> GetEffectsOfType(EUnitType unitType, EChipEffectType type,
                                                    bool isOpponent) const;
    void SetVanguardChipContext(const std::vector<Chip>* playerChips, const std::vector<Chip>* opponentChips);
    void ClearVanguardChipContext();
};

// Sets the side flag for a scope and puts the earlier value back, also when the scope ends by an
// exception; nothing without the service.
class OpponentSetScope {
public:
    OpponentSetScope(ChipEffectManager* chips, bool isOpponent) : _chips(chips) {
        if (!_chips) return;
        _previous = _chips->OpponentFieldActive;
        _chips->OpponentFieldActive = isOpponent;
    }
    ~OpponentSetScope() {
        if (_chips) _chips->OpponentFieldActive = _previous;
    }
    OpponentSetScope(const OpponentSetScope&) = delete;
    OpponentSetScope& operator=(const OpponentSetScope&) = delete;

private:
    ChipEffectManager* _chips;
    bool _previous = false;
};

}  // namespace cb
