/*
 * Runs a one-shot area blast on a reusable node. Awake sets up the disc, the collider and the hit
 * buffer, while Initialize sets damage and radius for each use and has to come before the first
 * Update, which explodes with whatever is stored. Explode asks QueryOverlaps for the bodies in
 * range, hurts and pushes living enemies, then starts separate tasks for the look and for the
 * return to the pool. _hasExploded keeps it to one blast until a spawn, despawn or Initialize
 * clears it.
 */
#include "battle/units/drfrost/disrupt_explosion_controller.h"

#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "core/assets/resource_manager.h"
#include "core/assets/sprite.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(DisruptExplosionController);

namespace {
constexpr engine::Color kDiscColor{1, 0.8f, 0, 0.7f};
constexpr const char* kDiscSprite = "Sprites/TempCircle";
constexpr float kDirectionEpsilon = 1e-5f;
constexpr int kDiscOrder = 5;
}  // namespace

void DisruptExplosionController::Awake() {
    PooledObject::Awake();
    auto* sprite = GetNode()->GetOrAddComponent<engine::SpriteRenderer>();
    _spriteRenderer = sprite;
    auto resources = Managers::Find<ResourceManager>();
    if (resources && resources->LoadResource<Sprite>(kDiscSprite, true)) {
        sprite->sprite = kDiscSprite;
        sprite->color = kDiscColor;
        sprite->order = kDiscOrder;
    }
    _explosionParticles = GetNode()->GetComponentInChildren<engine::ParticleEmitter>(true);
    // A collider already on the node is kept. The added circle is a trigger, so it blocks no
    // bodies, and QueryOverlaps skips triggers; damage comes from that query, not from contacts.
    if (!GetNode()->GetComponent<engine::Collider>()) {
        auto* circle = GetNode()->AddComponent<engine::CircleCollider>();
        circle->SetTrigger(true);
        circle->SetRadius(_explosionRadius);
    }
    if (_overlapResults.empty()) _overlapResults.resize(InitialOverlapCapacity);
}

void DisruptExplosionController::Initialize(float damage, float radius, EUnitRaceType unitRace,
                                            const DamageResult& damageResult) {
    _damage = damage;
    _radius = radius;
    _explosionRadius = radius;
    _unitRace = unitRace;
    _storedDamageResult = damageResult;
    _hasExploded = false;
    // Also undoes the growth that AnimateDisc left on the node in its last use.
    GetNode()->SetLocalScale(radius);
    if (auto* circle = GetNode()->GetComponent<engine::CircleCollider>()) circle->SetRadius(radius);
}

void DisruptExplosionController::OnSpawn() {
    GetNode()->SetActive(true);
    _hasExploded = false;
    // A finished fade ends at alpha 0, so a reused disc would stay invisible without this.
    if (_spriteRenderer) _spriteRenderer->color = kDiscColor;
}

void DisruptExplosionController::OnDespawn() {
    GetNode()->SetActive(false);
    _hasExploded = false;
}

void DisruptExplosionController::Update() {
    if (!_hasExploded) Explode();
}

void DisruptExplosionController::Explode() {
    _hasExploded = true;
    const engine::Vec2 here = GetNode()->Position();
    const int count = QueryOverlaps();
    // A stored result with attack power gives its final damage and critical flag to each enemy
    // hit; otherwise the plain _damage is dealt, not as a critical.
    const bool stored = _storedDamageResult.calculationData.baseAttackPower > 0;
    for (int i = 0; i < count; ++i) {
        BaseEnemyController* enemy = EnemyBodyOf(_overlapResults[static_cast<size_t>(i)]);
        if (!enemy || !enemy->IsAlive()) continue;
        enemy->TakeDamage(stored ? _storedDamageResult.finalDamage : _damage, _unitRace,
                          stored && _storedDamageResult.isCritical, EUnitType::Dragoon, engine::Vec2{});
        // An enemy 3 right and 4 up is 5 away, so the direction is (0.6, 0.8) and the push adds
        // (1.8, 2.4) to its velocity. Distance does not weaken the push. An enemy on the centre
        // gets a zero direction instead of a division by zero.
        const engine::Vec2 offset = enemy->GetNode()->Position() - here;
        const float distance = offset.Length();
        const engine::Vec2 direction =
            distance <= kDirectionEpsilon ? engine::Vec2{} : offset * (1 / distance);
        if (auto* body = enemy->GetNode()->GetComponent<engine::PhysicsBody>())
            body->SetVelocity(body->Velocity() + direction * kPushImpulse);
    }
    if (_explosionParticles) _explosionParticles->Play();
    if (_spriteRenderer) AnimateDisc().Forget();
    ReturnLater().Forget();
}

// Without trigger colliders, on the configured layers; a full buffer is doubled and asked again.
int DisruptExplosionController::QueryOverlaps() {
    if (_overlapResults.empty()) _overlapResults.resize(InitialOverlapCapacity);
    engine::QueryFilter filter;
    filter.mask = engine::LayerMask{static_cast<uint32_t>(_enemyLayer)};
    filter.includeTriggers = false;
    engine::Physics::SyncTransforms();
    auto run = [&] {
        const int found = engine::Physics::World().OverlapCircle(GetNode()->Position(), _explosionRadius,
                                                                 filter, _queryScratch);
        // Entries past the returned count may be left over from earlier queries and must not be
        // read.
        const int kept = std::min(found, static_cast<int>(_overlapResults.size()));
        std::copy_n(_queryScratch.begin(), kept, _overlapResults.begin());
        return kept;
    };
    int count = run();
    const int length = static_cast<int>(_overlapResults.size());
    // A full buffer may have cut hits off. With 100 bodies in range, a buffer of 32 grows to 64
    // and returns 64; the next call grows it to 128 and returns all 100.
    if (count == length && length <= MaxOverlapCapacity - 1) {
        _overlapResults.resize(
            static_cast<size_t>(2 * count >= MaxOverlapCapacity - 1 ? MaxOverlapCapacity : 2 * count));
        count = run();
    }
    return count;
}

// Takes the present scale as its start: from 2 the disc grows to 3, and halfway it is at 2.5 with
// half its alpha. The last step is set at exactly t = 1 before the task ends.
engine::Task<> DisruptExplosionController::AnimateDisc() {
    const float start = GetNode()->LocalScale().x;
    const engine::Color from = _spriteRenderer->color;
    for (float elapsed = 0;; elapsed += engine::Time::Delta()) {
        const float t = std::clamp(elapsed / _explosionDuration, 0.0f, 1.0f);
        GetNode()->SetLocalScale(start + (start * kGrowth - start) * t);
        if (_spriteRenderer) _spriteRenderer->color = from.WithAlpha(from.a * (1 - t));
        if (t >= 1) co_return;
        co_await engine::NextFrame();
    }
}

engine::Task<> DisruptExplosionController::ReturnLater() {
    co_await engine::RealDelayMs(engine::WholeMilliseconds(_explosionDuration));
    ReturnToPool();
}

}  // namespace cb
