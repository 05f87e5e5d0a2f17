// The Stormcaller: a unit that charges for a second as its cooldown runs out, waits charged until an
// enemy is in range, then launches a storm that hops from enemy to enemy. Around that main attack it
// adds a phantom storm, a burst of storms on every fourth launch, charged extra attacks from chips,
// electric orbs after enough storm hits, and the mini storms that spring up at paralysed or damaged
// enemies, in the ultra energy ring and wherever another unit asks for one.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "battle/units/family/family_unit_controller.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/ordered_map.h"

namespace engine {
class Node;
}

namespace cb {

class EffectManager;
class ElectricOrbController;
class ObjectPoolManager;
class ProjectileEffectController;
struct SkinSkillEffectConfigSO;
class StormProjectileController;
struct TemplerDataSO;
template <class T>
class ObjectPool;

class TemplerController : public FamilyUnitController {
public:
    // Sizes for the storm pool, used alike for the default storm and for a skin's storm.
    static constexpr int kStormPoolCapacity = 10;
    static constexpr int kStormPoolMaxSize = 50;
    // Has two uses: charging begins when this much cooldown is left, and the charge lasts this
    // long.
    static constexpr float kChargeSeconds = 1.0f;
    // Counted from the start of the charge, so after a full one-second charge about 10 seconds of
    // waiting remain.
    static constexpr float kChargedWaitLimitSeconds = 11.0f;
    // Time between a launch and the return to idle. For a main attack the cooldown starts after
    // it, which adds a second to the time between two launches.
    static constexpr int kAttackTailMs = 1000;
    static constexpr int kMultiAttackStepMs = 200;
    // Matches kChargeSeconds. A longer value wouldn't lengthen the charge, because
    // UpdateChargingCycle moves any charge into the wait after kChargeSeconds.
    static constexpr int kExtraChargeMs = 1000;
    static constexpr int kExtraAimMs = 100;
    static constexpr int kExtraAttackDelayMs = 500;
    static constexpr float kMiniStormReach = 2.5f;
    static constexpr float kMiniStormSpeedFactor = 0.5f;
    static constexpr int kMiniStormBounces = 3;
    static constexpr int kUltraRingCount = 10;
    static constexpr float kUltraRingRadius = 1.5f;
    static constexpr float kParalysedStormInterval = 1.0f;
    static constexpr float kDamagedStormInterval = 0.5f;

    // Template parts. The storm, visuals and orb are templates named by path; the spawn point and
    // the animator are nodes of the unit's own template.
    std::string _stormProjectilePrefab = "Prefabs/Projectiles/StormProjectile";
    std::string _normalEffectPrefab;
    std::string _phantomEffectPrefab;
    std::string _miniStormEffectPrefab;
    // May be left empty, in which case CreatePools loads no orb template.
    std::string _electricOrbPrefab;
    std::string _skinSkillEffectConfigPath = "SOs/SO/SkinSystem/SkinSkillEffectConfig";
    // Where storms start and the indicator stands. Left unset, it becomes the unit's own node
    // during initialization.
    engine::Ref<engine::Node> _projectileSpawnPoint;
    // Switches knockback for burst storms; the other kinds follow the knockback card instead.
    bool _knockbackOnAllLightningEnabled = false;
    float _knockbackForce = 5;
    int32_t _electricOrbAttackRequired = 36;
    // Fires a volley of orbs after each successful main or extra launch, whatever skin skills are
    // equipped.
    bool _testMode_InstantElectricOrb = false;
    // Overwrites _electricOrbCount at such a launch, so the count from the skin is lost while the
    // test mode is on.
    int32_t _testMode_OrbCount = 3;
    // Lists the same twelve fields as the copy constructor; a new template field belongs in both.
    FIELDS(_stormProjectilePrefab, _normalEffectPrefab, _phantomEffectPrefab, _miniStormEffectPrefab,
           _electricOrbPrefab, _skinSkillEffectConfigPath, _projectileSpawnPoint,
           _knockbackOnAllLightningEnabled, _knockbackForce, _electricOrbAttackRequired,
           _testMode_InstantElectricOrb, _testMode_OrbCount)

    TemplerController() = default;
    // Written out because a copy must not share the pools, trackers or running state of its
    // source.
    TemplerController(const TemplerController& other);

