// The Marauder fires bursts of explosive shells along the hero's gun, aimed for damage at its
// target; skin extra shots, a chip salvo of bursts and a fan of penetrating buckshot may follow.
// It also places floating lightning mines and fires buckshot from any point for other units, drops
// giga mines with its skin skill, and its relic adds buckshot, vulnerable marks and blasts.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/units/family/family_unit_controller.h"
#include "battle/units/unit_data_so.h"
#include "engine/records/fields.h"

namespace engine {
// Holds the whole state of one unit's attack: tuning constants, templates, card and chip values,
// and the counters that a burst carries from one attack to the next. The base class drives it
// through the protected overrides, cards write through the small hooks, and shells and mines read
// back through the getters. Set-up fills the templates and starting values before the first burst,
// and a burst then hands each shot its own copy of the values, with a pointer to this unit as
// owner. Multipliers start at 1 and counts at 0, so without cards each stage after the plain
// volley is skipped.
class Animator;
}

namespace cb {

class EffectManager;
class ExplosiveProjectileController;
struct ExplosiveShot;
class FloatingLightningController;
class ObjectPoolManager;
struct MarauderGigaMineConfigSO;
struct UnitSkinResourceEntry;

class MarauderController : public FamilyUnitController {
public:
    // Counted in bursts, not shells: the skin shells follow the volley of each fourth burst.
    static constexpr int SkinMultiAttackTrigger = 4;
    // Waited before each skin shell, the first included, so they stand apart from the volley.
    static constexpr int SkinMultiAttackDelayMs = 200;
    static constexpr int kShotGapMs = 350;
    // Salvos fire faster than the main volley, with 100 ms between shells against 350.
    static constexpr int kSalvoShotGapMs = 100;
    static constexpr int kSalvoStepGapMs = 200;
    // Waited once before the fan, and only when buckshot cards are held; a stop during it cancels
    // the fan.
    static constexpr int kBuckshotDelayMs = 500;
    static constexpr int kIdleDelayMs = 500;
    // The full width of the fan, half of it on each side of the gun.
    static constexpr float kBuckshotSpreadDegrees = 30;
    static constexpr int kBuckshotPenetrations = 30;
    // Applied before the buckshot cards, which scale this quarter and not the full hit.
    static constexpr float kBuckshotDamageShare = 0.25f;
    static constexpr float kLightningShare = 0.25f;
    // Halves the knockback of a pellet against that of a shell.
    static constexpr float kHalf = 0.5f;
    static constexpr int kRelicExplosionBufferSize = 32;

    // Template parts: the shot and mine templates by path, the points, the giga mine settings.
    std::string _shellPath = "Prefabs/Units/MarauderShell";
    // The shot and mine paths are read in LoadTemplates only while the matching template is still
    // empty.
    std::string _buckshotPath = "Prefabs/Units/MarauderBuckshot";
    std::string _lightningPath = "Prefabs/Units/MarauderLightning";
    std::string _gigaMineConfigPath = "SOs/SO/Marauder/GigaMineConfig";
    engine::Ref<engine::Node> _firePoint;
    engine::Ref<engine::Node> _muzzlePoint;
    engine::Ref<engine::Animator> _animator;
    // Shared by shells and pellets.
    float _projectileSpeed = 8;
    FIELDS(_shellPath, _buckshotPath, _lightningPath, _gigaMineConfigPath, _firePoint, _muzzlePoint,
           _animator, _projectileSpeed)

    EUnitType UnitType() const override { return EUnitType::Marauder; }
    EAttackType AttackType() const override { return EAttackType::Explosive; }
    EUnitRaceType UnitRace() const override;
    // Passed to each range search for targets, so hidden enemies are not picked for volleys,
    // salvos or extra bursts.
    bool CanDetectStealth() const override { return false; }
    ERelicSkillType RelicSkillType() const override { return ERelicSkillType::MarauderShotgunBlast; }

    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    void ActivateUltraEnergyMode() override;
    DamageResult CalculateCurrentDamage(float percentageModifiers, float additionalDamage,
                                        engine::Vec2 targetPosition) override;
    float CalculateExplosionDamage(float percentageModifiers, engine::Vec2 targetPosition) override;

