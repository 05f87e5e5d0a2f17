// The Carrier's interceptor drone. The Carrier takes it from a pool and launches it; from then on
// it acts by itself: a short formation flight out of the Carrier, then to the enemy it was given,
// where it holds a firing position at attack range below that enemy and shoots, then hunts on its
// own (spreading over the enemies so that no crowd chases one) until its attacks are spent or its
// lifetime has run out, and flies home, reports its return, fades and goes back to its pool.
// One class serves the four kinds the Carrier launches: swarm, split, V4 and relic drones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/damage/damage_types.h"
#include "battle/units/carrier/life_ref.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine

namespace cb {

class BaseEnemyController;
class CarrierController;
class DetectionManager;
class EffectManager;
class InterceptorProjectile;
class ObjectPoolManager;
class PulseProjectile;
template <class T>
class ObjectPool;

// The usual course follows the numbers. A first target lost on the way skips AttackingFirstTarget,
// and a lifetime that runs out leads to Returning from whichever state the drone is in.
CB_ENUM(EInterceptorState, int32_t, Formation = 0, MovingToFirstTarget = 1, AttackingFirstTarget = 2,
        IndividualHunting = 3, Returning = 4)

class InterceptorController : public PooledObject<InterceptorController> {
public:
    static constexpr float FORMATION_DURATION = 0.3f;
    static constexpr float V4_PULSE_LIFETIME = 8;
    // Distance from the launch point, along the launch direction, at which the drone first
    // appears.
    static constexpr float kLaunchOffset = 0.5f;
    // Seconds. The lower bound in both Initialize and SetSpecialInterceptorMode, so a cooldown of
    // 0 still leaves a gap.
    static constexpr float kMinAttackInterval = 0.05f;
    // Degrees to either side of straight below the target. Arrival angles are drawn from this
    // range and the avoidance sweep turns round at its ends; staying under 90 keeps firing points
    // below the enemy's level.
    static constexpr float kAttackAngleLimit = 80;
    // The comparison is strict, so a drone exactly this far from the wanted point does not block
    // it.
    static constexpr float kOverlapDistance = 0.5f;
    static constexpr float kPositionEase = 0.8f;       // share of the way to the firing point per second
    static constexpr float kAngleEase = 2;             // share of the angle difference per second
    static constexpr float kAvoidanceTurnRate = 0.8f;  // degrees per second while avoiding
    // Share of the remaining turn per second, capped at the whole turn: a frame of 0.02 s covers
    // 0.16 of the difference, and one of 0.125 s or longer covers all of it.
    static constexpr float kTurnEase = 8;
    // Below this distance the rotation is left alone, since the angle to a point almost reached
    // would swing about with small movements.
    static constexpr float kMinFacingLength = 0.1f;
    // Multiplies the launch speed: a drone with speed 4 flies home at 6.
    static constexpr float kReturnSpeedFactor = 1.5f;
    // A margin instead of an exact hit, so the drone counts as home once it is this close to the
    // carrier's position.
    static constexpr float kArrivalDistance = 0.2f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kStage2SpeedFactor = 1.2f;
    static constexpr float kStage3SpeedFactor = 1.25f;
    static constexpr int kDelayedEvolutionMs = 500;
    static constexpr int kStagePenetration = 2;
    static constexpr float kShotSpacing = 0.15f;
    static constexpr float kShotScale = 0.5f;
    static constexpr float kSideShotAngle = 45;
    static constexpr float kPulseDamageShare = 0.25f;
    static constexpr float kPulseFanAngle = 60;
    static constexpr float kHordeFanAngle = 90;
    static constexpr float kAttackVolume = 0.5f;
    static constexpr float kNoCarrierSearchFactor = 3;

