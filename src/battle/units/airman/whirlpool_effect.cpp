/*
 * Holds enemies in a circle and damages them at intervals until its duration runs out. Trigger
 * callbacks maintain _enemiesInRange, which Update reads twice a frame: Pull drags the enemies
 * inwards every time, while Tick waits for the damage interval. Both also weed out dead or
 * vanished enemies. Initialize must come after OnSpawn, which disarms the effect and restores the
 * template scale.
 */
#include "battle/units/airman/whirlpool_effect.h"

#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/airman/airman_contacts.h"
#include "battle/units/unit_controller.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(WhirlpoolEffect, "_collider");

void WhirlpoolEffect::Awake() {
    PooledObject::Awake();
    engine::CircleCollider* circle = airman_area::TriggerCircle(GetNode(), _collider);
    circle->OnTriggerEnter().Connect(this, &WhirlpoolEffect::OnEnter);
    circle->OnTriggerExit().Connect(this, &WhirlpoolEffect::OnExit);
    _originalScale = GetNode()->LocalScale();
}

void WhirlpoolEffect::Initialize(float damage, float tractionForce, float rangeMultiplier, float duration,
                                 float damageInterval, EUnitRaceType unitRace, EUnitType unitType) {
    _damage = damage;
    _tractionForce = tractionForce;
    _rangeMultiplier = rangeMultiplier;
    _duration = duration;
    _damageInterval = damageInterval;
    _unitRace = unitRace;
    _unitType = unitType;
    // Damage starts one full interval after launch, while pulling starts with the first Update.
    _startTime = _lastDamageTime = Now();
    _isInitialized = true;
    // Scales from the stored template size, so multipliers of successive uses do not build up.
    GetNode()->SetLocalScale(_originalScale * _rangeMultiplier);
}

void WhirlpoolEffect::Update() {
    if (!_isInitialized) return;
    // Expiry is tested before the tick, so a hit due at the very end is not dealt: a duration of 3
    // with an interval of 0.5 gives at most five hits, the last near 2.5 seconds.
    if (Now() - _startTime >= _duration) {
        Finish();
        return;
    }
    Pull();
    Tick();
}

void WhirlpoolEffect::Finish() {
    _enemiesInRange.clear();
    _isInitialized = false;
    ReleasePool();
}

// The knock-back restarts every frame, so the pull never lets go while an enemy is inside.
void WhirlpoolEffect::Pull() {
    // Works on a copy, since contacts may alter the live list during the loop; the buffers are
    // members so that their storage is reused from frame to frame.
    _tractionSnapshotBuffer = _enemiesInRange;
    _tractionRemoveBuffer.clear();
    const engine::Vec2 centre = GetNode()->Position();
    for (const EnemyRef& ref : _tractionSnapshotBuffer) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive() || enemy->IsBeingDestroyed()) {
            _tractionRemoveBuffer.push_back(ref);
            continue;
        }
        if (airman_area::IsSnakeSegment(enemy)) continue;
        enemy->ApplyKnockback(UnitOrZero(centre - enemy->Position()), _tractionForce);
    }
    // Entries are matched by the enemy they resolve to, so one pass with a null result clears
    // every reference whose enemy is gone.
    for (const EnemyRef& gone : _tractionRemoveBuffer)
        std::erase_if(_enemiesInRange, [&](const EnemyRef& e) { return e.Get() == gone.Get(); });
}

void WhirlpoolEffect::Tick() {
    const float now = Now();
    if (now - _lastDamageTime < _damageInterval) return;
    // Counts from the current frame and not from the due time, so a long frame delays later hits
    // instead of causing several at once.
    _lastDamageTime = now;
    _damageSnapshotBuffer = _enemiesInRange;
    _damageRemoveBuffer.clear();
    const engine::Vec2 centre = GetNode()->Position();
    for (const EnemyRef& ref : _damageSnapshotBuffer) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive() || enemy->IsBeingDestroyed()) {
            _damageRemoveBuffer.push_back(ref);
            continue;
        }
        // Criticals are rolled separately for each enemy. Snake segments, which Pull skips, do
        // take this damage.
        const bool critical = UnitController::CalculateCriticalHitStatic(_unitType, false, enemy->IsOpponent);
        enemy->TakeDamage(_damage, _unitRace, critical, _unitType, centre);
    }
    for (const EnemyRef& gone : _damageRemoveBuffer)
        std::erase_if(_enemiesInRange, [&](const EnemyRef& e) { return e.Get() == gone.Get(); });
}

void WhirlpoolEffect::OnEnter(engine::Ref<engine::Collider> other) {
    BaseEnemyController* enemy = EnemyBodyOf(other.Get());
    if (!enemy || !enemy->IsAlive() || enemy->IsBeingDestroyed()) return;
    airman_area::NoteEntered(_enemiesInRange, enemy);
}

void WhirlpoolEffect::OnExit(engine::Ref<engine::Collider> other) {
    // Passes the enemy on without checking that it is alive, so one that died inside can still be
    // removed.
    airman_area::NoteLeft(_enemiesInRange, EnemyBodyOf(other.Get()));
}

void WhirlpoolEffect::OnSpawn() {
    _isInitialized = false;
    _enemiesInRange.clear();
    if (_collider) _collider->SetEnabled(true);
    GetNode()->SetLocalScale(_originalScale);
}

// Clears the contacts again because a despawn need not come through Finish, and disables the
// circle until OnSpawn enables it.
void WhirlpoolEffect::OnDespawn() {
    _isInitialized = false;
    _enemiesInRange.clear();
    if (_collider) _collider->SetEnabled(false);
    GetNode()->SetLocalScale(_originalScale);
    GetNode()->SetActive(false);
}

}  // namespace cb
