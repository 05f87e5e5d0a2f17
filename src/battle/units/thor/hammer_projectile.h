// Thor's pooled hammer. A throw flies along the hero's aim until it is level with the first enemy
// it touched, explodes there, spins in place for the attack duration and ticks damage on every
// enemy under it, may end with a circular slash that gives back the damage it dealt, and puts
// itself back into its pool. A mini hammer, taken from a pool of its own, only spins where it was
// placed. Enemies are found with circle overlaps on the enemy layer, never by contact.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "battle/damage/damage_types.h"
#include "battle/units/enemy_handle.h"
#include "battle/units/enemy_life_map.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace cb {

class BaseEnemyController;
class EffectManager;
class ThorController;

// Returning is part of the set of states but no throw enters it.
CB_ENUM(EHammerState, int32_t, Idle = 0, Flying = 1, Exploding = 2, Returning = 3)

// How a throw ended: where the hammer stood before it went back to its pool, and whether it went
// back (a throw refused at launch leaves the hammer with its owner).
struct HammerThrowResult {
    engine::Vec2 endPosition;
    bool released = false;
};

struct HitRecord {
    int32_t HitCount = 0;
    float LastHitTime = 0;
};

class HammerProjectile : public PooledObject<HammerProjectile> {
public:
    static constexpr float HAMMER_HIT_RADIUS_RATIO = 0.42f;
    static constexpr float CIRCULAR_SLASH_SCALE = 2.0f;
    static constexpr float CIRCULAR_SLASH_WINDUP_ANGLE = 25.0f;  // degrees
    static constexpr float CIRCULAR_SLASH_WINDUP_DURATION = 0.25f;
    static constexpr float CIRCULAR_SLASH_WHIP_DURATION = 0.2f;
    static constexpr float CIRCULAR_SLASH_IMPACT_LINGER = 0.5f;
    static constexpr int OVERLAP_BUFFER_SIZE = 64;
    static constexpr float kMaxFlightSeconds = 5.0f;
    static constexpr float kWrathLightningOnHitRadius = 5.0f;
    static constexpr float kWrathLightningWhileAttackingPeriod = 1.0f;
    // A bounce of the charged throw seeks its next enemy this far from where the hammer struck,
    // and gives up the chase after this long.
    static constexpr float kBounceSearchRadius = 3.0f;
    static constexpr float kMaxBounceFlightSeconds = 2.0f;

    // Template parts: the spinning visual and its spin (radians per second), flight speed and the
    // base explosion radius.
    engine::Ref<engine::Node> hammerParticle;
    float _visualSpinSpeed = 12;
    float _moveSpeed = 15;
    float _explosionRadius = 0.5f;
    FIELDS(hammerParticle, _visualSpinSpeed, _moveSpeed, _explosionRadius)

    // Values the owner sets before each throw.
    float attackDuration = 0;
    float attackRadiusMultiplier = 1;
    float damageInterval = 0.5f;
    float damageIntervalMultiplier = 1;
    bool isSameTargetStackDamageActive = false;
    float sameTargetStackDamageMultiplier = 0;
    float maxSameTargetStackDamageMultiplier = 0;
    bool isCreateWrathLightningWhileAttacking = false;
    bool isSlowEnemyAdditionalDamage = false;
    bool isCircularSlashOnDurationEnd = false;

    void Initialize(ThorController* ownerThor);
    // The main throw; completes when it is over and the hammer is back in its pool, or at once
    // when a throw runs or the target is missing or dead.
    engine::Task<HammerThrowResult> LaunchHammer(engine::Ref<BaseEnemyController> target,
                                                 DamageResult damageResult);
    // Spins where it stands for the attack duration, then goes back to its pool.
    engine::Task<> LaunchMiniHammer(engine::Ref<ThorController> owner, DamageResult damageResult);

    void SetDamageInterval(float interval, float multiplier);
    void EnableSameTargetStackDamage(bool active, float multiplier, float maxMultiplier);
    void SetAttackDuration(float duration) { attackDuration = duration; }
    void SetAttackRadius(float multiplier) { attackRadiusMultiplier = multiplier; }
    void EnableSlowEnemyAdditionalDamage(bool active) { isSlowEnemyAdditionalDamage = active; }
    void EnableCreateWrathLightningWhileAttacking(bool active) {
        isCreateWrathLightningWhileAttacking = active;
    }
    void EnableCircularSlashOnEnd(bool active) { isCircularSlashOnDurationEnd = active; }
    void SetExplosionRadiusMultiplier(float multiplier) { _explosionRadiusMultiplier = multiplier; }
    void SetOuterDamageReduction(bool enabled, float reductionPercent);
    void EnableLightningFieldAfterExplosion(bool enabled, float duration);
    void EnableWrathLightningOnHit(bool enabled, int32_t count);
    void EnableRuptureLaserOnHit(bool enabled, float chance);
    // What only the charged throw brings: paralysis on the enemies the strike hits, mini lightning
    // where it strikes, and further strikes on the next enemies. Every other throw turns them off.
    void SetChargedThrowEffects(bool paralysis, int32_t miniLightningCount, int32_t bounces);
    // The next throw flies this way instead of along the hero's aim (the extra hammers of the
    // multi-attack skin skill, each sent at an enemy of its own).
    void AimNextThrow(engine::Vec2 direction) { _aimDirection = direction; }

