// Thor: a battle unit that throws one spinning hammer along the hero's aim per attack. The target
// only decides whether the throw happens; the hammer strikes the first enemy it meets, spins
// there dealing ticks, and goes back to its pool. Thor then lets its relic blast go off where the
// hammer ended, restarts its cooldown and tries its chip extra attacks. Cards switch on lightning
// fields, wrath lightning and rupture lasers; other units borrow its wrath lightning and mini
// hammer.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/damage/damage_types.h"
#include "battle/units/enemy_handle.h"
#include "battle/units/thor/hammer_projectile.h"
#include "battle/units/thor/lightning_field.h"
#include "battle/units/thor/thor_pulse_circle_config.h"
#include "battle/units/thor/wrath_lightning.h"
#include "battle/units/unit_controller.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/completion_source.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace cb {

class EffectManager;
class ObjectPoolManager;
struct ThorDataSO;

class ThorController : public UnitController {
public:
    static constexpr float RELIC_VFX_BASE_RADIUS = 1.5f;
    static constexpr int RELIC_HAMMER_HIT_BUFFER_SIZE = 32;
    static constexpr int TARGET_REACQUIRE_INTERVAL_MS = 100;
    static constexpr float kWrathLightningSearchRange = 4.0f;
    static constexpr float kMiniHammerSizeRatio = 0.7f;
    static constexpr float kRelicSplitSpread = 1.5f;
    static constexpr int kAdditionalAttackSpacingMs = 2000;
    static constexpr int kAdditionalAttackWaitMs = 500;
    static constexpr int kAdditionalAttackOnHitWaitMs = 200;
    // The step of the same-target stacking card, a percent; the card's value is the cap.
    static constexpr float SAME_TARGET_STACK_STEP_PERCENT = 25;
    // The charge and throw: its animation times, the spacing of the bolts while charging, and the
    // share of the strike radius that each second of charge adds.
    static constexpr int kAttackStartMs = 600;
    static constexpr int kThrowHammerMs = 567;
    static constexpr int kCatchHammerMs = 370;
    static constexpr float kChargingWrathLightningPeriod = 0.25f;
    static constexpr float kChargeRadiusPerSecond = 0.5f;
    static constexpr int kMultiAttackEvery = 4;

    // Templates set at design time, by path; the hammer may be replaced by the equipped skin's.
    std::string _hammerPath = "Prefabs/Units/ThorHammer";
    std::string _miniHammerPath = "Prefabs/Units/ThorMiniHammer";
    std::string _lightningFieldPath = "Prefabs/Units/ThorLightningField";
    std::string _wrathLightningPath = "Prefabs/Units/ThorWrathLightning";
    std::string _extraHammerPath = "Prefabs/Units/ThorHammer";
    FIELDS(_hammerPath, _miniHammerPath, _lightningFieldPath, _wrathLightningPath, _extraHammerPath)

    // Animation triggers; resetting them always resets all nine.
    static constexpr std::string_view ANIM_ATTACK_START = "AttackStart";
    static constexpr std::string_view ANIM_CHARGING = "Charging";
    static constexpr std::string_view ANIM_THROW_HAMMER = "ThrowHammer";
    static constexpr std::string_view ANIM_CATCH_HAMMER = "CatchHammer";
    static constexpr std::string_view ANIM_TO_IDLE = "ToIdle";
    static constexpr std::string_view ANIM_ATTACK_START_FLIP = "AttackStart_Flip";
    static constexpr std::string_view ANIM_CHARGING_FLIP = "Charging_Flip";
    static constexpr std::string_view ANIM_THROW_HAMMER_FLIP = "ThrowHammer_Flip";
    static constexpr std::string_view ANIM_CATCH_HAMMER_FLIP = "CatchHammer_Flip";

    EUnitType UnitType() const override { return EUnitType::Thor; }
    EAttackType AttackType() const override { return EAttackType::Lightning; }
    EUnitRaceType UnitRace() const override { return EUnitRaceType::Ancient; }
    bool CanDetectStealth() const override { return false; }
    ERelicSkillType RelicSkillType() const override { return ERelicSkillType::ThorElectricPull; }

    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    void ActivateUltraEnergyMode() override;