    // A burst at a target; also started by the chip's extra attacks.
    engine::Task<> StartBurstFire(EnemyRef target);
    // Services for other units.
    void CreateFloatingLightning(engine::Vec2 position, int32_t count, engine::Vec2 direction);
    void CreateFloatingLightningAtExactPosition(engine::Vec2 position, int32_t count);
    engine::Vec2 GetRandomPositionInFan(engine::Vec2 center, float radius, float fanAngle,
                                        engine::Vec2 direction) const;
    void FirePenetratingBuckshotsFromPosition(engine::Vec2 firePosition, int32_t shotCount,
                                              engine::Vec2 baseDirection);
    void OnEnemyAttackedByShock();
    // The relic's hit operations, called by the shells.
    void TriggerRelicBuckshot(BaseEnemyController* firstTarget, engine::Vec2 direction);
    void OnRelicBuckshotHit(BaseEnemyController* enemy);
    void TryTriggerVulnerableMineExplosion(BaseEnemyController* enemy);

    // Card hooks.
    void ModifyDamageMultiplier(float multiplier);
    // A share compounds with earlier ones: 5 with two cards of 0.1 becomes 6.05. The row's value
    // overwrites the field during set-up, so cards have to come afterwards.
    void ModifyKnockbackPower(float share) { _knockbackForce *= 1 + share; }
    void ModifyShockDamageMultiplier(float multiplier);
    // Adds in units of distance; the range multiplier is a separate value that travels beside it
    // in the shot.
    void ModifyExplosionRadius(float amount) { _explosionRadius += amount; }
    void AddHighEnergyExplosion() { _hasHighEnergyExplosion = true; }
    void AddFloatingLightning(int32_t count) { _floatingLightningCount += count; }
    void ModifyLightningDamageMultiplier(float share) { _lightningDamageMultiplier *= 1 + share; }
    void ModifyLightningKnockbackMultiplier(float share) { _lightningKnockbackMultiplier *= 1 + share; }
    void EnableHitCountBasedDamage(float perHit, float maximum);
    void EnableDelayedExplosionOnHit() { _hasDelayedExplosion = true; }
    void EnableAdditionalExplosionOnHit() { _hasAdditionalExplosion = true; }
    void EnableSpawnVesselOnExplosion() { _hasVesselSpawn = true; }
    // Extra shells lengthen the volley, each salvo and the pause around extra bursts alike, since
    // all are worked out from this count.
    void AddShockCount(int32_t count) { _additionalShockCount += count; }
    void AddPenetratingBuckshot(int32_t count) { _penetratingBuckshotCount += count; }
    // Sets the cap on stored bonus pellets and does not add to it. The pellets are stored one by
    // one in OnEnemyAttackedByShock.
    void SetBuckshotOnKill(int32_t count) { _maxBuckshotOnKill = count; }
    // Takes a percentage, unlike the hooks that take a share: 10 twice gives 1.21. The close-range
    // bonus is measured over the widened range as well.
    void ModifyRange(float percent) { _rangeMultiplier *= 1 + percent / 100; }
    void AddShockPenetration(int32_t count) { _shockPenetrationCount += count; }
    void ModifyBuckshotDamage(float percent) { _buckshotDamageMultiplier *= 1 + percent / 100; }
    // Replaces the force despite its name, so the last card decides.
    void AddExplosionPull(float force) { _explosionPullForce = force; }
    void ModifyBuckshotRange(float percent) { _buckshotRangeMultiplier *= 1 + percent / 100; }
    void EnableCloseRangeDamageBonus(float percent);
    // The cooldown cards scale this Bruiser's own acceleration factor: two Bruisers, one on
    // each half of a duel, each keep their own.
    void ModifyAttackSpeed(float share);
    void ModifyCooldown(float share);