    EUnitType UnitType() const override { return EUnitType::Templer; }
    EAttackType AttackType() const override { return EAttackType::Projectile; }
    EUnitRaceType UnitRace() const override;
    bool CanDetectStealth() const override { return false; }
    ERelicSkillType RelicSkillType() const override { return ERelicSkillType::TemplerMultiHit; }

    // The base set-up finishes before the Templer's own steps begin.
    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    void ActivateUltraEnergyMode() override;
    using FamilyUnitController::TryTriggerAdditionalAttacks;
    // Ignores its argument and forwards to the base version without one. Declaring this overload
    // would hide that version, hence the using line above.
    void TryTriggerAdditionalAttacks(BaseEnemyController* originalTarget);
    void OnApplyRelicRankEffect(const RelicSkillDataData& data) override;

    // Card hooks, called by the Templer's card effect processor.
    void ModifyDamageMultiplier(float multiplier);
    void ModifyDamageDecreaseMultiplier(float multiplier);
    void ModifyCooldown(float accelerationMultiplier);
    // Takes a percentage, where ModifyCooldown takes a speed factor: 20 here equals 1.25 there.
    void DecreaseCooldown(float decreasePercent);
    // Takes a fraction, so 0.2 means 20 percent more, and repeated calls multiply.
    void ModifyStormSpeed(float multiplier);
    void EnableStormPhantom();
    void EnableMiniStormOnParalysis();
    // A later call replaces the chance instead of adding to it.
    void EnableParalysisEffect(int32_t percent);
    void ModifyParalysisDuration(float multiplier);
    void ModifyAncientUnitAttackSpeed(float multiplier);
    void SetLightningOnHitChance(float chance);
    void EnableMaxHealthDamageOnParalysis();
    // Adds to a running total that goes into the bounce count at launch.
    void ModifyLightningBounceCount(int32_t additionalBounces);
    void EnableMiniLightningOnHit(int32_t triggerCount);
    void EnableMiniLightningOnDamage(float duration);
    void EnableRadiationTrailOnPath(float duration);
    void EnableParalysisToMiniLightning(float percent);
    void ModifyMiniLightningDamage(float additionalDamagePercent);
    void EnableKnockbackToAllLightning(float knockbackForce);

    // What its storms call back.
    void OnProjectileHitEnemy();
    void AddParalyzedEnemyForMiniStorm(BaseEnemyController* enemy, float duration);
    void AddDamagedEnemyForMiniLightning(BaseEnemyController* enemy);
    void CreateUltraEnergyMiniLightnings(engine::Vec2 position);
    void RequestFloatingLightning(engine::Vec2 position);
    // The travelling visual of a storm: attached, swapped at each hit, handed back.
    engine::Node* CreateProjectileEffect(engine::Node* parent, bool isPhantom, bool isMiniStorm);
    engine::Node* SwitchProjectileEffect(engine::Node* projectileTransform, engine::Node* currentEffect,
                                         bool isPhantom, bool isMiniStorm);
    void ReturnEffectToPool(engine::Node* effect);
    // A mini storm at a point where an enemy of this side stands; the hero, Thor and the Dragoon ask
    // for them too.
    void CreateMiniStormAtPosition(engine::Vec2 position);
    // One volley of electric orbs at random enemies in range.
    void TriggerElectricOrbs();