    // What the hammer, the field and the bolts read.
    float DamageMultiplier() const { return _damageMultiplier; }
    float DamageRadius() const { return _damageRadius; }
    float BaseHammerSize() const;
    float RelicHammerExtraDuration() const { return _relicHammerExtraDuration; }
    bool RelicHammerBuffEnabled() const { return _relicHammerBuffEnabled; }
    float RelicHammerExplosionDamage() const { return _relicHammerExplosionDamage; }
    bool IsAttacking() const { return _isAttacking; }
    bool IsCharging() const { return _isCharging; }
    HammerProjectile* CurrentHammer() const { return _hammerProjectile.Get(); }

    // Card hooks.
    void ModifyDamageMultiplier(float multiplier) { _damageMultiplier += multiplier; }
    void ModifyAttackSpeed(float speedMultiplier) { _attackSpeedMultiplier += speedMultiplier; }
    void IncreaseCooldownAcceleration(float accelerationPercent) {
        _cooldownAcceleration += accelerationPercent / 100;
    }
    void EnableKnockback(float knockbackForce) { _knockbackMultiplier += knockbackForce; }
    void AddHammerBounceCount(int32_t count) { _additionalBounces += count; }
    void AddChargingTime(float additionalTime);
    void EnableChargingTimeBasedExplosion(bool enabled);
    void EnableLightningFieldAfterExplosion(bool enabled, float duration);
    void EnableWrathLightningOnHit(bool enabled, int32_t count);
    void IncreaseExplosionRadiusAndEnableParalysis(float radiusIncreasePercent);
    void IncreaseLightningFieldDamage(float damageIncreasePercent) {
        _lightningFieldDamageMultiplier += damageIncreasePercent / 100;
    }
    void IncreaseLightningFieldDuration(float additionalDuration) {
        _additionalLightningFieldDuration += additionalDuration;
    }
    void IncreaseHammerExplosionRadiusAndReduceOuterDamage(float outerDamageReductionPercent);
    void IncreaseLightningFieldSizeAndReduceOuterDamage(float outerDamageReductionPercent);
    void EnableWrathLightningWhileCharging(bool enabled, int32_t maxCount);
    void EnableRefractionLaserWhileCharging(bool enabled, int32_t count);
    void EnableWrathLightningFromField(bool enabled, float interval);
    void EnableMiniLightningOnAttack(bool enabled, int32_t count);
    void EnableRuptureLaserOnHit(bool enabled, float chance);
    void IncreaseAttackRadius(float attackRadiusIncreasePercent);
    void EnableSameTargetStackDamage(float damageMultiplierPercent, float maxDamageMultiplierPercent);
    void IncreaseAttackDuration(float attackDurationIncrease) { attackDuration += attackDurationIncrease; }
    void IncreaseDamageInterval(float damageIntervalIncreasePercent) {
        damageIntervalMultiplier += damageIntervalIncreasePercent / 100;
    }
    void EnableCreateWrathLightningWhileAttacking() { isCreateWrathLightningWhileAttacking = true; }
    void CombineWithSnowball() { isSlowEnemyAdditionalDamage = true; }

    // Thrown by other units and by Thor's own hammer, fields and cards.
    engine::Task<> CreateMiniHammer(engine::Vec2 position);
    engine::Task<> CreateLightningField(engine::Vec2 position, float duration);
    void CreateLightningFieldAtPosition(engine::Vec2 position, float duration);
    void PrepareLightningFieldPicture() const;
    // A throw's strike radius, against the hammer's own, as the cards have set it; a charged
    // throw's grows with the charge.
    float ThrownStrikeRadiusMultiplier() const;
    float ChargedStrikeRadiusMultiplier() const;
    void PrepareHitFlashPictures() const;
    void CreateWrathLightning(engine::Vec2 position, engine::Ref<BaseEnemyController> target,
                              bool hasRangeLimit);
    void CreateWrathLightningAtPosition(engine::Vec2 position);
    void CreateWrathLightningToTarget(engine::Vec2 position, BaseEnemyController* target);
    void CreateMiniLightning(engine::Vec2 position);
    void CreateMiniLightningAtPosition(engine::Vec2 position) { CreateMiniLightning(position); }
    void CreateRuptureLaserAtPosition(engine::Vec2 position);