    // Read by the shells, the mines and the tests.
    const MarauderDataSO* MarauderData() const { return _marauderData.get(); }
    float ExplosionRadius() const { return _explosionRadius; }
    float KnockbackForce() const { return _knockbackForce; }
    float FanAngle() const { return _fanAngle; }
    float ProjectileSpeed() const { return _projectileSpeed; }
    int32_t FloatingLightningCount() const { return _floatingLightningCount; }
    bool HasHighEnergyExplosion() const { return _hasHighEnergyExplosion; }
    bool HasDelayedExplosion() const { return _hasDelayedExplosion; }
    bool HasAdditionalExplosion() const { return _hasAdditionalExplosion; }
    bool HasVesselSpawn() const { return _hasVesselSpawn; }
    float HitCountDamageBonus() const { return _hitCountDamageBonus; }
    float MaxHitCountDamage() const { return _maxHitCountDamage; }
    float CurrentExplosionRangeMultiplier() const { return _explosionRangeMultiplier; }
    bool HasCloseRangeDamageBonus() const { return _hasCloseRangeDamageBonus; }
    float CloseRangeDamageBonusMax() const { return _closeRangeDamageBonusMax; }
    bool HasRelicBuckshot() const { return _relicBuckshotEnabled; }
    // BaseRange stays as the row gave it, and cards act through the multiplier alone.
    float CurrentRange() const { return BaseRange * _rangeMultiplier; }
    // Reckoned with a modifier of 1 and no position, so neither the explosion cards nor the
    // close-range bonus is in it. Gives 0 before set-up.
    float ExplosionDamage() { return _marauderData ? CalculateExplosionDamage(1, {}) : 0; }
    float ProjectileScaleMultiplier() const { return _projectileScaleMultiplier; }
    int32_t CurrentBonusBuckshot() const { return _currentBonusBuckshot; }
    float CalculateCloseRangeDamageMultiplier(engine::Vec2 targetPosition) const;
    std::vector<float> BuckshotFanAngles(int32_t count) const;
    ExplosiveProjectileController* ActiveShellTemplate() const;
    FloatingLightningController* ActiveLightningTemplate() const;

protected:
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override {}
    void AttackTarget(BaseEnemyController* target) override;
    void OnForceStop() override;
    void InitializeRelicSkills() override;
    void OnApplyRelicRankEffect(const RelicSkillDataData& row) override;
    void SetupComponents() override;
    void Start() override { StartBehavior(); }
    float GetCooldownAcceleration() override;

    AdditionalAttackTiming GetAdditionalAttackTiming() const override;
    EnemyRef PickAdditionalAttackTarget() override;
    engine::Task<> MakeAdditionalAttack(EnemyRef target) override;

private:
    void ApplyChipEffects();
    void LoadTemplates();
    void InitializeSkinResource();
    bool Stopped() const;
    EnemyRef NearestInRange();
    engine::Task<bool> FireVolleyAsync(EnemyRef target, int32_t shots);
    engine::Task<> FireSkinMultiAttackAsync();
    engine::Task<bool> FireAdditionalSalvosAsync(int32_t shots);
    std::optional<EnemyRef> PickSalvoTarget(const std::vector<EnemyRef>& picked);
    EnemyRef GetNearestFromList(const std::vector<EnemyRef>& enemies) const;
    engine::Vec2 GunDirection() const;
    void FireExplosiveProjectile(BaseEnemyController* target);
    ExplosiveShot MakeShot(BaseEnemyController* target, engine::Vec2 direction);
    void FirePenetratingBuckshots();
    void FireSingleBuckshot(engine::Vec2 from, engine::Vec2 direction, engine::Vec2 damagePosition);
    void PlayMuzzleFlash(engine::Vec2 direction);
    EffectManager* Effects();
    ObjectPoolManager* Pools();
    // The giga mine skin skill and the relic's blast and mines (marauder_mines.cpp).
    void InitializeGigaMineSkinSkill();
    void TryTriggerGigaMine();
    void SpawnGigaMines();
    void SpawnSingleGigaMine(engine::Vec2 position, float damage, bool isCritical);
    void ApplyRelicExplosion(engine::Vec2 position);
    void SpawnRelicFloatingMine(engine::Vec2 position);
    void PlaceLightning(FloatingLightningController* source, engine::Vec2 at, float damage);

