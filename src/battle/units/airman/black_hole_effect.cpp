/*
 * Runs a short area attack on timers and a contact list. Trigger callbacks keep _enemiesInRange
 * current, Initialize arms the effect, and Update pulls the listed enemies at intervals until the
 * count is reached, then blasts them in that same frame. A delayed task afterwards hands the
 * object back to its pool. Initialize has to follow OnSpawn, which disarms the effect and resets
 * its scale.
 */
#include "battle/units/airman/black_hole_effect.h"

#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/airman/airman_contacts.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(BlackHoleEffect, "_collider");

namespace {

// Scale factor per unit of radius: radius 2 leaves the node at its template scale, radius 3 makes
// it 1.5 times as large.
constexpr float kScalePerRadius = 0.5f;

}  // namespace

void BlackHoleEffect::Awake() {
    PooledObject::Awake();
    engine::CircleCollider* circle = airman_area::TriggerCircle(GetNode(), _collider);
    circle->OnTriggerEnter().Connect(this, &BlackHoleEffect::OnEnter);
    circle->OnTriggerExit().Connect(this, &BlackHoleEffect::OnExit);
    // Taken before any resizing, so every later use scales from the template size and not from the
    // previous one.
    _originalScale = GetNode()->LocalScale();
}

void BlackHoleEffect::Initialize(float damage, float pullDuration, float pullInterval, float pullForce,
                                 int32_t pullCount, float radius, EUnitRaceType unitRace,
                                 EUnitType unitType) {
    _damage = damage;
    _pullDuration = pullDuration;
    _pullInterval = pullInterval;
    _pullForce = pullForce;
    _pullCount = pullCount;
    _radius = radius;
    _unitRace = unitRace;
    _unitType = unitType;
    _startTime = Now();
    // Backdating by one interval makes the first pull due at once. With an interval of 0.5 and a
    // count of 3, pulls fall at about 0, 0.5 and 1.0 seconds, and the blast comes with the third.
    _lastPullTime = _startTime - _pullInterval;
    _isInitialized = true;
    _hasExploded = false;
    _currentPullCount = 0;
    if (_collider) {
        _collider->SetRadius(_radius);
        _collider->SetEnabled(true);
    }
    GetNode()->SetLocalScale(_originalScale * (_radius * kScalePerRadius));
}

void BlackHoleEffect::Update() {
    if (!_isInitialized || _hasExploded) return;
    const float now = Now();
    if (now - _lastPullTime < _pullInterval) return;
    PullOnce();
    ++_currentPullCount;
    _lastPullTime = now;
    // Checked after the pull, so even a count of zero gives one pull before the blast.
    if (_currentPullCount >= _pullCount) Explode();
}

void BlackHoleEffect::PullOnce() {
    // Loops over a copy, because contacts may change the member list while enemies are being
    // moved.
    const std::vector<EnemyRef> inside = _enemiesInRange;
    std::vector<EnemyRef> drop;
    const engine::Vec2 centre = GetNode()->Position();
    for (const EnemyRef& ref : inside) {
        BaseEnemyController* enemy = ref.Get();
        if (!airman_area::Valid(enemy)) {
            drop.push_back(ref);
            continue;
        }
        // Snake segments are not pulled but stay listed, so the blast still hits them.
        if (airman_area::IsSnakeSegment(enemy)) continue;
        enemy->ApplyKnockback(UnitOrZero(centre - enemy->Position()), _pullForce);
    }
    for (const EnemyRef& gone : drop)
        std::erase_if(_enemiesInRange, [&](const EnemyRef& e) { return e.Get() == gone.Get(); });
}

void BlackHoleEffect::Explode() {
    // Set first, so Update stops pulling while the effect waits to be returned.
    _hasExploded = true;
    const std::vector<EnemyRef> inside = _enemiesInRange;
    const engine::Vec2 centre = GetNode()->Position();
    for (const EnemyRef& ref : inside) {
        BaseEnemyController* enemy = ref.Get();
        if (!airman_area::Valid(enemy)) continue;
        const bool critical = UnitController::CalculateCriticalHitStatic(_unitType, false, enemy->IsOpponent);
        enemy->TakeDamage(_damage, _unitRace, critical, _unitType, centre);
    }
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::VFX_AirMan_BlackHole_Explosion, centre);
    // Passes the current life by value, so the task can tell later whether the object is still in
    // the same use.
    ReturnAfterBlast(_life).Forget();
}

engine::Task<> BlackHoleEffect::ReturnAfterBlast(uint32_t life) {
    co_await engine::DelayMs(kReturnDelayMs);
    // OnDespawn raises _life. A task started in life 4 that wakes in life 5 stops here instead of
    // releasing an object already in its next use.
    if (IsDestroyPending() || life != _life) co_return;
    _enemiesInRange.clear();
    _isInitialized = false;
    ReleasePool();
}

void BlackHoleEffect::OnEnter(engine::Ref<engine::Collider> other) {
    BaseEnemyController* enemy = EnemyBodyOf(other.Get());
    if (!airman_area::Valid(enemy)) return;
    airman_area::NoteEntered(_enemiesInRange, enemy);
}

void BlackHoleEffect::OnExit(engine::Ref<engine::Collider> other) {
    // No validity check here, unlike on entry: an enemy that died inside must still be able to
    // leave the list.
    airman_area::NoteLeft(_enemiesInRange, EnemyBodyOf(other.Get()));
}

void BlackHoleEffect::OnSpawn() {
    _isInitialized = false;
    _hasExploded = false;
    _currentPullCount = 0;
    _enemiesInRange.clear();
    if (_collider) _collider->SetEnabled(true);
    GetNode()->SetLocalScale(_originalScale);
}

void BlackHoleEffect::OnDespawn() {
    ++_life;
    _isInitialized = false;
    _hasExploded = false;
    _currentPullCount = 0;
    _enemiesInRange.clear();
    if (_collider) _collider->SetEnabled(false);
    GetNode()->SetLocalScale(_originalScale);
    GetNode()->SetActive(false);
}

}  // namespace cb
