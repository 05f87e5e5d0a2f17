// The Drifter: a unit whose one reusable flying body, the main vessel, waits on it between attacks.
// An attack launches the vessel; it flies for its lifetime, harming every enemy within its radius
// at most once per damage interval, bouncing off the walls and the edge of the bunker area, then
// snaps back, and only then does the cooldown start. The unit also makes small vessels scattered
// in random directions, split vessels that the main vessel throws off at half its flight, and the
// extra vessels that a skin skill fans out beside every fourth launch.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/units/family/family_unit_controller.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"

namespace engine {
class Animator;
}

namespace cb {

class MovingVesselController;
class ObjectPoolManager;
class SmallVesselController;
struct SkinSkillEffectConfigSO;
struct VesselDataSO;

class VesselController : public FamilyUnitController {
public:
    enum class EVesselAnimationState { Attack = 0, Idle = 1, Charge = 2, ChargeIdle = 3 };

    static constexpr int InitialPointCapacity = 8;
    static constexpr int MaxPointCapacity = 64;
    static constexpr int DEFAULT_RADIATION_FIELD_HIT_REQUIRED = 16;
    static constexpr int kMultiAttackEvery = 4;
    static constexpr int kExtraVesselGapMs = 100;
    static constexpr float kExtraVesselSpreadDegrees = 15;
    static constexpr float kSmallVesselRadiusShare = 0.3f;
    static constexpr float kSmallVesselLifetimeShare = 0.25f;
    static constexpr float kLuckyHitPercent = 5;
    static constexpr int kSmallVesselsPerLuckyHit = 2;
    static constexpr float kShockwaveRadiusShare = 1.25f;

    // Template parts: the two body templates by path, the skin skill tuning by path (optional; the
    // fallback values stand without it) and the look's animator.
    std::string _movingVesselPrefab = "Prefabs/Units/VesselMoving";
    std::string _smallVesselPrefab = "Prefabs/Units/VesselSmall";
    std::string _skinSkillEffectConfig;
    engine::Ref<engine::Animator> _animator;
    FIELDS(_movingVesselPrefab, _smallVesselPrefab, _skinSkillEffectConfig, _animator)

    VesselController() = default;
    VesselController(const VesselController& other);

    EUnitType UnitType() const override { return EUnitType::Vessel; }
    EAttackType AttackType() const override { return EAttackType::Area; }
    EUnitRaceType UnitRace() const override;
    bool CanDetectStealth() const override { return true; }
    ERelicSkillType RelicSkillType() const override { return ERelicSkillType::VesselDefensiveShield; }

    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    void ActivateUltraEnergyMode() override;
    void OnApplyRelicRankEffect(const RelicSkillDataData& row) override;

    // Called from elsewhere in the battle: a Bruiser shell's blast and the flying main vessel drop small
    // vessels here; the main vessel splits through here and reports its hits and its return.
    void SpawnSmallVesselAt(engine::Vec2 position);
    MovingVesselController* CreateSplitVessel(engine::Vec2 position, engine::Vec2 direction, float damage,
                                              float damageRadius, float moveSpeed, float duration,
                                              float damageInterval, EUnitRaceType unitRace,
                                              const DamageResult& damageResult);
    void OnEnemyHitByVessel(engine::Vec2 vesselPosition);
    void OnVesselReturnCompleted();
    // The vessel launch of an attack; a gone or dead target cancels it.
    void LaunchMovingVessel(BaseEnemyController* target);