    // Template values. Interval and range are replaced at launch.
    float _attackInterval = 0.5f;
    // Used twice: as the distance at which the approach ends and as the radius of the arc of
    // firing points around the enemy.
    float _attackRange = 2;
    // Seconds from Initialize until the drone is sent home. The flight home is not cut short by
    // it.
    float _maxLifetime = 30;
    engine::Ref<engine::Node> _interceptorFirePoint;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    // Where this name is empty, set-up, spawn and despawn leave the renderer's sprite unchanged.
    std::string _stage1Sprite;
    std::string _stage2Sprite;
    std::string _stage3Sprite;
    std::string _stage4Sprite;  // the V4 drone
    std::string _relicLaserSprite;
    // Read by SetupComponents when no projectile template is held yet.
    std::string _projectilePath = "Prefabs/Units/InterceptorShot";
    std::string _v4PulsePath = "Prefabs/Units/InterceptorV4Pulse";
    // Optional. Hidden at set-up, spawn and despawn, so EnableUltraEnergyEffect has to be called
    // again for each life that should show it.
    engine::Ref<engine::Node> _ultraEnergyEffectInstance;
    // The exhaust trail's look: seconds a point lasts, width at the drone, colour at the drone.
    float _trailTime = 0.25f;
    float _trailWidth = 0.12f;
    engine::Color _trailColor = engine::Color::Rgba8(0x8f, 0xf3, 0xff);
    FIELDS(_attackInterval, _attackRange, _maxLifetime, _interceptorFirePoint, _spriteRenderer, _stage1Sprite,
           _stage2Sprite, _stage3Sprite, _stage4Sprite, _relicLaserSprite, _projectilePath, _v4PulsePath,
           _ultraEnergyEffectInstance, _trailTime, _trailWidth, _trailColor)

    void Initialize(CarrierController* carrier, BaseEnemyController* firstTarget, int32_t attackCount,
                    int32_t additionalProjectiles, float moveSpeed, float launchAngle, EUnitRaceType unitRace,
                    float droneRange, float droneCooldown, bool enablePriorityTarget);
    void ForceCleanup();

    // Options the Carrier sets after Initialize.
    void SetPulseWave(bool onFirstAttack, bool onLastAttack, float radius, bool hasSlowEffect);
    void SetEvolution(int32_t stage2After, int32_t stage3After);
    // Clamped to 1 to 3. A call before Initialize would be lost, because Initialize sets stage 1.
    void SetInitialStage(int32_t stage);
    void SetSplitOnKill(int32_t targetStage);
    void SetDamageStackOnAttack(float stackPercentPerAttack);
    void SetAttackChestBodyPriority(float chestDamageMultiplier);
    // Makes CompleteReturn report through OnSplitInterceptorReturned. OnSpawn clears the mark, so
    // it has to be set anew for each launch.
    void SetAsSplitInterceptor() { _isSplitInterceptor = true; }
    void SetSkinSprites(std::string stage1, std::string stage2, std::string stage3);
    void MarkAsV4Interceptor(float pulseDamageMultiplier, int32_t pulseCount);
    // Has to follow Initialize, which writes the attack interval as well and would replace the one
    // given here.
    void SetSpecialInterceptorMode(float bulletScaleMultiplier, float damagePercent, float attackInterval);
    void EnableUltraEnergyEffect();
    // Drops the exhaust trail, for a drone put somewhere else at once.
    void ResetTrails();
    void PlaySplitEffect();

    // Called by the drone's shots.
    void OnEnemyKilled(BaseEnemyController* enemy);
    void TryChipEvolution(int32_t targetStage);
    void TriggerPulseWaveMultiple(engine::Vec2 baseDirection, int32_t count);

