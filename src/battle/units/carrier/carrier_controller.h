// The Carrier: a battle unit that never fires itself. Each attack launches a swarm of pooled
// interceptor drones at one first target, a drone every 25 ms; the drones fight on their own and
// fly back, and the cooldown starts only once the last drone of the swarm is home. Cards change
// the swarm (count, attacks, pulse waves, evolution, splits, extra shots, damage stack, wrath
// lightning), chips and the horde dungeon's buffs change its set-up, the relic adds special
// drones, and two skin skills add V4 drones and bomber formations.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/units/carrier/life_ref.h"
#include "battle/units/unit_controller.h"
#include "battle/units/unit_data_so.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace cb {

class BomberFormationController;
class CarrierBombingFormationConfigSO;
class InterceptorController;
class PulseProjectile;
struct SkinSkillEffectConfigSO;
struct SubObjectSkinResource;
template <class T>
class ObjectPool;

class CarrierController : public UnitController {
public:
    static constexpr int MAX_ADDITIONAL_INTERCEPTORS = 5;
    static constexpr int MECHA_DRONE_KILL_THRESHOLD = 20;
    static constexpr float MECHA_DRONE_MAX_BOOST_PERCENT = 30.0f;
    static constexpr int CarrierV4SkillIdMin = 1086;
    static constexpr int CarrierV4SkillIdMax = 1090;
    static constexpr int CarrierBombingSkillIdMin = 1111;
    static constexpr int CarrierBombingSkillIdMax = 1115;
    static constexpr int kDronePoolCapacity = 10;
    static constexpr int kDronePoolMax = 50;
    static constexpr int kBomberPrewarm = 10;
    static constexpr int kBombingOverlapCapacity = 64;
    static constexpr int kDefaultBombingThreshold = 22;
    static constexpr int kMaxBombersPerSide = 5;
    static constexpr int kSkinBonusEvery = 4;
    static constexpr int kLaunchWindUpMs = 300;
    static constexpr int kLaunchSpacingMs = 25;
    static constexpr int kIdleAfterLaunchMs = 1000;
    static constexpr float kLaunchAngleLimit = 45;
    static constexpr float kRelicFanAngle = 10;
    static constexpr float kUltraEnergyRangeFactor = 1.5f;
    static constexpr float kMinDroneCooldown = 0.05f;
    static constexpr float kMinCooldown = 0.1f;
    static constexpr int32_t kFighterBuffId = 100008;
    static constexpr int32_t kAlienCooldownBuffId = 100018;
    static constexpr int kHordeAttackPenalty = 2;
    static constexpr int kExtraAttackSpacingMs = 1300;

    // Template parts. The drone, its pulse wave and the bomber are object templates of their own,
    // named by path, so that their pools outlive the Carrier that fills them.
    std::string _interceptorPath = "Prefabs/Units/Interceptor";
    std::string _pulsePath = "Prefabs/Units/InterceptorPulse";
    std::string _bomberPath = "Prefabs/Units/CarrierBomber";
    engine::Ref<engine::Node> _flipOverlay;
    engine::Ref<engine::Node> _nonFlipOverlay;
    engine::Ref<engine::Animator> _animationController;
    FIELDS(_interceptorPath, _pulsePath, _bomberPath, _flipOverlay, _nonFlipOverlay, _animationController)

    EUnitType UnitType() const override { return EUnitType::Carrier; }
    EAttackType AttackType() const override { return EAttackType::Projectile; }
    bool CanAttack() const override;
    EUnitRaceType UnitRace() const override;
    bool CanDetectStealth() const override { return false; }
    ERelicSkillType RelicSkillType() const override { return ERelicSkillType::CarrierSpecialInterceptor; }

    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    void ReduceCooldown(float seconds) override;
    void AccelerateCooldown(float accelerationPercent) override;
    void ActivateUltraEnergyMode() override;

    // What the drones tell the Carrier.
    void OnInterceptorReturned(InterceptorController* interceptor);
    void OnSplitInterceptorReturned(InterceptorController* splitInterceptor);
    void OnInterceptorSplit(InterceptorController* originalInterceptor, engine::Vec2 splitPosition);
    void OnInterceptorAttack(engine::Vec2 attackPosition);
    void CountV4InterceptorAttack();
    void CountBombingFormationAttack();
    void NotifyMechaDroneMarkedEnemyKilled();
    void ForceCleanupAllInterceptors();
    void TryTriggerRelicSpecialInterceptors(BaseEnemyController* target);

    // The bombs of the bombing formation.
    void ApplyBombingAtDensest(engine::Vec2 nearPos, engine::Vec2 direction, float searchRadius, float radius,
                               float damageMultiplier);
    void ApplyBombingExplosion(engine::Vec2 position, float radius, float damageMultiplier);
    engine::Vec2 FindDensestEnemyPosition(engine::Vec2 nearPos, engine::Vec2 direction, float searchRadius,
                                          float clusterRadius);
    static bool IsCarrierV4Skill(int skillID) {
        return skillID >= CarrierV4SkillIdMin && skillID <= CarrierV4SkillIdMax;
    }
    static bool IsCarrierBombingSkill(int skillID) {
        return skillID >= CarrierBombingSkillIdMin && skillID <= CarrierBombingSkillIdMax;
    }

