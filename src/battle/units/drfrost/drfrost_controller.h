// DrFrost lays frozen bands across the field: each attack sends a drone to the target's height,
// the drone makes a blizzard that ticks damage, slow and its cards' effects on every enemy inside,
// and the unit's cooldown starts only when that blizzard ends. It also makes mini blizzards for
// the Dragoon, answers the Ninja's question, and its skin skills add volleys and fan blizzards.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/units/enemy_life_set.h"
#include "battle/units/family/family_unit_controller.h"
#include "battle/units/unit_data_so.h"
#include "engine/records/fields.h"

namespace engine {
// Forward declarations are enough here, since the header uses these types only through pointers
// and references.
class Animator;
}

namespace cb {

class BlizzardController;
class BlizzardDroneController;
struct SkinSkillEffectConfigSO;
struct UnitSkinResourceEntry;

// The card effects a drone carries to its blizzard, a snapshot taken at launch.
struct BlizzardCardFlags {
    // Every effect starts off, yet some amounts start above zero, such as 2 for the speed-based
    // maximum and 5 for the pull, so an amount alone doesn't show that its effect is on.
    bool vulnerableStackEnabled = false;
    bool freezeEffectEnabled = false;
    float freezeChance = 0;
    bool knockbackToStartEnabled = false;
    float knockbackToStartChance = 0;
    bool knockbackToOriginEnabled = false;
    float knockbackToOriginChance = 0;
    bool explosionOnDisruptEnabled = false;
    bool speedBasedDamageEnabled = false;
    float speedBasedDamageMax = 2;
    bool blizzardEndExplosionEnabled = false;
    bool archonLaserBeamEnabled = false;
    bool knockbackMaxHealthDamageEnabled = false;
    float knockbackMaxHealthDamagePercent = 3;
    bool pullToCenterEnabled = false;
    float pullToCenterStrength = 5;
    int32_t disruptExplosionCount = 1;
};

// Card hooks change the running values and _flags in place. The volley and the chip's extra
// attacks both end in LaunchBlizzard; fans are instantiated directly at the spawn position,
// without a drone, and take duration, width and interval as they stand at that moment.
class DrFrostController : public FamilyUnitController {
public:
    static constexpr int kMultiAttackEvery = 4;
    static constexpr int kDroneLaunchDelayMs = 350;
    static constexpr int kDefaultAttackClipMs = 600;
    static constexpr float kMiniBlizzardDuration = 5;
    static constexpr float kMiniBlizzardWidth = 1;
    static constexpr float kMiniBlizzardDamageShare = 0.25f;

    // Template parts: the objects it makes, by path, and its points and look.
    std::string _blizzardPath = "Prefabs/Units/DrFrostBlizzard";
    std::string _miniBlizzardPath = "Prefabs/Units/DrFrostMiniBlizzard";
    std::string _dronePath = "Prefabs/Units/DrFrostDrone";
    // With an empty path, or one that doesn't load, a fan trigger ends without a blizzard. The
    // template must carry a FanBlizzardController: an instance without one is destroyed and its
    // angle skipped.
    std::string _fanBlizzardPath = "Prefabs/Units/DrFrostFanBlizzard";
    engine::Ref<engine::Node> _blizzardSpawnPoint;
    engine::Ref<engine::Node> _droneSpawnPoint;
    engine::Ref<engine::Animator> _animator;
    FIELDS(_blizzardPath, _miniBlizzardPath, _dronePath, _fanBlizzardPath, _blizzardSpawnPoint,
           _droneSpawnPoint, _animator)

    EUnitType UnitType() const override { return EUnitType::DrFrost; }
    EAttackType AttackType() const override { return EAttackType::Area; }
    EUnitRaceType UnitRace() const override;
    bool CanDetectStealth() const override { return true; }
    ERelicSkillType RelicSkillType() const override { return ERelicSkillType::DrFrostBlizzardGrowth; }
    bool CanAttack() const override;

    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    void ReduceCooldown(float seconds) override;
    void AccelerateCooldown(float percent) override;
    void ActivateUltraEnergyMode() override;

    // One blizzard attack at the target's height, or at a random point when none is given.
    void LaunchBlizzard(BaseEnemyController* target, bool isExtraAttack);
    // Each drone's report that its blizzard has ended: the cooldown starts from here.
    void ApplyCooldownAfterBlizzard();
    void RegisterBlizzard(BlizzardController* blizzard);
    void UnregisterBlizzard(BlizzardController* blizzard);
    // Ignores the hit without the skin skill or when the enemy is dead, being destroyed or pooled.
    // The new life that reaches the required number resets the counter, and the fan is aimed at
    // that enemy. With 20 required, 19 lives only count, the 20th fires, and the next counts as 1.
    void OnMainBlizzardHit(BaseEnemyController* enemy);
    // The Dragoon's combo: a small blizzard at a point.
    void CreateMiniBlizzard(engine::Vec2 position);
    // The Ninja's combo question, answered only with its card.
    bool IsEnemyInBlizzardArea(BaseEnemyController* enemy);

