// The Marauder's pooled shot. As a shell it flies straight, hits the first enemy in its way and
// bursts in a fan that opens away from the Marauder; as penetrating buckshot it passes through up
// to 30 enemies and never bursts. A shell may pierce, ignite, leave lightning mines, carry delayed,
// additional and high-energy blasts and a pull, and make the Vessel spawn small vessels.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/units/enemy_handle.h"
#include "battle/units/marine/marine_projectile_controller.h"
#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"

namespace engine {
class Collider;
class TrailRenderer;
}  // namespace engine

namespace cb {

class BaseEnemyController;
class MarauderController;

// Everything one shot is given at its launch.
struct ExplosiveShot {
    float damage = 0;
    float explosionDamage = 0;
    engine::Vec2 direction;
    float speed = 10;
    float explosionRadius = 0;
    float fanAngle = 0;
    float knockbackForce = 0;
    EUnitRaceType unitRace = EUnitRaceType::None;
    float explosionRangeMultiplier = 1;
    MarauderController* owner = nullptr;
    BaseEnemyController* target = nullptr;
    bool highEnergy = false, delayed = false, additional = false, vesselSpawn = false;
    float hitCountDamageBonus = 0, maxHitCountDamage = 0;
    float directHitDamageMultiplier = 1, explosionDamageMultiplier = 1;
    bool isShockShot = false;
    int32_t penetrationCount = 0;
    float explosionPullForce = 0;
    bool isPenetratingBuckshot = false;
    float maxTravelDistance = 0;
};

class ExplosiveProjectileController : public PooledObject<ExplosiveProjectileController>,
                                      public IDestroyableProjectile {
public:
    static constexpr float SweepCheckRadius = 0.5f;
    static constexpr int kSweepBufferSize = 16;
    static constexpr int kExplosionBufferSize = 32;
    static constexpr float kBonusBuckshotChance = 0.2f;
    static constexpr float kHighEnergyShare = 0.6f;
    static constexpr float kHighEnergyDamage = 1.5f;
    static constexpr int kDelayedExplosionMs = 1000;

    // Template parts.
    float _speed = 10;
    float _lifeTime = 5;
    int _enemyLayer = 0;  // a layer mask; 0 stands for the "Enemy" layer
    float _explosionRadius = 2;
    float _fanAngle = 120;
    float _knockbackForce = 3;
    float _trailTime = 0.18f;
    float _trailWidth = 0.16f;
    engine::Color _trailColor = engine::Color::Rgba8(0xff, 0xb0, 0x2e);
    FIELDS(_speed, _lifeTime, _enemyLayer, _explosionRadius, _fanAngle, _knockbackForce, _trailTime,
           _trailWidth, _trailColor)

    void Initialize(const ExplosiveShot& shot);

    bool IsExploded() const { return _isExploded; }
    bool HasHighEnergyExplosion() const { return _shot.highEnergy; }
    bool HasDelayedExplosion() const { return _shot.delayed; }
    bool HasAdditionalExplosion() const { return _shot.additional; }
    bool HasVesselSpawn() const { return _shot.vesselSpawn; }
    engine::Vec2 Direction() const { return _shot.direction; }

    engine::Node* ProjectileNode() const override { return GetNode(); }
    bool CanBeDestroyed() const override;
    void DestroyByEnemy() override;
    void OnSpawn() override;
    void OnDespawn() override;

    // One hit of an enemy at a point; for the contacts, the sweep and the tests.
    void HitTarget(BaseEnemyController* enemy, engine::Vec2 hitPosition);
    // The fan blast at a point: the enemies it caught (never the one hit), each damaged and pushed.
    std::vector<engine::Ref<BaseEnemyController>> ApplyFanExplosionDamage(engine::Vec2 position);

private:
    // The values of a blast, kept by a delayed blast beyond the shell's life.
    struct BlastValues {
        ExplosiveShot shot;
        engine::Ref<MarauderController> owner;
        // The enemy hit, in the life it had then: a pooled enemy back in play is another one.
        EnemyHandle target;
        engine::Vec2 ownerPosition;
        bool hasOwner = false;
    };

    void Awake() override;
    void Update() override;
    void OnContact(engine::Ref<engine::Collider> other);
    void RunSweep(engine::Vec2 from, engine::Vec2 to);
    void DealDirectHit(BaseEnemyController* enemy);
    // The steps of a hit after its damage (HitTarget).
    void ShockAndPush(BaseEnemyController* enemy, const engine::Ref<BaseEnemyController>& held);
    void TellOwnerOfHit(BaseEnemyController* enemy, const engine::Ref<BaseEnemyController>& held,
                        bool firstHit, engine::Vec2 hitPosition);
    void EndFlightAt(BaseEnemyController* enemy, const engine::Ref<BaseEnemyController>& held,
                     engine::Vec2 hitPosition);
    void Knockback(BaseEnemyController* enemy, engine::Vec2 from, float force) const;
    void ApplyShockIgnite(BaseEnemyController* enemy);
    void Explode(engine::Vec2 position);
    void PullTowards(engine::Vec2 position);
    void HighEnergyBlast(engine::Vec2 position, const std::vector<engine::Ref<BaseEnemyController>>& caught);
    void SpawnVessels(const std::vector<engine::Ref<BaseEnemyController>>& caught);
    void PlayHitEffect(engine::Vec2 at);
    BlastValues Snapshot() const;
    static void DirectHit(const BlastValues& values, BaseEnemyController* enemy);
    static std::vector<engine::Ref<BaseEnemyController>> FanBlast(const BlastValues& values,
                                                                  engine::Vec2 position);
    static std::vector<engine::Ref<BaseEnemyController>> CaughtInFan(const BlastValues& values,
                                                                     engine::Vec2 position);
    static void DealFanDamage(const BlastValues& values, engine::Vec2 position,
                              const std::vector<engine::Ref<BaseEnemyController>>& caught);
    engine::Task<> DelayedExplosion(BlastValues values, engine::Vec2 hitPosition);
    bool HasHit(BaseEnemyController* enemy) const;

    ExplosiveShot _shot;
    engine::Ref<MarauderController> _owner;
    engine::Ref<BaseEnemyController> _targetEnemy;
    engine::Vec2 _hitEnemyPosition;
    float _currentLifetime = 0;
    bool _isExploded = false;
    int32_t _remainingPenetrations = 0;
    float _currentTravelDistance = 0;
    // Enemies already hit this flight, each with the life it was in.
    std::vector<std::pair<engine::Ref<BaseEnemyController>, uint32_t>> _hitEntities;
    engine::Vec2 _previousPosition;  // where the last frame's flight began
    engine::Ref<engine::Collider> _collider;
    std::vector<engine::Ref<engine::TrailRenderer>> _trailRenderers;
};

}  // namespace cb
