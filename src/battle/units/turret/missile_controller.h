// The Turret's pooled homing missile. One class serves the four kinds (main, chained, small, super)
// that differ only in what their launch sets. A missile leaves along its launch angle, curves onto
// its target within 1.4 s, homes by forces on its body, searches in circles when its target is
// gone, and explodes on touching or reaching its target or when its lifetime ends: a direct hit,
// area damage, ignites, and the Turret's follow-ups. Along its path it may ignite or hurt enemies.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/units/enemy_life_set.h"
#include "battle/units/marine/marine_projectile_controller.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"

namespace engine {
class Collider;
class ParticleEmitter;
class PhysicsBody;
class TrailRenderer;
}  // namespace engine

namespace cb {

class BaseEnemyController;
class EffectManager;
class TurretController;

// No transition enters Orbiting; the value is kept for what stored states name.
CB_ENUM(EMissileState, int32_t, Idle = 0, Launching = 1, Approaching = 2, Orbiting = 3, Converging = 4,
        Searching = 5, Exploding = 6)

class MissileController : public PooledObject<MissileController>, public IDestroyableProjectile {
public:
    enum class EKind { Main, Chained, Small, ChainedSmall, Super };

    static constexpr float SMALL_MISSILE_DETECT_RANGE = 3.0f;
    static constexpr int InitialOverlapCapacity = 32;
    static constexpr int MaxOverlapCapacity = 256;
    static constexpr float SEARCH_SPEED = 90;
    static constexpr float APPROACH_THRESHOLD = 0.5f;
    static constexpr float CONVERGENCE_THRESHOLD = 0.5f;
    static constexpr float LAUNCH_CURVE_DURATION = 1.4f;

    // Set by the launcher.
    bool HasIgniteEffect = false;
    bool IsSmallMissile = false;
    float SmallMissileExplosionChance = 0;
    bool HasIntenseExplosion = false;
    bool HasIgniteOnPath = false;
    bool HasDamageOnPath = false;
    float PathDamageMultiplier = 0.25f;
    float SmallMissileChainChance = 0.6f;
    bool IsChainedMissile = false;
    bool IsSuperMissile = false;
    float SuperMissileDirectDamageMultiplier = 0.25f;
    float SuperMissileExplosionDamageMultiplier = 0.25f;
    float DamagePercentageModifier = 1;
    float IgniteDamageMultiplier = 1;
    bool HasLightningOnKill = false;

    // Template parts: the path reach and the smoke trail's look.
    float _pathDamageCheckRadius = 0.8f;
    float _trailTime = 0.3f;
    float _trailWidth = 0.16f;
    engine::Color _trailColor = engine::Color::Rgba8(0xff, 0xd8, 0x9a);
    FIELDS(_pathDamageCheckRadius, _trailTime, _trailWidth, _trailColor)

    // Stores the flight values; the damage of a hit is computed when it lands.
    void Initialize(float speed, float lifetime, float orbitRadius, float orbitSpeed, float convergenceSpeed,
                    float explosionRadius, float damage, EUnitRaceType unitRace,
                    float explosionRangeMultiplier);
    // Writes one kind's column of launch values from its Turret, with the owner, target and angle.
    void SetUpAs(EKind kind, TurretController* turret, BaseEnemyController* target, float launchAngle);
    void SetTarget(BaseEnemyController* target);
    void SetTurretController(TurretController* turret);
    void SetLaunchAngle(float degrees) { _launchAngle = degrees; }
    void Launch();

    EMissileState CurrentState() const { return _currentState; }
    BaseEnemyController* Target() const { return _target.Get(); }
    float LaunchTime() const { return _launchTime; }
    float ExplosionRadius() const { return _explosionRadius; }
    float ExplosionRangeMultiplier() const { return _explosionRangeMultiplier; }
    float Speed() const { return _missileSpeed; }
    float Lifetime() const { return _missileLifetime; }

    // Enemies whose skills break projectiles may end a flight without a blast.
    engine::Node* ProjectileNode() const override { return GetNode(); }
    bool CanBeDestroyed() const override;
    void DestroyByEnemy() override;

    void OnSpawn() override;
    void OnDespawn() override;

    // The blast where the missile stands; for the flight, a contact and the tests.
    void Explode();
    // A hidden plain template for a Turret whose template names none.
    static MissileController* MakeStandIn(const char* name, bool small);

private:
    void Awake() override;
    void Update() override;