    // The refraction lasers of a charge, made by the Dragoon of Thor's side.
    engine::Task<> CreateRefractionLasers();
    engine::Task<> TryAddRefractionLasers(int32_t count);
    void ApplyChargingRefractionDamage();
    void ClearChargingRefractionLasers();

    // Relic and skin skills.
    engine::Task<> OnRelicHammerExplosion(engine::Vec2 position);
    engine::Task<> ApplyRelicHammerAoEAsync(engine::Vec2 center, float damage);
    void InitializeSkinSkills();
    void InitializePulseCircleSkill();
    void NotifyHammerMainHit(engine::Vec2 hitPosition);
    void SpawnPulseCircles(engine::Vec2 origin);
    void CollectPulseSpawnPositions(engine::Vec2 origin, int32_t count, std::vector<engine::Vec2>& out);
    // The skin skills the equipped skin grants: extra hammers of the multi-attack skill, rings per
    // pulse of the pulse ring.
    void ApplySkinSkillValues(const std::vector<float>& multiAttackValues,
                              const std::vector<float>& pulseValues);
    bool HasPulseCircleSkill() const { return _hasPulseCircleSkill; }
    int32_t PulseCircleCount() const { return _pulseCircleCount; }
    int32_t PulseHitCounter() const { return _pulseHitCounter; }
    int32_t MultiAttackExtraCount() const { return _multiAttackExtraCount; }

    // The second attack, which the battle loop never starts: Thor charges, then throws its hammer
    // with the charge's card effects (bounces, paralysis, mini lightning, a wider strike), extra
    // hammers of the multi-attack skin skill beside it, and catches it again.
    engine::Task<> StartCharging(engine::Ref<BaseEnemyController> target);
    // An animation event of the throw: releases a throw that waits for it (none does yet).
    void OnThrowHammerEvent();

    // Chip extra attacks: one attack on the nearest enemy; false when there is none.
    bool PerformChipExtraAttack();
    engine::Task<> TryTriggerAdditionalAttacks();
    static bool IsHordeDungeonContext();

protected:
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override;
    void AttackTarget(BaseEnemyController* target) override;
    void OnForceStop() override;
    void OnApplyRelicRankEffect(const RelicSkillDataData& row) override;
    void SetupComponents() override;
    void SkinEquipped() override {}
    void Cleanup() override;

private:
    friend class ThorTestAccess;

    engine::Task<> PerformHammerAttack(uint64_t attackId, engine::CancelToken token, bool charged);
    engine::Task<bool> ThrowHammer(engine::CancelToken token);
    bool EnsureHammer();
    void ConfigureHammer(HammerProjectile& hammer);
    void ReleaseHammer();
    void PlayIdle();
    void ResetAllTriggers();
    void HideHammer();
    void StopAttackActions();
    void ApplyChipHammerEffects();
    void ApplyHordeBuffs();
    void LoadSkinHammerTemplate();
    engine::Vec2 RefractionStartPoint() const;
    std::vector<EnemyHandle> RefractionCandidates(engine::Vec2 start, int32_t count, bool skipListed);
    bool IsRefractionListed(const BaseEnemyController* enemy) const;
    engine::Task<> ExecuteHammerAttack(uint64_t attackId);
    engine::Task<bool> ThrowChargedHammer(engine::CancelToken token);
    std::vector<engine::Task<HammerThrowResult>> ThrowExtraHammers(BaseEnemyController* mainTarget);
    BaseEnemyController* AcquireTarget();
    void UpdateCharging();
    void UpdateChargingRefraction();
    void EndCharging();
    void PlayTrigger(std::string_view normal, std::string_view flipped);
    void IncrementAttackCounter();

    const ThorDataSO* _thorData = nullptr;
    UnitRow _thorRow;
    engine::Ref<HammerProjectile> _hammerTemplate;
    engine::Ref<HammerProjectile> _miniHammerTemplate;
    engine::Ref<LightningField> _lightningFieldTemplate;
    engine::Ref<WrathLightning> _wrathLightningTemplate;
    engine::Ref<HammerProjectile> _extraHammerTemplate;
    std::shared_ptr<const ThorPulseCircleConfigSO> _pulseCircleConfig;
    engine::Ref<HammerProjectile> _hammerProjectile;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<ObjectPoolManager> _objectPoolManager;
    engine::Ref<EffectManager> _effectManager;
    bool _isFacingRight = true;