    // Card hooks, called by the Drifter's card effect processor.
    void ModifyDamageMultiplier(float multiplier);
    void ModifyCooldown(float seconds);
    void ModifyVesselDamage(float multiplier);
    void ModifyVesselLifetime(float seconds);
    void EnableSpeedIncreaseWhenNotAttacking(float multiplier);
    void EnableSmallVesselSpawn(int32_t count, float interval);
    void EnableVesselSpawnOnKill(int32_t percent);
    void EnableRadiationTrail(float duration);
    void ModifyTrailDamage(float multiplier);
    void EnableCooldownReductionOnKillPercent(float reduction, float maxReduction);
    void EnableDamageStackOnHit(int32_t hitCount, float stackPercent, float maxStack);
    void EnableShockwaveOnHit(int32_t hitCount);
    void ModifyMovingVesselSize(float percent);
    void SetStationaryTime(float seconds);
    void SetIgniteChance(float percent);
    void ModifySmallVesselDamage(float percent);
    void ModifySmallVesselLifetime(float percent);
    void IncreaseTrailDuration(float seconds);
    void EnablePenetratingShots(int32_t count);
    void SetLaunchStackInterval(int32_t interval);
    void SetLaunchStackDamagePercent(float percent);
    void SetLaunchStackSpeedPercent(float percent);
    void EnablePrioritizeLowestHealth() { _prioritizeLowestHealth = true; }

    // Read by the vessels and the tests.
    float VesselDamagePercentageModifier() const { return _vesselDamagePercentageModifier; }
    float MovingVesselSizeMultiplier() const { return _movingVesselSizeMultiplier; }
    bool PrioritizeLowestHealth() const { return _prioritizeLowestHealth; }
    bool RelicVesselBuffEnabled() const { return _relicVesselBuffEnabled; }
    float RelicDurationBonus() const { return _relicDurationBonus; }
    float RelicTimedDamagePercentPerStep() const { return _relicTimedDamagePercentPerStep; }
    float RelicTimedDamageStepInterval() const { return _relicTimedDamageStepInterval; }
    int32_t RadiationFieldHitRequired() const;
    const std::optional<std::string>& GetEquippedSkinId() const { return _equippedSkinId; }
    MovingVesselController* MainVessel() const;
    size_t ActiveSmallVesselCount() const { return _activeSmallVessels.size(); }
    float VesselLifetime() const { return _vesselLifetime; }
    bool NeedsStatUpdate() const { return _needsStatUpdate; }
    float TrailDamageMultiplier() const { return _trailDamageMultiplier; }
    int32_t MultiAttackExtraCount() const { return _multiAttackExtraCount; }
    // Skin skills as the skin service would hand them, for tests.
    void SetSkinSkillsForTest(int32_t multiAttackExtraCount, int32_t radiationFieldCount);

protected:
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override;
    bool CanAttackNow() override;
    void ExecuteAttack(BaseEnemyController* target) override;
    void AttackTarget(BaseEnemyController* target) override;
    void InitializeRelicSkills() override;
    void SetupComponents() override;
    void Start() override;
    void SkinEquipped() override;
    void Cleanup() override;
    std::span<const std::string_view> AnimationStates() const override;
    engine::Task<> MakeAdditionalAttack(EnemyRef target) override;

private:
    // Set-up steps.
    void ApplyChipEffects();
    void ReadSkinSkills();
    void EnsureTemplates();

    // The main vessel.
    void CreateMainVessel(bool retryOnError = true);
    void ApplyStatsToMainVessel(bool retryOnError = true);
    void DropMainVessel();
    bool PoolsStand() const;
    void UpdateMainVesselStats();
    float CurrentVesselDamage(float percentageModifier, engine::Vec2 at);
    void ApplyCardEffectsToVessel(MovingVesselController* vessel, bool excludeSplit);

    // Secondary bodies.
    MovingVesselController* TakeMovingVessel();
    void CreateSmallVessel(engine::Vec2 position, engine::Vec2 direction);
    void ProcessSkinSkillMultiAttack(EnemyRef target, engine::Vec2 direction);
    engine::Task<> LaunchExtraVessels(EnemyRef target, engine::Vec2 direction, int32_t count);
    void LaunchExtraVessel(int32_t index, int32_t count, BaseEnemyController* target, engine::Vec2 direction);
    bool IsInsideBase(engine::Vec2 position);

