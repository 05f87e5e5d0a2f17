// The missile turret: on its own fire timing it launches a fan of homing missiles from its
// muzzle, the first at the chosen enemy and the rest at random ones. What an explosion asks of it
// afterwards (small, chained and super missiles, the relic's delayed blast, burning ground, Thor's
// mini hammer) lives in turret_follow_ups.cpp. Its cards reach it through the hooks below.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/units/family/family_unit_controller.h"
#include "battle/units/unit_data_so.h"
#include "engine/records/fields.h"

namespace engine {
// Holds the state that ties a unit's volleys to what their blasts set off afterwards. Set-up has
// to run first, as the templates are empty until then and the launches return without one. The
// base drives an attack through the protected overrides, cards change the numbers through public
// hooks, and the follow-up methods start new missiles or effects from a blast point. Volleys and
// follow-ups read the same fields, so one card can change both.
class Animator;
}

namespace cb {

class BurnAreaController;
class EffectManager;
class MissileController;
struct SkinSkillEffectConfigSO;
struct UnitSkinResourceEntry;

class TurretController : public FamilyUnitController {
public:
    // Measured from the blast point to the enemy's position. The searches compare squared lengths,
    // so the limit there is 9, and an enemy exactly 3 away still counts.
    static constexpr float SMALL_MISSILE_DETECT_RANGE = 3.0f;
    // The most colliders that one delayed blast deals with; any found beyond this number are
    // passed over.
    static constexpr int kRelicExplosionBufferSize = 32;
    static constexpr int kMultiAttackEvery = 4;

    // Template parts: the missile templates by path, the muzzle and the look.
    std::string _missilePath = "Prefabs/Units/TurretMissile";
    std::string _smallMissilePath = "Prefabs/Units/TurretSmallMissile";
    std::string _superMissilePath = "Prefabs/Units/TurretSuperMissile";
    // Used twice: set-up loads the template from it, and EnableBurnAfterExplosion prepares the
    // pictures from it.
    std::string _burnAreaPath = "Prefabs/Units/TurretBurnArea";
    // May be empty. The flash is then left out, while missiles still start, since they leave from
    // the unit's position.
    engine::Ref<engine::Node> _muzzlePoint;
    engine::Ref<engine::Animator> _animator;
    // Hits needed for one super-missile salvo. The count goes back to zero, not down by this
    // number, so with 24 a count of 23 and a blast of 3 hits fire one salvo and the 2 hits over
    // are dropped.
    int32_t _specialAttackHitRequired = 24;
    float _superMissileExplosionRadius = 2;
    FIELDS(_missilePath, _smallMissilePath, _superMissilePath, _burnAreaPath, _muzzlePoint, _animator,
           _specialAttackHitRequired, _superMissileExplosionRadius)

    EUnitType UnitType() const override { return EUnitType::Turret; }
    EAttackType AttackType() const override { return EAttackType::Missile; }
    EUnitRaceType UnitRace() const override;
    bool CanDetectStealth() const override { return false; }
    ERelicSkillType RelicSkillType() const override { return ERelicSkillType::TurretDelayedExplosion; }
    bool CanAttack() const override;

    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    void ReduceCooldown(float seconds) override;
    void ActivateUltraEnergyMode() override;
    float CalculateExplosionDamage(float percentageModifiers, engine::Vec2 targetPosition) override;

    // The volley: one missile at the target, the others at random enemies of the field.
    void LaunchMissiles(BaseEnemyController* target, bool allowChipAdditionalAttacks);
    // The fan of launch angles in degrees for n missiles around the launch direction, written over
    // `angles` (a volley's list is borrowed: the Turret fires every few frames).
    void CalculateLaunchAngles(int32_t count, std::vector<float>& angles) const;
    // Static and free of unit state, so the shape of the fan can be worked out without a Turret or
    // a launch direction.
    static void LaunchAngleOffsets(int32_t count, std::vector<float>& offsets);

    // Card hooks.
    void ModifyDamageMultiplier(float multiplier);
    void ModifyCooldown(float seconds);
    void ModifyMissileCount(int32_t count);
    void ModifyExplosionRadius(float amount);
    void ModifySmallMissileCount(int32_t count);
    void SetSmallMissileExplosionChance(float percent);
    void AddIgniteEffect() { _hasIgniteEffect = true; }
    void ModifyIgniteDamageMultiplier(float multiplier);
    void ModifyDirectDamageMultiplier(float multiplier);
    void EnableExplosionOnHit() { _explosionOnHit = true; }
    void ModifyDamagePercentage(float factor);
    void EnableBurnAfterExplosion(float duration);
    void SetSmallMissileChainChance(float chance);
    void EnableIgniteOnPath() { _hasIgniteOnPath = true; }
    void EnableLightningOnKill(float percent);
    void EnableDamageOnPath() { _hasDamageOnPath = true; }
    void EnableWhirlpoolOnExplosion() { _hasWhirlpoolOnExplosion = true; }
    void ModifyMissileSpeed(float amount);
    void ModifyMissileLifetime(float amount);
    void ModifyExplosionDamageMultiplier(float multiplier);
    void ModifyAttackSpeed(float seconds);
    void ModifyBurnDuration(float duration);

