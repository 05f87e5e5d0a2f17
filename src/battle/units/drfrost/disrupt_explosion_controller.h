// A pooled, self-contained blast: once taken and initialised it explodes in its first frame,
// damages and pushes every enemy in its radius, shows a growing, fading yellow disc and a burst,
// and goes back to its pool half a second later.
#pragma once
#include <vector>

#include "battle/damage/damage_types.h"
#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"

namespace engine {
class ParticleEmitter;
class SpriteRenderer;
}  // namespace engine

namespace cb {

class DisruptExplosionController : public PooledObject<DisruptExplosionController> {
public:
    static constexpr int InitialOverlapCapacity = 32;
    static constexpr int MaxOverlapCapacity = 256;
    static constexpr float kPushImpulse = 3;
    static constexpr float kGrowth = 1.5f;

    // Template parts.
    float _explosionRadius = 3;
    float _explosionDuration = 0.5f;
    int _enemyLayer = 8;  // a layer mask: layer 3 alone
    FIELDS(_explosionRadius, _explosionDuration, _enemyLayer)

    void Initialize(float damage, float radius, EUnitRaceType unitRace, const DamageResult& damageResult);
    bool HasExploded() const { return _hasExploded; }
    float ExplosionRadius() const { return _explosionRadius; }
    float Damage() const { return _damage; }
    int OverlapCapacity() const { return static_cast<int>(_overlapResults.size()); }

    void OnSpawn() override;
    void OnDespawn() override;

    // The query with its growth: a buffer it fills is doubled once, up to its limit.
    int QueryOverlaps();

private:
    void Awake() override;
    void Update() override;
    void Explode();
    engine::Task<> AnimateDisc();
    engine::Task<> ReturnLater();

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::ParticleEmitter> _explosionParticles;
    float _damage = 0;
    float _radius = 0;
    bool _hasExploded = false;
    EUnitRaceType _unitRace = EUnitRaceType::None;
    DamageResult _storedDamageResult;
    std::vector<engine::ColliderId> _overlapResults;
    std::vector<engine::ColliderId> _queryScratch;
};

}  // namespace cb