    // Card hooks.
    void ModifyDamageMultiplier(float multiplier);
    void ModifyAttackSpeed(float share);
    void ModifyCooldown(float share);
    void AddKnockbackEffect();
    // The value is dropped, so calling this leaves the unit as it was.
    void ModifyKnockbackPower(float) {}
    void ModifyBlizzardDuration(float share);
    void ModifyBlizzardWidth(float share);
    void ModifyBlizzardInterval(float share);
    void EnableDisruptStack() { _flags.vulnerableStackEnabled = true; }
    void SetDisruptExplosionCount(int32_t count);
    void EnableDisruptExplosion() { _flags.explosionOnDisruptEnabled = true; }
    void SetKnockbackToStartChance(float chance);
    void SetKnockbackToOriginChance(float chance);
    void SetFreezeEffectChance(float chance);
    // Shares add up apart from the slow itself: calls with 0.1 and 0.2 leave an increment of 0.3
    // and don't touch _currentSlowEffect.
    void ModifySlowEffect(float share) { _slowEffectIncrement += share; }
    // Overwrites where the hook above accumulates: the last strength given replaces the one
    // before, and the collected increment stays.
    void ModifyBlizzardEffect(float strength) { _currentSlowEffect = strength; }
    void EnableSlowBasedDamage(float maximum);
    void EnableBlizzardEndExplosion() { _flags.blizzardEndExplosionEnabled = true; }
    void EnableArchonLaserBeam() { _flags.archonLaserBeamEnabled = true; }
    void SetKnockbackMaxHealthDamage(float percent);
    void SetPullToCenter(float strength);
    void SetAdditionalBlizzard(float y);
    void EnableNinjaComboDoubleExtraAttackLimit() { _ninjaComboDoubleExtraAttackLimitEnabled = true; }
    void SetDisruptExplosionEnemyBonus(float bonus);
    void EnableBlizzardHitExtendDuration(float perHit, float maximum);

    // What blizzards read while they live, and the tests.
    float DamageMultiplier() const { return _damageMultiplier; }
    bool DisruptExplosionEnemyBonusEnabled() const { return _disruptExplosionEnemyBonusEnabled; }
    float DisruptExplosionEnemyBonus() const { return _disruptExplosionEnemyBonus; }
    bool BlizzardHitExtendEnabled() const { return _blizzardHitExtendEnabled; }
    float BlizzardHitExtendPerHit() const { return _blizzardHitExtendPerHit; }
    float BlizzardHitExtendMax() const { return _blizzardHitExtendMax; }
    // An amount is returned whether or not its switch is on, so a reader has to ask the matching
    // Enabled getter as well.
    bool RelicGrowthEnabled() const { return _relicGrowthEnabled; }
    float RelicGrowthInterval() const { return _relicGrowthInterval; }
    float RelicGrowthPercent() const { return _relicGrowthPercent; }
    bool RelicBlizzardBuffEnabled() const { return _relicBlizzardBuffEnabled; }
    float RelicBlizzardDamageBonus() const { return _relicBlizzardDamageBonus; }
    float RelicIntervalReduction() const { return _relicIntervalReduction; }
    float RelicCooldownReduction() const { return _relicCooldownReduction; }
    bool RelicExtraSnowmanEnabled() const { return _relicExtraSnowmanEnabled; }
    float RelicExtraSnowmanChance() const { return _relicExtraSnowmanChance; }
    int32_t RelicExtraSnowmanCount() const { return _relicExtraSnowmanCount; }
    // A reference to the unit's own struct, which later card hooks change in place; a caller that
    // needs a fixed snapshot has to copy it.
    const BlizzardCardFlags& CardFlags() const { return _flags; }
    float CurrentDuration() const { return _currentDuration; }
    float CurrentWidth() const { return _currentWidth; }
    float CurrentSlowEffect() const { return _currentSlowEffect; }
    bool IsBlizzardInProgress() const { return _isBlizzardInProgress; }
    float LastBlizzardTime() const { return _lastBlizzardTime; }
    size_t ActiveBlizzardCount() const { return _activeBlizzards.size(); }
    // The centre of the unit's half of the field.
    float FieldCenterX() const;

protected:
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override {}
    void AttackTarget(BaseEnemyController* target) override;
    bool CanAttackNow() override;
    void ExecuteAttack(BaseEnemyController* target) override;
    void InitializeRelicSkills() override;
    void OnApplyRelicRankEffect(const RelicSkillDataData& row) override;
    void SetupComponents() override;
    void StartBehavior() override;