    // What an explosion asks of its unit (turret_follow_ups.cpp).
    void CreateSmallMissiles(engine::Vec2 point);
    void TriggerSmallMissilesOnKill(engine::Vec2 point);
    // Picks the nearest living enemy, not a random one, and sends nothing when even that one is
    // beyond the detection range.
    void CreateSingleChainSmallMissile(engine::Vec2 point);
    // Launches from the main missile's template, not the small one. Targets are drawn anew for
    // each missile, so one enemy can get several.
    void CreateChainedMissilesAtPosition(engine::Vec2 point, int32_t count);
    // Adds up enemies hit, not missiles, and counts nothing without the skin skill. The point goes
    // unused because the salvo starts at the Turret.
    void OnMainMissileHit(int32_t hitCount, engine::Vec2 point);
    // Returns at once while the blast waits on its own. The relic's values are fixed at this call,
    // but the damage and radius are read after the delay, so cards taken in between still count.
    void CreateDelayedExplosion(engine::Vec2 point);
    // The damage is worked out once, here, and handed over with the radius and duration.
    void CreateBurnArea(engine::Vec2 point);
    // Does nothing unless a Thor stands on the same side.
    void CreateWhirlpoolOnExplosion(engine::Vec2 point);
    void TriggerLightningOnKill(engine::Vec2 point);

    // Read by the missiles and the tests.
    const TurretDataSO* TurretData() const { return _turretData.get(); }
    float CurrentDirectDamageMultiplier() const { return _directDamageMultiplier; }
    float ExplosionRangeMultiplier() const { return _explosionRangeMultiplier; }
    float ExplosionRadius() const { return _explosionRadius; }
    int32_t MissileCount() const { return _missileCount; }
    int32_t SmallMissileCount() const { return _smallMissileCount; }
    float DamagePercentageModifier() const { return _damagePercentageModifier; }
    float NextFireTime() const { return _nextFireTime; }
    float BurnDuration() const { return _burnDuration; }
    int32_t MainMissileHitCounter() const { return _mainMissileHitCounter; }
    bool HasBurnAfterExplosion() const { return _hasBurnAfterExplosion; }
    bool HasWhirlpoolOnExplosion() const { return _hasWhirlpoolOnExplosion; }
    bool HasDelayedExplosion() const { return _hasRelicSkill; }
    MissileController* ActiveMissileTemplate() const;
    MissileController* ActiveSmallMissileTemplate() const;

protected:
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override {}
    void AttackTarget(BaseEnemyController* target) override;
    void ExecuteAttack(BaseEnemyController* target) override;
    void SetupComponents() override;
    void OnApplyRelicRankEffect(const RelicSkillDataData& row) override;

    AdditionalAttackTiming GetAdditionalAttackTiming() const override { return {}; }
    EnemyRef PickAdditionalAttackTarget() override { return GetRandomEnemy(); }
    engine::Task<> MakeAdditionalAttack(EnemyRef target) override;

private:
    // Gives the missiles access to the private numbers below, so a field renamed or given another
    // meaning here may need a change there too.
    friend class MissileController;

    void ApplyHordeBuffs();
    void ApplyChipEffects();
    void EnsureMissileTemplates();
    void InitializeSkinSkills();
    void InitializeSkinResource();
    EnemyRef GetRandomEnemy();
    engine::Vec2 GetLaunchBaseDirection() const;
    void LaunchSingleMissile(BaseEnemyController* target, float launchAngle);
    void PlayMuzzleFlashEffect(float angle);
    engine::Task<> TriggerMultiAttackSkill();
    engine::Task<> DelayedSetIdle();
    EffectManager* Effects();