    // Turns false when the flight home ends, so a fading drone no longer keeps others away from a
    // firing point.
    bool IsActive() const { return _isActive && !IsDestroyed() && !IsDestroyPending(); }
    // Stays true through the fade, until OnDespawn puts the state back to Formation.
    bool IsReturning() const { return _currentState == EInterceptorState::Returning; }
    // Can be null, and the drone carries on without a carrier: it then skips the overlap and side
    // tests and flies back to its launch point.
    CarrierController* Carrier() const;
    int32_t CurrentStage() const { return _evolutionStage; }
    EInterceptorState State() const { return _currentState; }
    BaseEnemyController* CurrentTarget() const;
    int32_t RemainingAttacks() const { return _remainingAttacks; }
    float MoveSpeed() const { return _currentMoveSpeed; }
    bool IsSpecial() const { return _isSpecialInterceptorMode; }
    bool PulseOnFirstAttack() const { return _pulseWaveOnFirstAttack; }
    bool PulseOnLastAttack() const { return _pulseWaveOnLastAttack; }
    int32_t EvolveToStage2After() const { return _evolveToStage2After; }
    int32_t EvolveToStage3After() const { return _evolveToStage3After; }
    float AttackInterval() const { return _attackInterval; }
    const std::string& ShownSprite() const;

    void OnSpawn() override;
    void OnDespawn() override;

private:
    friend class InterceptorTestAccess;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void SetupComponents();

    // States and movement.
    void UpdateFormation(float dt);
    void UpdateMovingToFirstTarget(float dt);
    void TransitionToAttackingFirstTarget();
    void UpdateAttackingFirstTarget(float dt);
    void UpdateIndividualHunting(float dt);
    void UpdateReturning(float dt);
    void MoveToTarget(BaseEnemyController* target, float dt);
    void MaintainAttackPosition(BaseEnemyController* target, float dt);
    // Compares the point with where the other drones are now, not with where they are heading.
    bool CheckOverlapWithOtherInterceptors(engine::Vec2 point, const BaseEnemyController* target) const;
    void MoveToAvoidOverlap(BaseEnemyController* target, float dt);
    engine::Vec2 FiringPoint(const BaseEnemyController* target, float angle) const;
    void LookAtDirection(engine::Vec2 direction, float dt);
    void LookAtTarget(BaseEnemyController* target, float dt);
    void FindNewTarget();
    static BaseEnemyController* GetChestBodyTarget(
        const std::vector<engine::Ref<BaseEnemyController>>& enemies, bool side);
    void CompleteReturn();
    // The argument is the SpawnVersion() at the start of the fade; a different version later means
    // that the object has begun another life.
    engine::Task<> StartDisappearEffect(uint32_t life);
    bool IsGameActive() const;
    bool IsTargetValidForHunting(const BaseEnemyController* target) const;

    // Fire, evolution and split.
    void TryAttack(BaseEnemyController* target);
    void FireProjectile(BaseEnemyController* target);
    void FireSingleProjectile(engine::Vec2 direction, int32_t penetration, const DamageResult& damage,
                              float offset);
    void Fire3rdStageAdditionalProjectiles(engine::Vec2 aim, int32_t penetration, const DamageResult& damage);
    void FireTurretCarrierBuffProjectiles(engine::Vec2 aim, int32_t count, int32_t penetration,
                                          const DamageResult& damage);
    void FireHordeBuffProjectiles(engine::Vec2 aim, int32_t penetration, const DamageResult& damage);
    void RaiseDamageForShot();
    void FireUltraEnergyPulse(BaseEnemyController* target);
    void TriggerPulseWave(BaseEnemyController* target);
    void TriggerPulseWaveInDirection(engine::Vec2 direction);
    DamageResult CalculateVolleyDamage(float percentageModifiers, const BaseEnemyController* target) const;
    int32_t GetPenetrationCountByStage() const;
    int32_t ChipPenetrationBonus() const;
    void CheckEvolution();
    void EvolveToStage2();
    void EvolveToStage3();
    engine::Task<> DelayedEvolveToStage3(uint32_t life);
    void PlayEvolutionEffect();
    void ApplyCurrentStageSprite();
    const std::string& GetSpriteForStage(int32_t stage) const;
    bool IsHordeDungeonContext() const;
    engine::Vec2 FirePoint() const;

