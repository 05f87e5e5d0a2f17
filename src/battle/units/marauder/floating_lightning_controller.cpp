/*
 * Carries a mine from spawn to its return to the pool. Update runs down the lifetime, while
 * trigger contacts pass through OnContact, which lets only living enemies on the enemy layer reach
 * Fire. Fire deals the damage, then the burn and the push, and schedules the return. _isTriggered
 * is the latch these paths share: Fire sets it, and OnSpawn and Initialize clear it. OnSpawn
 * leaves damage and push force alone, so a reused mine holds its former values until Initialize
 * runs.
 */
#include "battle/units/marauder/floating_lightning_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/effects/effect_manager.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "meta/chips/chip_effect_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(FloatingLightningController);

namespace {
// Below this distance mine and enemy count as one point, and the push gets a zero direction
// instead of a division by almost nothing.
constexpr float kDirectionEpsilon = 1e-5f;
}  // namespace

// A circle already on the node keeps its own radius; only one added here takes _detectionRadius.
void FloatingLightningController::Awake() {
    PooledObject::Awake();
    auto* circle = GetNode()->GetComponent<engine::CircleCollider>();
    if (!circle) {
        circle = GetNode()->AddComponent<engine::CircleCollider>();
        circle->SetRadius(_detectionRadius);
    }
    _detectionCollider = circle;
    std::vector<engine::Collider*> colliders;
    GetNode()->GetComponentsInChildren(colliders, true);
    // All colliders found lead to one handler, so a single enemy may report several contacts;
    // _isTriggered lets only the first count.
    for (engine::Collider* collider : colliders)
        collider->OnTriggerEnter().Connect(this, &FloatingLightningController::OnContact);
}

// Before Awake there is no circle yet, so only the field changes, and Awake uses it if it has to
// add one.
void FloatingLightningController::SetDetectionRadius(float radius) {
    _detectionRadius = radius;
    if (_detectionCollider) _detectionCollider->SetRadius(radius);
}

void FloatingLightningController::Initialize(float damage, float knockbackForce,
                                             const DamageResult& damageResult) {
    _damage = damage;
    _knockbackForce = knockbackForce;
    _storedDamageResult = damageResult;
    _isTriggered = false;
    _currentLifetime = _lifeTime;
}

void FloatingLightningController::OnSpawn() {
    GetNode()->SetActive(true);
    _isTriggered = false;
    _startTime = 0;
    _currentLifetime = _lifeTime;
}

// A circle that is not a trigger on the template becomes live three seconds after it is placed.
void FloatingLightningController::Update() {
    // After a hit ReturnSoon owns the return; counting on here could send the mine back to the
    // pool a second time.
    if (_isTriggered) return;
    _currentLifetime -= engine::Time::Delta();
    if (_currentLifetime <= 0) {
        ReturnToPool();
        return;
    }
    // With frames of 0.5 s, six frames bring _startTime to 3 and the seventh turns the circle into
    // a trigger.
    if (_startTime < kArmingSeconds)
        _startTime += engine::Time::Delta();
    else if (_detectionCollider)
        _detectionCollider->SetTrigger(true);
}

void FloatingLightningController::OnContact(engine::Ref<engine::Collider> other) {
    engine::Collider* collider = other.Get();
    if (_isTriggered || !collider) return;
    const std::optional<int> enemyLayer = engine::Physics::World().Layers().Define("Enemy");
    if (!enemyLayer || collider->GetNode()->Layer() != *enemyLayer) return;
    BaseEnemyController* enemy = EnemyBodyOf(collider);
    if (enemy && enemy->IsAlive()) Fire(enemy);
}

// Once: the first enemy to touch it takes the hit.
void FloatingLightningController::Fire(BaseEnemyController* enemy) {
    // Fire can be called without OnContact, so it checks the latch itself, and it sets it before
    // the damage so that nothing TakeDamage sets off can fire the mine again.
    if (_isTriggered || !enemy) return;
    _isTriggered = true;
    const engine::Vec2 here = GetNode()->Position();
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::MarauderMineExplosion, here);
    AudioUtils::RequestPlaySFX("BullgomHit", 1, 1);
    // TakeDamage may remove the enemy, so this reference is tested before the raw pointer is used
    // again.
    const engine::Ref<BaseEnemyController> held(enemy);
    // A stored result with a positive baseAttackPower wins: a finalDamage of 80 lands as 80 with
    // its critical flag, whatever _damage holds. Otherwise _damage lands and is never critical.
    if (_storedDamageResult.calculationData.baseAttackPower > 0)
        enemy->TakeDamage(_storedDamageResult.finalDamage, EUnitRaceType::Human,
                          _storedDamageResult.isCritical, EUnitType::Marauder, engine::Vec2{});
    else
        enemy->TakeDamage(_damage, EUnitRaceType::Human, false, EUnitType::Marauder, engine::Vec2{});
    if (held) {
        ApplyMineIgniteEffect(enemy);
        // The push points from the mine to the enemy at unit length: an offset of (3, 4) has
        // length 5 and gives (0.6, 0.8).
        const engine::Vec2 offset = enemy->GetNode()->Position() - here;
        const float distance = offset.Length();
        enemy->ApplyKnockback(distance < kDirectionEpsilon ? engine::Vec2{} : offset * (1 / distance),
                              _knockbackForce);
    }
    ReturnSoon().Forget();
}

void FloatingLightningController::ApplyMineIgniteEffect(BaseEnemyController* enemy) {
    auto chips = Managers::Find<ChipEffectManager>();
    if (!enemy->IsAlive() || !chips) return;
    // The chip's main value is the burn time and its sub value the percentage, both read for the
    // enemy's side; unless both are positive there is no burn.
    const float seconds = chips->GetTotalEffectValue(
        EUnitType::Marauder, EChipEffectType::MarauderShockAndMineIgnite, enemy->IsOpponent);
    const float percent = chips->GetTotalSubEffectValue(
        EUnitType::Marauder, EChipEffectType::MarauderShockAndMineIgnite, enemy->IsOpponent);
    if (seconds <= 0 || percent <= 0) return;
    if (DebuffController* debuffs = enemy->Debuffs())
        debuffs->ApplyDebuff(EDebuffType::Ignite, 1, 1, 0, {}, seconds, 1, true, percent);
}

engine::Task<> FloatingLightningController::ReturnSoon() {
    co_await engine::DelayMs(kReturnDelayMs);
    ReturnToPool();
}

}  // namespace cb
