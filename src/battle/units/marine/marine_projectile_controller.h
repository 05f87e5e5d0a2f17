// The hero's pooled bullet. It flies along a fixed direction at a fixed speed for a limited
// lifetime, hits each enemy at most once, passes through as many as its penetration allows, may
// bounce off walls, and on a hit carries out the hero's card extras (explosion, side shots,
// rupture, disruption, knockback, storm) and the hero's hit and kill chips. A main bullet asks the
// calculator for its damage anew at every hit; a side shot deals the damage it was given.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "battle/damage/damage_types.h"
#include "battle/enemies/skills/destroyable_projectile.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"

namespace engine {
class CircleCollider;
class Collider;
class Node;
class ParticleEmitter;
class TrailRenderer;
}  // namespace engine

namespace cb {

class BaseEnemyController;
class MarineController;

class MarineProjectileController : public PooledObject<MarineProjectileController>,
                                   public IDestroyableProjectile {
public:
    static constexpr float ReflectionSkin = 0.01f;
    static constexpr float SweepCheckRadius = 0.5f;
    static constexpr float kDefaultColliderRadius = 0.1f;
    static constexpr float kMainSizeMultiplier = 0.3f;
    static constexpr float kAuxiliaryScale = 0.7f;
    static constexpr float kSideShotDamageModifier = 0.25f;
    static constexpr float kSideShotSize = 0.2f;
    static constexpr float kExplosionBaseRadius = 0.5f;

    // Template parts.
    float _speed = 10;
    float _lifetime = 5;
    engine::Ref<engine::Node> _natureProjectile;
    engine::Ref<engine::Node> _MachineProjectile;
    engine::Ref<engine::CircleCollider> _projectileCollider;
    // The trails' look: seconds a point lasts, width before the size multiplier, head colour.
    float _trailTime = 0.12f;
    float _trailWidth = 0.4f;
    engine::Color _trailColor = engine::Color::Rgba8(0xff, 0xf3, 0x6b);
    FIELDS(_speed, _lifetime, _natureProjectile, _MachineProjectile, _projectileCollider, _trailTime,
           _trailWidth, _trailColor)

    MarineProjectileController() = default;
    MarineProjectileController(const MarineProjectileController& other);

    float Damage = 0;
    bool IsActive = false;
    int PenetrationCount = 0;
    int HitCount = 0;
    int MaxHitCount = 1;
    bool IsAuxiliary = false;
    float SizeMultiplier = 1;
    DamageResult StoredDamageResult;

    void InitializeWithDamageResult(engine::Vec2 startPosition, engine::Vec2 direction,
                                    DamageResult damageResult, float speed, int penetration,
                                    EUnitRaceType attackerRace, engine::Vec2 basePosition,
                                    float explosionChance, float explosionDamageMultiplier,
                                    float explosionRadiusMultiplier, int auxiliaryOnHitCount,
                                    int reflectionCount, float ruptureChance, float disruptChance,
                                    MarineProjectileController* projectileTemplate, int batchId,
                                    bool is360AttackMode, bool isOpponent);
    void InitializeAsAuxiliaryWithDamageResult(engine::Vec2 startPosition, engine::Vec2 direction,
                                               DamageResult damageResult, float speed, int penetration,
                                               float sizeMultiplier, EUnitRaceType attackerRace,
                                               engine::Vec2 basePosition, int reflectionCount,
                                               bool is360AttackMode, bool isOpponent);
    // A hit's storm: given the hit's position, true when a storm came of it. One callback is shared by
    // all of a marine's bullets.
    using StormTrigger = std::function<bool(engine::Vec2)>;
    void EnableStormTriggerOnHit(float chance, std::shared_ptr<const StormTrigger> triggerCallback);
    void AddKnockback(float force);
    void RegisterInitialHitTarget(BaseEnemyController* enemy);
    void DeactivateProjectile();

    // Flat damage added to every hit of a main bullet (the hero's attack per kill).
    float AdditionalDamage = 0;

    engine::Vec2 Direction() const { return _direction; }
    int Reflections() const { return _currentReflections; }
    bool HasHit(BaseEnemyController* enemy) const;
    EUnitRaceType AttackerRace() const { return _attackerRace; }

    engine::Node* ProjectileNode() const override { return GetNode(); }
    bool CanBeDestroyed() const override { return IsActive; }
    void DestroyByEnemy() override { DeactivateProjectile(); }

    void OnSpawn() override;
    void OnDespawn() override;

    // The hit of one enemy at a point: damage, effects, extras; for tests and the contacts.
    void HitTarget(BaseEnemyController* enemy, engine::Vec2 hitPosition);

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetupComponents();
    void CommonStart(engine::Vec2 startPosition, engine::Vec2 direction, float damage, bool isAuxiliary,
                     float sizeMultiplier, int penetration);
    void StartServiceLookup();
    engine::Task<> LookUpServicesAsync();
    void OnContact(engine::Ref<engine::Collider> other);
    void RunSweep(engine::Vec2 from, engine::Vec2 to);
    bool TryHandleWallReflection(engine::Collider* collider, engine::Vec2 normal);
    bool AcceptsBounce(int layer);
    bool TryHandleWallReflectionByCast(engine::Vec2 step);
    engine::Vec2 WallNormal(engine::Collider* collider) const;
    void ApplyReflection(engine::Vec2 normal);
    void UpdateRotation();
    float Radius() const;
    void ShowRaceVisual();
    void ResetVisuals(bool play);
    MarineController* HeroOfSide() const;
    struct HitDamage {
        float damage = 0;
        bool critical = false;
    };
    std::optional<HitDamage> DamageOfHit(engine::Vec2 hitPosition) const;
    void PlayHitEffect(engine::Vec2 hitPosition);
    void PierceOrEnd(engine::Vec2 hitPosition);
    void RunOnHitCardExtras(BaseEnemyController* enemy, engine::Vec2 hitPosition);
    void Explode(engine::Vec2 position);
    void CreateAuxiliaryProjectiles(BaseEnemyController* enemy, engine::Vec2 hitPosition);
    void RunKillChipEffects();
    void RunHitChipEffects(BaseEnemyController* enemy);

    engine::Vec2 _direction;
    float _currentLifetime = 0;
    // Enemies already hit, with the life each was in: a pooled enemy back in play is a new one.
    std::vector<std::pair<engine::Ref<BaseEnemyController>, uint32_t>> _hitEnemies;
    bool _triggerStormOnHit = false;
    float _stormOnHitChance = 1;
    std::shared_ptr<const StormTrigger> _stormTriggerCallback;
    engine::Ref<engine::Object> _stormOwner;
    bool _hasKnockback = false;
    float _knockbackForce = 0;
    EUnitRaceType _attackerRace = EUnitRaceType::Human;
    engine::Vec2 _basePosition;
    bool _hasBasePosition = false;
    bool _explosionOnHitEnabled = false;
    float _explosionChance = 0;
    float _explosionDamageMultiplier = 3;
    float _explosionRadiusMultiplier = 1;
    bool _auxiliaryOnHitEnabled = false;
    int _auxiliaryOnHitCount = 1;
    int _reflectionCount = 0;
    int _currentReflections = 0;
    bool _hasHitWall = false;
    bool _ruptureOnHitEnabled = false;
    float _ruptureChance = 0;
    bool _disruptOnHitEnabled = false;
    float _disruptChance = 0;
    engine::Ref<MarineProjectileController> _projectileTemplate;
    bool _isOpponent = false;
    int _projectileBatchId = 0;
    engine::Vec2 _previousPosition;
    int _lastReflectionFrame = -1;
    bool _is360AttackMode = false;
    int _wallLayer = -1;
    int _baseLayer = -1;
    engine::LayerMask _wallBaseMask;
    engine::LayerMask _wallOnlyMask;
    engine::LayerMask _enemyLayerMask;
    std::vector<engine::Ref<engine::TrailRenderer>> _trailRenderers;
    std::vector<engine::Ref<engine::ParticleEmitter>> _particleSystems;
    bool _servicesLookedUp = false;
};

}  // namespace cb