    ObjectPool<InterceptorProjectile>* ShotPool();

    LifeRef<CarrierController> _carrier;
    // Keeps the enemy given at launch, while _currentTarget changes as the drone hunts. Both are
    // read through Get() and tested at each use, since an enemy can be gone before the drone is.
    LifeRef<BaseEnemyController> _firstTarget;
    LifeRef<BaseEnemyController> _currentTarget;
    EInterceptorState _currentState = EInterceptorState::Formation;
    // Above 0 the drone stays with its enemies; at 0 the hunting state sends it home.
    int32_t _remainingAttacks = 0;
    int32_t _maxAttacks = 0;
    float _currentMoveSpeed = 0;
    // Gates Update. It is cleared for the fade, in the pool and when the game stops, and set again
    // by OnSpawn and Initialize.
    bool _isActive = true;
    int32_t _evolutionStage = 1;
    // While this is 0, the wave for the first attack is still due.
    int32_t _attacksMade = 0;
    // False means approach, true means hold position and attack. It is cleared together with a
    // dropped target, or the drone would ease slowly towards a distant enemy instead of flying to
    // it.
    bool _hasReachedTarget = false;
    float _lastAttackTime = 0;
    bool _hasReachedSpawn = false;
    float _spawnTime = 0;
    float _formationStartTime = 0;
    // Built from a sine and a cosine, so its length is 1 and it can be multiplied by speed and
    // time directly.
    engine::Vec2 _formationDirection{0, 1};
    bool _pulseWaveOnFirstAttack = false;
    bool _pulseWaveOnLastAttack = false;
    bool _pulseSlowEffectEnabled = false;
    bool _isV4Interceptor = false;
    engine::Ref<PulseProjectile> _v4PulseTemplate;
    float _ultraEnergyPulseDamage = 0;
    int32_t _ultraEnergyPulseCount = 1;
    int32_t _evolveToStage2After = 0;
    int32_t _evolveToStage3After = 0;
    bool _splitOnKillEnabled = false;
    int32_t _splitTargetStage = 1;
    bool _hasSplit = false;
    bool _isSplitInterceptor = false;
    bool _damageStackEnabled = false;
    float _damageStackPerAttack = 0;
    int32_t _damageStackCount = 0;
    bool isChestBodyAttackActive = false;
    float chestDamageMultiplier = 0;
    float damagePercentageModifier = 0;
    int32_t _additionalProjectilesPerAttack = 0;
    // The place on the arc drawn on arrival. After an evasion _currentAngle eases back towards it.
    float _targetAngle = 0;
    float _currentAngle = 0;
    // Direction of the avoidance sweep, kept between frames so that the drone does not waver. True
    // raises the angle, which shifts the firing point to the right.
    bool _movingRight = true;
    // The way home when the carrier no longer exists.
    engine::Vec2 _spawnPosition;
    bool _enablePriorityTarget = false;
    engine::Ref<InterceptorProjectile> _projectileTemplate;
    // Taken from the carrier at each launch, unlike the projectile template, which is kept from
    // one life to the next.
    engine::Ref<PulseProjectile> _pulseTemplate;
    // The managers are looked up once at set-up and kept across pooled lives.
    engine::Ref<DetectionManager> _detectionManager;
    engine::Ref<ObjectPoolManager> _objectPoolManager;
    engine::Ref<EffectManager> _effectManager;
    EUnitRaceType _unitRace = EUnitRaceType::Human;
    bool _isSpecialInterceptorMode = false;
    float _specialBulletScaleMultiplier = 1;
    float _specialDamagePercent = 0;
    std::string _skinStage1Sprite;
    std::string _skinStage2Sprite;
    std::string _skinStage3Sprite;
    // True when at least one of the three skin names is not empty.
    bool _hasSkinSprites = false;
};

}  // namespace cb