    // Read by storms at each hit, and by the tests.
    const TemplerDataSO* TemplerData() const { return _templerData; }
    float StormSpeed() const { return _currentStormSpeed; }
    int32_t BounceCount() const { return _currentBounceCount; }
    int32_t AdditionalBounceCount() const { return _additionalBounceCount; }
    float BounceRange() const { return _currentBounceRange; }
    float ProjectileSpeed() const { return _currentProjectileSpeed; }
    bool IsParalysisEnabled() const { return _paralysisEffectEnabled; }
    float ParalysisDurationMultiplier() const { return _paralysisDurationMultiplier; }
    bool IsStormPhantomEnabled() const { return _stormPhantomEnabled; }
    float AncientUnitSpeedMultiplier() const { return _ancientUnitSpeedMultiplier; }
    float DamageMultiplier() const { return _damageMultiplier; }
    int32_t RelicMultiHitCount() const { return _relicMultiHitCount; }
    float RelicMultiHitDamagePercent() const { return _relicMultiHitDamagePercent; }
    float RelicMultiHitInterval() const { return _relicMultiHitInterval; }
    bool RelicParalysisExtraDamageEnabled() const { return _relicParalysisExtraDamageEnabled; }
    float RelicParalysisExtraDamagePercent() const { return _relicParalysisExtraDamagePercent; }
    bool RelicChainDamageBoostEnabled() const { return _relicChainDamageBoostEnabled; }
    float RelicChainDamageBoostPercent() const { return _relicChainDamageBoostPercent; }
    bool IsCharging() const { return _isCharging; }
    bool IsChargingWait() const { return _isChargingWait; }
    bool IsShowingChargeIndicator() const { return _isShowingProjectile; }
    size_t TrackedParalysedCount() const { return _paralyzedEnemies.size(); }
    // Null until set-up has loaded a storm; with a skin that brings its own storm, it returns that
    // one.
    StormProjectileController* StormTemplate() const;

protected:
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override;
    void AttackTarget(BaseEnemyController* target) override;
    // Empty because the launch runs from AttackTarget, which the charge cycle calls.
    void ExecuteAttack(BaseEnemyController*) override {}
    void OnForceStop() override;
    void SetupComponents() override;
    // Nothing to do here: the skin's storm is looked up during initialization.
    void SkinEquipped() override {}
    void Cleanup() override;
    std::span<const std::string_view> AnimationStates() const override;
    AdditionalAttackTiming GetAdditionalAttackTiming() const override;
    engine::Task<> MakeAdditionalAttack(EnemyRef target) override;

private:
    // An enemy remembered across frames, with the life it was in.
    struct TrackedEnemy {
        EnemyRef enemy;
        // The enemy's SpawnVersion when it was tracked; Valid compares it with the current one.
        uint32_t spawnVersion = 0;
        float trackedUntil = 0;
        float lastStormTime = 0;
        bool hasStormTime = false;
        bool Valid() const;
    };

    // Set-up steps.
    void ReadChipEffects();
    // Must run before LoadSkinStorm, which needs the pool manager found here.
    void CreatePools();
    void ReadSkinSkills();
    void LoadSkinStorm();
    // Must run after LoadSkinStorm, or the indicator would show the default storm instead of the
    // skin's.
    void CreateChargeIndicator();

    // The charging cycle and the attacks.
    void UpdateChargingCycle();
    void StartCharging();
    void EnterChargedWait();
    void AimIndicatorAt(BaseEnemyController* enemy);
    void ShowIndicator(bool show);
    engine::Task<> LaunchStormProjectileImmediate(EnemyRef target);
    // More than a change of state: it also restarts the cooldown and uses up the pending
    // reduction.
    void ResetAttackState();
    void LaunchStormProjectile(BaseEnemyController* target);
    void LaunchPhantomStorm(BaseEnemyController* originalTarget);
    engine::Task<> TriggerMultiAttackEveryFourth(EnemyRef originalTarget, int32_t attackCount);
    void LaunchStormProjectileForMultiAttack(BaseEnemyController* target);
    BaseEnemyController* GetNearestEnemyExcludingMultiple(const std::vector<EnemyRef>& excluded);
    engine::Task<> PerformAdditionalAttackWithCharging(EnemyRef target);
    StormProjectileController* TakeStorm(engine::Vec2 position);
    // MainOrPhantom also covers the charged extra attacks. The kind affects the paralysis roll and
    // the choice of knockback settings.
    enum class LaunchKind { MainOrPhantom, MultiAttack };
    void HandOptions(StormProjectileController* storm, LaunchKind kind);
    bool LaunchStormAt(BaseEnemyController* target, LaunchKind kind);
    void ApplyAncientUnitSpeed();
    // To be asked after each pause in a coroutine, before the unit's state is touched again.
    bool UnitGone() const;
    engine::Vec2 SpawnPosition() const;

    std::vector<EnemyRef> SelectTargetsForElectricOrbs(const std::vector<EnemyRef>& eligible, size_t count);
    void SpawnElectricOrb(engine::Vec2 from, BaseEnemyController* target);

    // The mini storm trackers.
    void UpdateParalysisTracker();
    void UpdateDamageTracker();