    // A frame's flight: a new target when the old is gone (true when it homed on it already), or the
    // step of the state the missile is in.
    bool RetargetAndHome();
    void StepInState(float now);
    void FindNewTarget();
    void SwitchToSearching();
    bool HasTargetObject() const { return static_cast<bool>(_target); }
    void StepLaunching(float now);
    void StepHoming(float speed, float thrustFactor, bool converging);
    void StepSearching(float dt);
    void TurnTowardVelocity(float dt);
    void OnContact(engine::Ref<engine::Collider> other);

    void ApplyDirectDamage(engine::Vec2 point);
    void ApplyDirectDamageToTarget(BaseEnemyController* enemy);
    // Adds the enemies that the blast damaged to `damaged`.
    void ApplyExplosionDamage(engine::Vec2 center, std::vector<engine::Ref<BaseEnemyController>>& damaged);
    // The blast's steps: the usable enemies of the owner's side within its reach (false without the
    // detection), and one of them struck, its kill's place noted or its ignites given.
    bool ListEnemiesInBlast(engine::Vec2 center, std::vector<engine::Ref<BaseEnemyController>>& into);
    void StrikeInBlast(const engine::Ref<BaseEnemyController>& held,
                       std::vector<engine::Ref<BaseEnemyController>>& damaged,
                       std::vector<engine::Vec2>& killedAt);
    // What the Turret's chips give the ignites of a blast or a path: the duration multiplier of each
    // ignite-duration chip, and the max-health burns that take an ignite's place.
    struct IgniteChips {
        bool read = false;
        bool isOpponent = false;
        uint64_t listChanges = 0;
        std::vector<float> durationMultipliers;
        std::vector<std::pair<float, float>> maxHealthBurns;  // duration, percentage of maximum health
    };
    void ForgetIgniteChips();
    const IgniteChips& CurrentIgniteChips();
    void ApplyChipIgnite(BaseEnemyController* enemy, float sourceDamage, const IgniteChips& chips);
    void ApplyTurretIgniteDebuff(BaseEnemyController* enemy, float durationMultiplier, float sourceDamage,
                                 const IgniteChips& chips);
    void ApplyIntenseExplosion(engine::Vec2 center);
    // The blast's steps: damage (giving how many enemies it struck), its look and sound, and what
    // the owner's cards start from it.
    int32_t DamageAtBlast(engine::Vec2 point);
    void PlayBlastLook(engine::Vec2 point);
    void StartFollowUps(engine::Vec2 point);
    void TriggerMissileChainOnHit(engine::Vec2 point);
    void ApplyPathEffects();
    int GetOverlapCollidersNonAlloc(engine::Vec2 center, float radius);
    bool OwnerIsOpponent() const;
    EffectManager* Effects();

    float _missileSpeed = 8;
    float _missileLifetime = 3;
    float _orbitRadius = 2;
    float _convergenceSpeed = 15;
    float _explosionRadius = 1.5f;
    float _explosionRangeMultiplier = 1;
    EUnitRaceType _unitRace = EUnitRaceType::None;
    float _thrustForce = 2;
    float _maxSteeringForce = 2;
    float _steeringMultiplier = 1;
    EMissileState _currentState = EMissileState::Idle;
    float _launchTime = 0;
    float _launchAngle = 0;
    engine::Vec2 _launchDirection;
    engine::Ref<BaseEnemyController> _target;
    engine::Ref<TurretController> _turretController;
    float _searchRadius = 0.5f;
    float _searchAngle = 0;
    engine::Vec2 _searchCenter;
    // Enemies the path effects touched this flight, each with the life it was in: a flight through a
    // crowd meets thousands, and every frame asks about each enemy in its reach.
    EnemyLifeSet _hitEnemiesOnPath;
    bool _hasAlreadyChained = false;
    IgniteChips _igniteChips;
    std::vector<engine::ColliderId> _overlapResults;
    int _overlapCapacity = InitialOverlapCapacity;
    std::vector<engine::Ref<BaseEnemyController>> _factionScanBuffer;
    engine::Ref<engine::PhysicsBody> _body;
    std::vector<engine::Ref<engine::ParticleEmitter>> _particleSystems;
    std::vector<engine::Ref<engine::TrailRenderer>> _trailRenderers;
    engine::Ref<EffectManager> _effectManager;
};

}  // namespace cb