    // The running attack: its number (a stopped attack's closing steps leave a newer one alone)
    // and its cancellation, which a force stop and the unit's destruction cancel.
    bool _isAttacking = false;
    EnemyHandle _currentTarget;
    uint64_t _attackId = 0;
    engine::Fresh<engine::CancelSource> _attackCts;
    bool _hasAttackCts = false;

    // Hammer parameters.
    float attackDuration = 3;
    float attackRadiusMultiplier = 0;
    float damageInterval = 0.5f;
    float damageIntervalMultiplier = 1;
    bool isSameTargetStackDamageActive = false;
    float sameTargetStackDamageMultiplier = 0;
    float maxSameTargetStackDamageMultiplier = 0;
    bool isSlowEnemyAdditionalDamage = false;
    bool isCreateWrathLightningWhileAttacking = false;
    bool isCircularSlashOnDurationEnd = false;
    float _explosionRadiusMultiplier = 1;
    bool _createLightningFieldAfterExplosion = false;
    float _lightningFieldDuration = 0;
    float _additionalLightningFieldDuration = 0;
    bool _createWrathLightningOnHit = false;
    int32_t _wrathLightningCount = 0;
    bool _createRuptureLaserOnHit = false;
    float _ruptureLaserChance = 0;
    bool _hammerExplosionRadiusIncrease = false;
    float _hammerOuterDamageReduction = 0;

    // Damage and timing.
    float _damageMultiplier = 1;
    float _damageRadius = 1;
    float _cooldownAcceleration = 1;

    // Card values read by the lightning field, and by the charged throw only.
    float _lightningFieldDamageMultiplier = 1;
    bool _lightningFieldSizeIncrease = false;
    float _outerDamageReduction = 0;
    bool _createWrathLightningFromField = false;
    float _wrathLightningFromFieldInterval = 0;
    float _attackSpeedMultiplier = 1;
    float _knockbackMultiplier = 1;
    int32_t _additionalBounces = 0;
    float _additionalChargingTime = 0;
    bool _chargingTimeBasedExplosion = false;
    bool _paralysisDebuffEnabled = false;
    bool _createWrathLightningWhileCharging = false;
    int32_t _maxWrathLightningWhileCharging = 0;
    bool _createRefractionLaserWhileCharging = false;
    int32_t _refractionLaserCount = 0;
    bool _createMiniLightningOnAttack = false;
    int32_t _miniLightningCount = 0;

    // The charge.
    bool _isCharging = false;
    float _chargingStartTime = 0;
    float _lastChargingWrathLightningTime = 0;
    int32_t _chargingWrathLightningCount = 0;
    engine::Fresh<engine::CancelSource> _chargingCts;
    bool _hasChargingCts = false;
    std::shared_ptr<engine::CompletionSource<>> _hammerLaunchTcs;  // shared: a component stays copyable
    engine::Vec2 _hammerStartPositionNormal{-0.34f, 0.17f};
    engine::Vec2 _hammerStartPositionFlipped{0.34f, 0.17f};

    // Refraction lasers of a charge.
    std::vector<EnemyHandle> _chargingRefractionTargets;
    engine::Vec2 _chargingRefractionStartPosition;
    float _lastRefractionDamageTime = 0;
    engine::Vec2 _refractionLaserStartPositionNormal{0.34f, 0.17f};
    engine::Vec2 _refractionLaserStartPositionFlipped{-0.34f, 0.17f};

    // Relic.
    bool _relicHammerBuffEnabled = false;
    float _relicHammerDamageBonus = 0;
    float _relicHammerExplosionDamage = 0;
    float _relicHammerExtraDuration = 0;
    bool _relicSplitExplosionEnabled = false;
    int32_t _relicSplitExplosionCount = 0;
    float _relicSplitExplosionRatio = 0;
    engine::LayerMask _relicEnemyLayerMask = engine::LayerMask::None();

    // Skin skills.
    bool _hasPulseCircleSkill = false;
    int32_t _pulseCircleCount = 0;
    int32_t _pulseHitCounter = 0;
    std::vector<engine::Vec2> _pulseSpawnPositions;
    bool _hasMultiAttackSkill = false;
    int32_t _multiAttackExtraCount = 0;
    int32_t _thorAttackCounter = 0;
};

}  // namespace cb