    // Null when the row holds another type; UnitRace then answers Human and the data-driven set-up
    // is skipped.
    const TemplerDataSO* _templerData = nullptr;
    // Must stay in step with _stormProjectilePool: whoever replaces one replaces the other.
    engine::Ref<StormProjectileController> _stormTemplate;
    engine::Ref<ElectricOrbController> _electricOrbTemplate;
    const SkinSkillEffectConfigSO* _skinSkillEffectConfig = nullptr;
    PoolRef<ObjectPool<StormProjectileController>> _stormProjectilePool;
    engine::Ref<ObjectPoolManager> _objectPoolManager;
    engine::Ref<EffectManager> _effectManager;

    int32_t _currentBounceCount = 0;
    float _currentBounceRange = 0;
    float _currentProjectileSpeed = 0;
    // Fed by the horde buff and the bounce card together, and kept apart from the count read from
    // the data.
    int32_t _additionalBounceCount = 0;
    // A factor handed out through StormSpeed. The speed given to a storm at launch is
    // _currentProjectileSpeed.
    float _currentStormSpeed = 1;
    float _damageMultiplier = 1;

    bool _paralysisEffectEnabled = false;
    int32_t _paralysisEffectChance = 0;
    float _paralysisDurationMultiplier = 1;
    bool _stormPhantomEnabled = false;
    bool _miniStormOnParalysisEnabled = false;
    bool _maxHealthDamageOnParalysis = false;
    // The product of all cards so far: 0.2 twice makes 1.44.
    float _ancientUnitSpeedMultiplier = 1;
    // Has no switch of its own; zero means off.
    float _lightningOnHitChance = 0;
    bool _miniLightningOnHitEnabled = false;
    int32_t _miniLightningTriggerCount = 0;
    bool _miniLightningOnDamageEnabled = false;
    float _miniLightningDamageTrackingDuration = 2;
    bool _radiationTrailEnabled = false;
    float _radiationTrailDuration = 2;
    bool _paralysisOnMiniLightningEnabled = false;
    float _miniLightningParalysisPercent = 0;
    float _miniLightningParalysisDuration = 1;
    float _miniLightningDamageMultiplier = 0;
    // Set by the knockback card, and despite the name it decides whether main, extra and phantom
    // storms knock back.
    bool _paralyzingEnabled = false;
    // The knockback force that goes with the flag above.
    float _paralyzingChange = 5;
    bool _applySlowEnabled = false;
    float _slowDuration = 0;
    bool _delayedMiniLightningEnabled = false;
    float _delayedMiniLightningDelay = 0;
    int32_t _delayedMiniLightningCount = 0;

    // Storms per burst; zero turns the burst off and stops the launch counter.
    int32_t _multiAttackEveryFourthCount = 0;
    // Launches since the last burst, between 0 and 3 once a launch is done.
    int32_t _attackCount = 0;
    bool _hasElectricOrbSkill = false;
    int32_t _electricOrbCount = 0;
    int32_t _electricOrbAttackCounter = 0;

    int32_t _relicMultiHitCount = 0;
    float _relicMultiHitDamagePercent = 0;
    float _relicMultiHitInterval = 0;
    bool _relicParalysisExtraDamageEnabled = false;
    float _relicParalysisExtraDamagePercent = 0;
    bool _relicChainDamageBoostEnabled = false;
    float _relicChainDamageBoostPercent = 0;

    // Holds references to launched storms, phantoms included; inactive ones are removed on the
    // next update.
    std::vector<engine::Ref<StormProjectileController>> _activeProjectiles;
    // Keyed by enemy instance; each entry also holds the life it was tracked in.
    engine::OrderedMap<const BaseEnemyController*, TrackedEnemy> _paralyzedEnemies;
    engine::OrderedMap<const BaseEnemyController*, TrackedEnemy> _damagedEnemiesForMiniLightning;

    // Owned by this unit in practice: it is cloned without a parent and destroyed in Cleanup.
    // While it is empty the charge cycle doesn't run.
    engine::Ref<engine::Node> _feedbackProjectileInstance;
    bool _isShowingProjectile = false;
    bool _isCharging = false;
    bool _isChargingWait = false;
    // Game clock time of the last charge start, set to zero by a reset.
    float _chargingStartTime = 0;

    std::vector<EnemyRef> _detectedBuffer;
    // Scratch space that the phantom and burst target searches both refill. Its contents hold
    // until the next scan, so don't keep them across a pause or a call that scans again.
    std::vector<EnemyRef> _factionScanBuffer;
};

}  // namespace cb