    // Null until InitializeAsync has accepted a row; its readers here test for that.
    std::shared_ptr<const MarauderDataSO> _marauderData;
    std::shared_ptr<const MarauderGigaMineConfigSO> _gigaMineConfig;
    // Refs to models, not to live shots: the firing code hands them to the pools and sets values
    // only on what the pools return.
    engine::Ref<ExplosiveProjectileController> _shellTemplate;
    engine::Ref<ExplosiveProjectileController> _buckshotTemplate;
    engine::Ref<FloatingLightningController> _lightningTemplate;
    // Stay empty without a fitting skin part, and the Active getters then choose the plain
    // template.
    engine::Ref<ExplosiveProjectileController> _skinShellTemplate;
    engine::Ref<ExplosiveProjectileController> _skinBuckshotTemplate;
    engine::Ref<FloatingLightningController> _skinLightningTemplate;
    // Not owned: it points to an entry handed out by the skin manager, so this class must not
    // delete it.
    const UnitSkinResourceEntry* _currentSkinResource = nullptr;
    engine::Ref<EffectManager> _effectManager;
    // The starting values here hold only until a row is read in InitializeUnitSpecific.
    float _fanAngle = 90;
    float _knockbackForce = 5;
    int32_t _floatingLightningCount = 0;
    float _lightningDamageMultiplier = 1;
    float _lightningKnockbackMultiplier = 1;
    bool _hasHighEnergyExplosion = false;
    bool _hasDelayedExplosion = false;
    bool _hasAdditionalExplosion = false;
    bool _hasVesselSpawn = false;
    // This unit's own factor, 1 meaning untouched. It is joined to the shared acceleration only in
    // GetCooldownAcceleration.
    float _cooldownAccelerationFactor = 1;
    float _hitCountDamageBonus = 0;
    float _maxHitCountDamage = 0;
    // Overwritten in set-up by the upgrade's value, the row's, or 1.
    float _explosionRadius = 1;
    int32_t _additionalShockCount = 0;
    int32_t _penetratingBuckshotCount = 0;
    int32_t _maxBuckshotOnKill = 0;
    // Pellets earned since the last fan, between 0 and the maximum. The next fan adds them to its
    // count and resets this.
    int32_t _currentBonusBuckshot = 0;
    float _rangeMultiplier = 1;
    int32_t _shockPenetrationCount = 0;
    float _buckshotDamageMultiplier = 1;
    float _explosionPullForce = 0;
    // Const, so range cards act on _buckshotRangeMultiplier and the base distance stays the same.
    const float _baseTravelDistance = 4;
    float _buckshotRangeMultiplier = 1;
    // Horde, chip and ultra energy shares are all added to this one value, so their order does not
    // matter.
    float _explosionRangeMultiplier = 1;
    float _projectileScaleMultiplier = 1;
    bool _hasCloseRangeDamageBonus = false;
    // A fraction, where 0.4 means +40% at zero distance. It has no effect until
    // _hasCloseRangeDamageBonus is set.
    float _closeRangeDamageBonusMax = 1;
    // True while a burst runs, waits included. AttackTarget reads it to refuse a second order, and
    // the burst's guard clears it on every way out.
    bool _isFiring = false;
    // Set by AttackTarget and emptied by a forced stop. The buckshot reads it long after the shot,
    // so it is tested for life before use.
    EnemyRef _lastTarget;
    // Raised by OnForceStop and lowered by the start of the next burst.
    bool _attackCancelled = false;
    // Bursts since the last earned salvos. At _requiredAttackCount it returns to 0; a required
    // count of 0 means no chip, and it then stays still.
    int32_t _attackCountForBonus = 0;
    int32_t _requiredAttackCount = 0;
    int32_t _additionalAttacksOnTrigger = 0;
    // Salvos earned but not yet fired. The burst that earns them takes the number over and zeroes
    // it before firing.
    int32_t _pendingAdditionalAttacks = 0;
    bool _skinMultiAttackEnabled = false;
    int32_t _skinMultiAttackCounter = 0;
    int32_t _skinMultiAttackShots = 0;
    // Kept apart from the explosion multiplier because shock cards raise direct hits alone. Card
    // changes keep both at 0.01 or more.
    float _directHitDamageMultiplier = 1;
    float _explosionDamageMultiplier = 1;
    bool _hasGigaMineSkill = false;
    int32_t _gigaMineAttackCounter = 0;
    int32_t _gigaMineRequiredAttackCount = 0;
    int32_t _gigaMineCount = 0;
    bool _relicBuckshotEnabled = false;
    // Written together with its flag when the relic rank is applied, and reset with it in
    // InitializeRelicSkills; the value means nothing while the flag is false.
    float _relicBuckshotDamagePercent = 0;
    bool _relicVulnerableEnabled = false;
    float _relicVulnerableDuration = 0;
    bool _relicMineEnabled = false;
    int32_t _relicMineCount = 0;
};

}  // namespace cb