    EHammerState CurrentState() const { return _currentState; }
    bool IsActive() const { return _currentState != EHammerState::Idle; }
    bool IsMiniHammer() const { return isMiniHammer; }
    float ExplosionRadiusMultiplier() const { return _explosionRadiusMultiplier; }
    bool IsCircularSlashing() const { return isCircularSlashing; }

    // The living enemies of the owner's side within the range (any side without an owner), written
    // over `out`: the bounce's and the bolts' searches borrow their lists.
    void GetEnemiesInRange(engine::Vec2 center, float range, std::vector<EnemyHandle>& out);

    void OnSpawn() override {}
    void OnDespawn() override;

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // The throw's steps.
    engine::Task<> Fly();
    void CheckFirstHit(BaseEnemyController* enemy);
    engine::Task<> FlyToTarget();
    engine::Vec2 FlightDirection() const;
    engine::Task<> BounceOn(uint64_t life);
    BaseEnemyController* NextBounceTarget();
    engine::Task<> FlyToEnemy(EnemyHandle enemy);
    void ApplyStrikeExtras(engine::Vec2 center);
    engine::Task<> SpinInPlace(uint64_t life);
    engine::Task<> SpinInPlaceForMiniHammer();
    void InitializeManagers();
    engine::Task<> ProcessExplosion();
    float StrikeRadius() const;
    std::vector<EnemyHandle> EnemiesToStrike(engine::Vec2 center, float radius) const;
    bool StruckAlready(const BaseEnemyController* enemy) const;
    float Strike(ThorController& owner, const EnemyHandle& handle, BaseEnemyController& enemy,
                 engine::Vec2 at, engine::Vec2 center);
    void Paralyse(const EnemyHandle& handle, float damage, ThorController* owner);
    engine::Task<> PlayExplosionEffect(engine::Vec2 position, float radius);
    engine::Task<> ExecuteCircularSlashAsync();
    void ReleaseCircularSlash();
    void DeActivateHammer();
    engine::CancelToken RenewMovement();

    // Every physics step.
    void ProcessDamage();
    void ListTickTargets(engine::Vec2 center, bool ownerIsOpponent);
    void StrikeOnTick(ThorController& owner, BaseEnemyController* enemy, HitRecord& record,
                      engine::Vec2 center);
    void CreateWrathLightningWhenHit();
    void CreateWrathLightningWhenAttacking();

    // The visual.
    void SetOriginParticleRotationY();
    void SetParticleRotationY();
    void SetCircularSlashSpinVelocity(float radiansPerSecond);
    void SetRadius();

    bool isMiniHammer = false;
    bool isFirstHit = false;
    engine::Vec2 firstHitPosition;
    // By enemy life, so a pooled enemy that comes back counts as a new one.
    EnemyLifeMap<HitRecord> hitRecordDict;
    float originSpinSpeed = 0;
    float lastWrathLightningTime = 0;
    bool isCircularSlashing = false;
    float accumulatedEffectiveDamage = 0;
    std::vector<engine::ColliderId> _processDamageBuffer;
    std::vector<engine::ColliderId> _overlapBuffer;
    engine::LayerMask _enemyLayerMask;
    EHammerState _currentState = EHammerState::Idle;
    engine::Ref<ThorController> _ownerThor;
    float _damage = 0;
    std::vector<EnemyHandle> _hitEnemies;
    EnemyHandle _currentTarget;
    DamageResult _damageResult;
    engine::Fresh<engine::CancelSource> _movementCts;
    bool _hasMovementCts = false;
    engine::Ref<EffectManager> _effectManager;
    float _spinRate = 0;
    // One count per life in the pool: a throw ends when the hammer has gone back.
    uint64_t _life = 0;
    bool _inFlight = false;
    engine::Vec2 _endPosition;
    std::vector<EnemyHandle> _tickTargets;

    // Explosion and card values.
    float _explosionRadiusMultiplier = 1;
    bool _hasOuterDamageReduction = false;
    float _outerDamageReduction = 0;
    bool _createLightningFieldAfterExplosion = false;
    float _lightningFieldDuration = 0;
    bool _createWrathLightningOnHit = false;
    int32_t _wrathLightningCount = 0;
    bool _createRuptureLaserOnHit = false;
    float _ruptureLaserChance = 0;

    // The charged throw's extras, and the aim of an extra hammer.
    bool _paralysisOnStrike = false;
    int32_t _miniLightningCount = 0;
    int32_t _bounceCount = 0;
    std::optional<engine::Vec2> _aimDirection;

    friend class ThorTestAccess;
};

}  // namespace cb