    // Card hooks.
    void ModifyInterceptorCount(int32_t value);
    void ModifyInterceptorAttacks(int32_t value);
    void EnablePulseWaveOnFirstAttack() { _pulseWaveOnFirstAttack = true; }
    void ModifyPulseRadius(float value) { _currentPulseRadius *= 1 + value; }
    void EnablePulseSlowEffect() { _pulseSlowEffectEnabled = true; }
    void SetEvolveToStage2(int32_t attacksRequired) { _evolveToStage2After = attacksRequired; }
    void SetEvolveToStage3(int32_t attacksRequired) { _evolveToStage3After = attacksRequired; }
    void EnableStage2PeriodicLaunch() { _stage2PeriodicLaunch = true; }
    void EnablePulseWaveOnLastAttack() { _pulseWaveOnLastAttack = true; }
    void EnableAddInterceptorOnReturn(float chance);
    void EnableStage3PeriodicLaunch(float chance);
    void EnableInterceptorSplitOnKill(int32_t targetStage);
    void IncreaseInterceptorProjectiles(int32_t additionalProjectiles) {
        _additionalProjectiles += additionalProjectiles;
    }
    void EnableInterceptorDamageStack(float stackPercentPerAttack);
    void EnableInterceptorWrathLightning(float attackChance);
    void ModifyDamageMultiplier(float multiplier) { _commonDamagePercentageModifier += multiplier; }
    void ModifyCooldown(float amount);
    void SetAttackChestBodyPriority(float chestDamageMultiplier);

    // What the drones and the screens read.
    const std::vector<LifeRef<InterceptorController>>& ActiveInterceptors() const {
        return _activeInterceptors;
    }
    const std::vector<LifeRef<InterceptorController>>& SplitInterceptors() const {
        return _splitInterceptors;
    }
    PulseProjectile* PulseTemplate() const;
    float CommonDamagePercentageModifier() const { return _commonDamagePercentageModifier; }
    void SetCommonDamagePercentageModifier(float value) { _commonDamagePercentageModifier = value; }
    bool IsMechaDroneKillChipActive() const { return _mechaDroneKillChipActive; }
    float MechaDroneAccumulatedBoostPercent() const { return _mechaDroneAccumulatedBoostPercent; }
    bool InterceptorsDeployed() const { return _interceptorsDeployed; }
    float LastInterceptorReturnTime() const { return _lastInterceptorReturnTime; }
    int32_t CurrentInterceptorCount() const { return _currentInterceptorCount; }
    int32_t CurrentInterceptorAttacks() const { return _currentInterceptorAttacks; }
    float CurrentPulseRadius() const { return _currentPulseRadius; }
    int32_t AdditionalProjectiles() const { return _additionalProjectiles; }
    bool IsDamageStackEnabled() const { return _damageStackEnabled; }
    bool IsChestBodyAttackActive() const { return isChestBodyAttackActive; }
    float ChestBodyDamageMultiplier() const { return chestBodyDamageMultiplier; }
    int32_t RelicSpecialInterceptorCount() const { return _relicSpecialInterceptorCount; }
    const CarrierDataSO* Data() const { return _carrierData; }

    // A chip extra attack: a new launch when a target stands in range; false when none does.
    bool PerformChipExtraAttack();

    // The stage of the drones of the current attack, by the attack count and the launch cards.
    int32_t DetermineInitialStage();
    // The launch sequence itself: chip follow-ups start it again without the attack entry.
    engine::Task<> LaunchInterceptors();

protected:
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override;
    void AttackTarget(BaseEnemyController* target) override;
    bool CanAttackNow() override;
    void ExecuteAttack(BaseEnemyController* target) override;
    void InitializeRelicSkills() override;
    void OnApplyRelicRankEffect(const RelicSkillDataData& data) override;
    void SetupComponents() override;
    void StartBehavior() override;

private:
    friend class CarrierTestAccess;

    // The steps of the set-up: the drones' numbers from the row, the upgrades and the horde's buffs;
    // what the chips add to them; the unit's own damage, cooldown and range; the drones' skin.
    void SetUpDrones(const CarrierDataSO& row);
    void ApplyDroneChips();
    void SetUpAttack(const CarrierDataSO& row);
    void FindInterceptorSkin();
    void LoadTemplates();
    void SetAnimationState(const std::string& name);
    void ApplyCooldownAfterAllInterceptorsReturn();
    void ReturnToReady();
    void RefreshMechaDroneKillBoostMultiplier();
    std::vector<EnemyRef> GetTargetsInRange();
    BaseEnemyController* GetNearestTarget(const std::vector<EnemyRef>& targets);
    static BaseEnemyController* GetChestBodyTarget(const std::vector<EnemyRef>& targets);
    int32_t TakeSkinBonus();
    float DroneRange() const;
    InterceptorController* TakeDrone();
    void LaunchInterceptor(BaseEnemyController* target, float launchAngle, int32_t initialStage);
    void LaunchSpecialInterceptors(BaseEnemyController* target);
    void DressDrone(InterceptorController* drone);
    void PruneDestroyed(std::vector<LifeRef<InterceptorController>>& list);
    void TryTriggerAdditionalAttacks();
    bool IsGone() const;

