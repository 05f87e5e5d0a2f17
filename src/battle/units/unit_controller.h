// The base of every player unit in battle, the hero and the eleven battle units, and the handle
// through which cards, chips, relics, skins and modes change a unit. It runs the attack loop of
// every frame (may the unit attack, has its cooldown elapsed, which enemy to hit, then the unit's
// own attack), keeps the cooldown clock that others may shorten, asks the detection registry for
// targets (also on the opponent's half of the duel field) and the damage calculator for damage.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "battle/damage/damage_types.h"
#include "battle/units/unit_row.h"
#include "battle/units/unit_types.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "meta/relics/relic_manager.h"

namespace cb {

class BaseEnemyController;
class BaseSystemManager;
class CooldownAccelerationManager;
class DamageCalculationManager;
class DetectionManager;

class UnitController : public engine::Component {
public:
    // Whether an equipped Mythic relic gave this unit its relic skill for this battle, and its rank.
    bool HasRelicSkill() const { return _hasRelicSkill; }
    int32_t RelicSkillRank() const { return _relicSkillRank; }
    using EnemyRef = engine::Ref<BaseEnemyController>;

    static constexpr int MARINE_ULTRA_ENERGY_UNLOCK_RANK = 8;
    // The reach of the targets that some units pick beyond their own range.
    static constexpr float kPriorityTargetMaxRange = 14.0f;
    static const std::map<EUnitType, int32_t>& UltraEnergyUnlockLevels();

    EUnitState CurrentState = EUnitState::Idle;
    int32_t SlotIndex = 0;
    bool IsInitialized = false;
    float BaseDamage = 0;
    float BaseCooldown = 0;  // seconds of game time between two attacks
    float BaseRange = 0;     // measured from the bunker
    bool IsFlipSprite = false;
    bool IsOpponent = false;
    bool IsUltraEnergyMode = false;

    virtual EUnitType UnitType() const = 0;
    virtual EAttackType AttackType() const = 0;
    virtual bool CanAttack() const {
        return CurrentState != EUnitState::Moving && CurrentState != EUnitState::Dead;
    }
    virtual EUnitRaceType UnitRace() const { return EUnitRaceType::Human; }
    virtual bool CanDetectStealth() const = 0;
    virtual ERelicSkillType RelicSkillType() const { return ERelicSkillType::None; }
    bool IsAlive() const { return CurrentState != EUnitState::Dead; }

    // The unit's whole set-up from its row; awaits InitializeBase, then its own set-up.
    virtual engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) = 0;
    virtual void ForceStopAllActions();
    virtual void ReduceCooldown(float seconds);
    virtual void AccelerateCooldown(float accelerationPercent);
    virtual void ActivateUltraEnergyMode();

    // Targets.
    EnemyRef GetNearestEnemy();
    EnemyRef GetPriorityTarget();
    EnemyRef GetPriorityTargetMaxRange();
    bool IsUltraEnergyUnlocked() const;
    static engine::Vec2 GetMarineGunDirection();

    // Damage and critical rolls.
    virtual DamageResult CalculateCurrentDamage(float percentageModifiers, float additionalDamage,
                                                engine::Vec2 targetPosition);
    virtual float CalculateExplosionDamage(float percentageModifiers, engine::Vec2 targetPosition);
    virtual bool CalculateCriticalHit(EUnitType unitType, bool isSteampackActive);
    virtual bool CalculateCriticalHit(EUnitType unitType, float additionalCritChanceBonus,
                                      bool isSteampackActive);
    static bool CalculateCriticalHitStatic(EUnitType unitType, bool isSteampackActive, bool isOpponent);
    static bool CalculateCriticalHitStatic(EUnitType unitType, float additionalCritChanceBonus,
                                           bool isSteampackActive, bool isOpponent);
    void NotifyAttackToHordeDungeon();

    // The hero's own steampack flag; false for every other unit.
    virtual bool SteampackState() const { return false; }

    // The cooldown clock, for tests and the hero.
    float LastAttackTime() const { return _lastAttackTime; }
    float PendingCooldownReduction() const { return _pendingCooldownReduction; }
    float CooldownAcceleration() { return GetCooldownAcceleration(); }

protected:
    engine::Task<> InitializeBase(int32_t slotIndex);
    virtual void OnForceStop() {}
    virtual engine::Task<> InitializeUnitSpecific(UnitRow unitData) = 0;
    virtual void UpdateUnitSpecific() = 0;
    virtual void AttackTarget(BaseEnemyController* target) = 0;
    virtual bool CanAttackNow();
    virtual void ExecuteAttack(BaseEnemyController* target);
    virtual void InitializeRelicSkills();
    virtual void ApplyRelicSkillEffect();
    virtual void OnApplyRelicRankEffect(const RelicSkillDataData&) {}
    virtual void SetupComponents() {}
    virtual void StartBehavior();
    virtual void SkinEquipped();
    virtual void Cleanup() {}

    void Awake() override { SetupComponents(); }
    void Start() override;
    void Update() override;
    void OnDestroy() override { Cleanup(); }

    // Queries of the unit's own half of the field.
    std::vector<EnemyRef> GetEnemiesInRangeFieldAware(float range, bool canDetectStealth);
    EnemyRef GetNearestEnemyFieldAware(float range, bool canDetectStealth, engine::Vec2 originPosition);
    EnemyRef GetPriorityTargetFieldAware(float range, bool canDetectStealth, bool enablePriorityTarget,
                                         engine::Vec2 originPosition);
    std::vector<EnemyRef> GetFieldAliveEnemies();
    // The same into a list the caller has (a ScratchList for a walk that hits).
    void GetFieldAliveEnemies(std::vector<EnemyRef>& out);
    static bool IsTargetStillValid(const EnemyRef& target, uint32_t capturedSpawnVersion);

    float GetAcceleratedElapsedTime();
    // The acceleration service's total for this unit; a unit with a factor of its own adds it.
    virtual float GetCooldownAcceleration();
    static bool GetPriorityTargetSetting();
    void CalculateBaseDamage(float percentageModifiers, float additionalDamage);
    static void NotifyCriticalHitToHordeDungeonStatic(EUnitType unitType);

    DetectionManager* GetDetectionManager();
    BaseSystemManager* GetBaseSystemManager();
    DamageCalculationManager* GetDamageCalculationManager();
    CooldownAccelerationManager* GetCooldownAccelerationManager();
    RelicManager* GetRelicManager();

    engine::Vec2 WorldPosition() const;

    float _lastAttackTime = 0;
    float _pendingCooldownReduction = 0;
    bool _hasRelicSkill = false;
    std::vector<RelicSkillDataData> _relicSkillDataList;
    int32_t _relicSkillRank = 0;

private:
    void UpdateUnit();
    EnemyRef OpponentNearest(float range) const;

    engine::Ref<DetectionManager> _detectionManager;
    engine::Ref<BaseSystemManager> _baseSystemManager;
    engine::Ref<DamageCalculationManager> _damageCalculationManager;
    engine::Ref<CooldownAccelerationManager> _cooldownAccelerationManager;
    engine::Ref<RelicManager> _relicManager;
};

}  // namespace cb