    // Follow-up helpers.
    void CalculateSmallMissileAngles(int32_t count, std::vector<float>& angles) const;
    // Returns a reference to _reusableEnemyList, so the next call overwrites the result of the
    // last. The list passed in has to be a different one, as the scratch list is cleared before
    // the field is read.
    std::vector<EnemyRef>& FieldEnemiesNear(engine::Vec2 point, const std::vector<EnemyRef>& field);
    // Does not test the target itself; callers pass only enemies they have just found valid.
    void LaunchSmallMissileFrom(engine::Vec2 start, BaseEnemyController* target, float angle, bool chained);
    void LaunchChainedMissileFrom(engine::Vec2 start, BaseEnemyController* target, float angle);
    void LaunchSuperMissileFrom(engine::Vec2 start, BaseEnemyController* target, float angle);
    void TriggerSuperMissiles();
    float CalculateBurnDamage(engine::Vec2 point);
    // The percentage and the zone multiplier scale the explosion damage: 100 with 60 percent and a
    // zone multiplier of 1.5 hits for 90. A zone multiplier of zero counts as 1, which gives 60.
    engine::Task<> RunDelayedExplosion(engine::Vec2 point, float delay, float damagePercent,
                                       float zoneMultiplier, float igniteDuration);
    void PlayDelayedExplosionEffect(engine::Vec2 point);

    // Empty until InitializeAsync has accepted a row, so readers have to allow for null.
    std::shared_ptr<const TurretDataSO> _turretData;
    engine::Ref<MissileController> _missileTemplate;
    engine::Ref<MissileController> _smallMissileTemplate;
    engine::Ref<MissileController> _superMissileTemplate;
    engine::Ref<BurnAreaController> _burnAreaTemplate;
    // Empty when no skin supplies a missile; the Active... methods then fall back to the plain
    // templates.
    engine::Ref<MissileController> _skinMissileTemplate;
    engine::Ref<MissileController> _skinSmallMissileTemplate;
    std::shared_ptr<const SkinSkillEffectConfigSO> _skinSkillEffectConfig;
    // Borrowed, not owned. It stays null in Ark mode, without a skin manager and with no equipped
    // resource.
    const UnitSkinResourceEntry* _currentSkinResource = nullptr;
    engine::Ref<EffectManager> _effectManager;

    bool _hasIgniteEffect = false;
    float _igniteDamageMultiplier = 1;
    bool _hasMultiAttackSkill = false;
    int32_t _multiAttackExtraCount = 0;
    int32_t _attackCounter = 0;
    bool _hasSpecialAttackOnHitSkill = false;
    int32_t _specialAttackMissileCount = 0;
    int32_t _mainMissileHitCounter = 0;
    float _missileSpeed = 2;
    float _missileLifetime = 7;
    // The plain radius, without bonuses. A delayed blast multiplies it by
    // _explosionRangeMultiplier, so 0.8 at 1.5 reaches 1.2, while burning ground stays at 0.8.
    float _explosionRadius = 0.8f;
    int32_t _missileCount = 1;
    int32_t _smallMissileCount = 0;
    // Kept apart from the explosion multiplier below: ModifyDamageMultiplier moves both, but each
    // also has a hook that moves it alone.
    float _directDamageMultiplier = 1;
    float _explosionDamageMultiplier = 1;
    bool _explosionOnHit = false;
    float _smallMissileExplosionChance = 0;
    float _damagePercentageModifier = 1;
    bool _hasBurnAfterExplosion = false;
    float _burnDuration = 3;
    // Burning ground takes this share of the unit's damage: 40 gives 10.
    float _burnDamageMultiplier = 0.25f;
    float _smallMissileChainChance = 0.6f;
    bool _hasIgniteOnPath = false;
    bool _hasLightningOnKill = false;
    float _lightningOnHitChance = 0.05f;
    bool _hasDamageOnPath = false;
    float _pathDamageMultiplier = 0.25f;
    bool _hasWhirlpoolOnExplosion = false;
    // Horde buffs, chips and ultra energy multiply this, while the radius card adds to it, so the
    // order in which they arrive changes the result.
    float _explosionRangeMultiplier = 1;
    // On the same clock as Now(). Zero lets the first attack go without a wait.
    float _nextFireTime = 0;
    // The pending reduction that the base's attack step took, for this attack's fire timing.
    float _reductionAtAttack = 0;
    // Scratch storage for FieldEnemiesNear, kept to reuse its memory; its contents mean nothing
    // between searches.
    std::vector<EnemyRef> _reusableEnemyList;
    float _relicExplosionDelay = 0;
    float _relicDamagePercent = 0;
    // Zero until the rank that sets it, and the delayed blast reads zero as no change.
    float _relicZoneDamageMultiplier = 0;
    // At zero the delayed blast deals its damage but ignites nobody.
    float _relicIgniteDuration = 0;
};

}  // namespace cb