    // Skin skills.
    void InitializeV4SkinSkill();
    void InitializeBombingFormationSkill();
    void LoadSkinSkillEffectConfig();
    void LoadBombingFormationConfig();
    void LaunchV4Interceptor();
    void TriggerBombingFormation();
    void SpawnFormationSide(engine::Vec2 start, engine::Vec2 end, const std::vector<engine::Vec2>& offsets,
                            float scale, float widthFactor, const std::string& skinSprite);
    void SpawnBomber(ObjectPool<BomberFormationController>& pool, engine::Vec2 start, engine::Vec2 end,
                     const std::string& skinSprite);

    UnitRow _carrierRow;  // keeps the row that _carrierData points into
    const CarrierDataSO* _carrierData = nullptr;
    engine::Ref<InterceptorController> _interceptorTemplate;
    engine::Ref<PulseProjectile> _pulseTemplate;
    engine::Ref<BomberFormationController> _bomberTemplate;

    int32_t _currentInterceptorCount = 0;
    int32_t _currentInterceptorAttacks = 0;
    float _currentDroneSpeed = 0;
    float _currentDroneCooldown = 0;
    float _currentPulseRadius = 0;
    bool _pulseWaveOnFirstAttack = false;
    bool _pulseWaveOnLastAttack = false;
    bool _pulseSlowEffectEnabled = false;
    int32_t _evolveToStage2After = 0;
    int32_t _evolveToStage3After = 0;
    bool _stage2PeriodicLaunch = false;
    bool _stage3PeriodicLaunch = false;
    float _stage3LaunchChance = 0.5f;
    int32_t _launchCount = 0;
    bool _addInterceptorOnReturn = false;
    float _returnAddChance = 0.5f;
    int32_t _additionalInterceptors = 0;
    bool _splitOnKillEnabled = false;
    int32_t _splitTargetStage = 1;
    int32_t _additionalProjectiles = 0;
    bool _damageStackEnabled = false;
    float _damageStackPerAttack = 0;
    bool _wrathLightningOnAttackEnabled = false;
    float _wrathLightningAttackChance = 0;
    bool isChestBodyAttackActive = false;
    float chestBodyDamageMultiplier = 0;
    float _commonDamagePercentageModifier = 1;
    bool _mechaDroneKillChipActive = false;
    float _mechaDroneKillDamageBoostPercent = 0;
    int32_t _mechaDroneMarkedKillCount = 0;
    float _mechaDroneAccumulatedBoostPercent = 0;
    std::vector<LifeRef<InterceptorController>> _activeInterceptors;
    std::vector<LifeRef<InterceptorController>> _splitInterceptors;
    int32_t _interceptorSpawnCounter = 0;
    float _lastInterceptorReturnTime = 0;
    bool _interceptorsDeployed = false;
    const SubObjectSkinResource* _cachedInterceptorSkinResource = nullptr;
    bool _relicSpecialInterceptorEnabled = false;
    int32_t _relicSpecialInterceptorAttackCount = 0;
    int32_t _relicSpecialInterceptorCount = 0;
    float _relicSpecialInterceptorAttackInterval = 1;
    int32_t _relicSpecialInterceptorTriggerInterval = 3;
    int32_t _relicSpecialInterceptorTriggerCounter = 0;
    float _relicSpecialBulletScale = 1;
    float _relicSpecialDamagePercent = 100;

    std::shared_ptr<const SkinSkillEffectConfigSO> _skinSkillEffectConfig;
    bool _interceptorV4SkillEnabled = false;
    int32_t _interceptorV4AttackCounter = 0;
    int32_t _interceptorV4AttackThreshold = 0;
    float _interceptorV4PulseDamage = 100;
    std::shared_ptr<const CarrierBombingFormationConfigSO> _bombingFormationConfig;
    bool _bombingFormationSkillEnabled = false;
    int32_t _bombingFormationThreshold = 0;
    int32_t _bombingFormationCounter = 0;
    int32_t _bombingFormationPerSide = 0;
    std::vector<engine::Vec2> _densityBuffer;
    engine::LayerMask _enemyLayerMask;

    // Launch sequences between their start and their last launch: until then a swarm without
    // drones is still leaving, not gone.
    int32_t _launchesInFlight = 0;
    struct LaunchingScope {
        CarrierController* carrier;
        explicit LaunchingScope(CarrierController* c) : carrier(c) { ++carrier->_launchesInFlight; }
        ~LaunchingScope() { --carrier->_launchesInFlight; }
        LaunchingScope(const LaunchingScope&) = delete;
        LaunchingScope& operator=(const LaunchingScope&) = delete;
    };
};

}  // namespace cb