    // The look.
    void SetAnimationState(EVesselAnimationState state);
    engine::Task<> FollowUpAnimation(EVesselAnimationState next, float seconds, engine::CancelToken token);
    float ClipLength(const char* namePart) const;

    UnitRow _vesselRow;
    const VesselDataSO* _vesselData = nullptr;
    engine::Ref<MovingVesselController> _movingVesselTemplate;
    engine::Ref<SmallVesselController> _smallVesselTemplate;
    const SkinSkillEffectConfigSO* _skinSkillConfig = nullptr;
    std::shared_ptr<SkinSkillEffectConfigSO> _skinSkillConfigHolder;
    engine::Ref<ObjectPoolManager> _objectPoolManager;

    float _vesselLifetime = 0;
    float _vesselSpeed = 0;
    float _vesselDamageRadius = 0;
    float _vesselDamageInterval = 0;
    float _vesselDamagePercentageModifier = 1;
    float _movingVesselSizeMultiplier = 1;
    bool _radiationTrailEnabled = false;
    float _radiationTrailDuration = 2;
    float _trailDamageMultiplier = 0.5f;
    float _additionalTrailDuration = 0;
    bool _smallVesselSpawnEnabled = false;
    float _smallVesselSpawnInterval = 3;
    int32_t _smallVesselCount = 2;
    bool _vesselSpawnOnKillEnabled = false;
    int32_t _vesselPerKill = 2;
    int32_t _vesselPerSpawnPercent = 0;
    float _cooldownReductionPerChange = 0;
    float _maxCooldownReduction = 0;
    float _currentCooldownReduction = 0;
    bool _damageStackOnHitEnabled = false;
    int32_t _hitCountForDamageStack = 20;
    float _damageStackPercent = 0.2f;
    float _maxDamageStack = 2;
    bool _shockwaveOnHitEnabled = false;
    int32_t _hitCountForShockwave = 20;
    bool _speedIncreaseWhenNotAttacking = false;
    float _speedIncreaseMultiplier = 0.8f;
    float _stationaryTime = 0;
    float _igniteChance = 0;
    float _smallVesselDamageMultiplier = 1;
    float _smallVesselLifetimeMultiplier = 1;
    bool _penetratingShotsEnabled = false;
    int32_t _penetratingShotsCount = 0;
    bool _wallBounceStackEnabled = false;
    float _wallBounceStackPercent = 0;
    float _maxWallBounceStack = 0;
    bool _chipShockwaveEnabled = false;
    int32_t _chipShockwaveHitThreshold = 0;
    bool _vesselSplitEnabled = false;
    int32_t _vesselSplitCount = 0;
    bool _launchStackEnabled = false;
    int32_t _launchStackInterval = 2;
    float _launchStackDamagePercent = 0;
    float _launchStackSpeedPercent = 0;
    int32_t _launchCount = 0;
    bool _prioritizeLowestHealth = false;

    engine::Ref<MovingVesselController> _mainVessel;
    std::vector<engine::Ref<SmallVesselController>> _activeSmallVessels;
    std::vector<engine::ColliderId> _overlapPointResults;
    bool _needsStatUpdate = false;
    std::optional<std::string> _equippedSkinId;

    bool _relicShieldEnabled = false;
    float _relicShieldDamagePercent = 0;
    bool _relicVesselBuffEnabled = false;
    float _relicDurationBonus = 0;
    float _relicTimedDamagePercentPerStep = 0;
    float _relicTimedDamageStepInterval = 0;
    bool _relicExplosionEnabled = false;
    float _relicExplosionRadius = 0;
    float _relicExplosionDamagePercent = 0;

    bool _hasMultiAttackSkill = false;
    int32_t _multiAttackExtraCount = 0;
    int32_t _skinSkillAttackCounter = 0;
    bool _hasRadiationFieldSkill = false;
    int32_t _radiationFieldCount = 0;

    EVesselAnimationState _currentAnimationState = EVesselAnimationState::ChargeIdle;
    engine::Fresh<engine::CancelSource> _animationSequence;
};

}  // namespace cb