    AdditionalAttackTiming GetAdditionalAttackTiming() const override {
        return {500, 1000, EAdditionalPause::AfterHit};
    }
    // The nearest enemy in range, or an empty reference when there is none or when that one is no
    // longer live.
    EnemyRef PickAdditionalAttackTarget() override;
    // Launches with isExtraAttack false, where the volley passes true, and finishes without
    // waiting for the blizzard.
    engine::Task<> MakeAdditionalAttack(EnemyRef target) override;

private:
    void InitializeDrFrostData();
    void InitializeSkinSkills();
    void InitializeSkinResource();
    engine::Vec2 TargetPositionOf(BaseEnemyController* target);
    engine::Task<> DelayedLaunchDrone(engine::Vec2 position, bool carriesAttack);
    bool LaunchDrone(engine::Vec2 position);
    engine::Task<> DelayedSetIdle();
    // The attack's own position opens the list of taken spots and each live pick adds its own, so
    // a second extra keeps away from two spots. Enemies are queried afresh each turn: an empty
    // range skips the turn, while a pick that isn't live still launches, with no target.
    engine::Task<> TriggerMultiAttackSkill(engine::Vec2 position);
    // Aims from the spawn position toward the enemy and works out the damage once, before the
    // loop, so the fans of one trigger share it. A base damage of 200 at the default multiplier of
    // 0.5 gives each fan 100.
    void TriggerFanBlizzards(BaseEnemyController* enemy);
    void PrepareFanBlizzardPicture() const;
    void PrepareBlizzardPicture() const;
    void PrepareDroneBurstPicture() const;
    std::vector<EnemyRef> GetTargetsInRange();
    // Compares squared distances, which sort the same way without a square root. On a tie the
    // earlier entry stays: squares of 9, 4 and 4 give the second. Null entries are passed over,
    // even in first place, but health isn't checked here.
    EnemyRef GetNearestTarget(const std::vector<EnemyRef>& enemies) const;
    // With spots at (0,0) and (5,0), an enemy at (0,3) has squared distances 9 and 34, both above
    // 4, and counts as apart. One at (1,0) has 1 and 16 and doesn't, but is still ranked with the
    // sum 1 + 4 = 5. The test is strict, so exactly 2 away is too near.
    EnemyRef GetDifferentTargetFromMultiple(const std::vector<EnemyRef>& enemies,
                                            const std::vector<engine::Vec2>& positions) const;
    engine::Vec2 BlizzardSpawnPosition() const;
    float AccelerationNow();

    std::shared_ptr<const DrFrostDataSO> _drFrostData;
    // When null, a trigger makes one fan straight at the enemy and ignores _fanBlizzardCount.
    // Otherwise its spreads are added to the aim: spreads of -15, 0 and 15 around 30 degrees give
    // 15, 30 and 45.
    std::shared_ptr<const SkinSkillEffectConfigSO> _skinSkillEffectConfig;
    const UnitSkinResourceEntry* _currentSkinResource = nullptr;
    float _currentDuration = 0;
    float _currentWidth = 0;
    float _currentDamageInterval = 0;
    float _currentSlowEffect = 0;
    float _slowEffectIncrement = 0;
    BlizzardCardFlags _flags;
    bool _additionalBlizzardEnabled = false;
    float _additionalBlizzardYPosition = 2;
    bool _ninjaComboDoubleExtraAttackLimitEnabled = false;
    bool _disruptExplosionEnemyBonusEnabled = false;
    float _disruptExplosionEnemyBonus = 0;
    bool _blizzardHitExtendEnabled = false;
    float _blizzardHitExtendPerHit = 0;
    float _blizzardHitExtendMax = 0;
    std::vector<engine::Ref<BlizzardController>> _activeBlizzards;
    float _lastBlizzardTime = 0;
    bool _isBlizzardInProgress = false;
    float _damageMultiplier = 1;
    bool _hasMultiAttackSkill = false;
    // Blizzards added to the attack's own: 0 makes the volley loop run no turn, and 2 gives at
    // most three in all.
    int32_t _multiAttackExtraCount = 0;
    int32_t _attackCounter = 0;
    bool _hasFanBlizzardSkill = false;
    // The counter is raised before it is compared, so a value of 1 or less would fire on every
    // newly counted life.
    int32_t _fanBlizzardHitRequired = 20;
    int32_t _fanBlizzardCount = 1;
    float _fanBlizzardDamageMultiplier = 0.5f;
    // Reset before the fan is made, so a trigger that ends early still uses up the count.
    int32_t _mainBlizzardHitCounter = 0;
    engine::Ref<BaseEnemyController> _lastHitEnemy;
    // Each enemy life counts once for the whole battle.
    EnemyLifeSet _hitEnemiesThisBlizzard;
    bool _relicGrowthEnabled = false;
    float _relicGrowthInterval = 0;
    float _relicGrowthPercent = 0;
    bool _relicBlizzardBuffEnabled = false;
    float _relicBlizzardDamageBonus = 0;
    float _relicIntervalReduction = 0;
    float _relicCooldownReduction = 0;
    bool _relicExtraSnowmanEnabled = false;
    float _relicExtraSnowmanChance = 0;
    int32_t _relicExtraSnowmanCount = 0;
};

}  // namespace cb
