/*
 * Runs a pooled projectile through two stages that share the flags _isActive and _isLaunched.
 * Initialize sets up a flight and starts LaunchSequence, a coroutine that holds the orb, pulls it
 * back and then sets _isLaunched. From then on Update moves it every frame and passes enemies
 * touched by the step to HitEnemy. Flight distance, lifetime or a missing direction ends it
 * through DeactivateAndReturn. The number _life ties each coroutine to the flight that started it,
 * since the same object is used again.
 */
#include "battle/units/templer/electric_orb_controller.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/enemy_handle.h"
#include "battle/units/family/trail_look.h"
#include "battle/units/templer/move_reach.h"
#include "battle/units/templer/templer_controller.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(ElectricOrbController, "_visual");

// Copies only the template's settings; flight state, owner and hit list start at their defaults. A
// new setting has to be added here as well as to FIELDS, or copies would silently fall back to its
// default.
ElectricOrbController::ElectricOrbController(const ElectricOrbController& other)
    : PooledObject<ElectricOrbController>(other),
      _visual(other._visual),
      _maxLifetime(other._maxLifetime),
      _collisionRadius(other._collisionRadius),
      _chargeDelay(other._chargeDelay),
      _recoilDistance(other._recoilDistance),
      _recoilDuration(other._recoilDuration),
      _trailTime(other._trailTime),
      _trailWidth(other._trailWidth),
      _trailColor(other._trailColor) {}

void ElectricOrbController::Awake() {
    PooledObject::Awake();
    TrailLook{_trailTime, _trailWidth, _trailColor}.ApplyToAll(TrailsUnder(*GetNode()));
}

void ElectricOrbController::Initialize(EUnitRaceType unitRace, TemplerController* owner,
                                       engine::Vec2 spawnPosition, engine::Vec2 direction, float moveSpeed,
                                       float maxDistance, float skinDamageMultiplier) {
    GetNode()->SetPosition(spawnPosition);
    _startPosition = spawnPosition;
    _direction = UnitOrZero(direction);
    _owner = engine::Ref<TemplerController>(owner);
    // Kept apart from the owner reference because Update still needs the side for its scan when
    // the owner is gone.
    _ownerIsOpponent = owner && owner->IsOpponent;
    _moveSpeed = moveSpeed;
    _maxDistance = maxDistance;
    _skinDamageMultiplier = skinDamageMultiplier;
    _unitRace = unitRace;
    _traveledDistance = 0;
    _isActive = true;
    _isLaunched = false;
    _spawnTime = Now();
    _hitEnemies.clear();
    // The quarter turn fits a picture that points up when unrotated: direction (0, 1) gives 0
    // degrees, direction (1, 0) gives -90.
    GetNode()->SetRotation(std::atan2(_direction.y, _direction.x) - std::numbers::pi_v<float> / 2);
    if (_visual) _visual->SetActive(true);
    LaunchSequence(++_life).Forget();
}

// The orb gathers itself, draws back along its line, then is let go. A return to the pool in the
// middle ends the sequence: the life it started in is over.
engine::Task<> ElectricOrbController::LaunchSequence(uint32_t life) {
    const engine::Vec2 held = GetNode()->Position();
    co_await engine::DelayMs(engine::WholeMilliseconds(_chargeDelay));
    // Both tests are needed after a wait: an orb returned and used again is active once more, and
    // only the life number shows that this sequence is out of date.
    if (!_isActive || life != _life) co_return;
    const engine::Vec2 recoilPoint = held - _direction * _recoilDistance;
    float recoilTime = 0;
    while (recoilTime < _recoilDuration && _isActive) {
        // With the default 0.08 seconds and 0.3 distance, the orb is 0.15 behind its held position
        // after 0.04 seconds. A duration of 0 skips the loop and the recoil.
        const float t = _recoilDuration > 0 ? std::clamp(recoilTime / _recoilDuration, 0.0f, 1.0f) : 1;
        GetNode()->SetPosition(held + (recoilPoint - held) * t);
        recoilTime += engine::Time::Delta();
        co_await engine::NextFrame();
        if (life != _life) co_return;
    }
    if (!_isActive || life != _life) co_return;
    _startPosition = GetNode()->Position();
    _isLaunched = true;
}

void ElectricOrbController::Update() {
    if (!_isActive) return;
    if (Now() - _spawnTime > _maxLifetime) {
        DeactivateAndReturn();
        return;
    }
    if (!_isLaunched) return;
    engine::Node* node = GetNode();
    const engine::Vec2 from = node->Position();
    // Without a direction the orb would stay in place, so it goes back to the pool as soon as it
    // is launched.
    if (_direction.Length() < kMinDirectionLength) {
        DeactivateAndReturn();
        return;
    }
    const float step = _moveSpeed * engine::Time::Delta();
    node->SetPosition(from + _direction * step);
    _traveledDistance += step;
    if (_traveledDistance >= _maxDistance) {
        DeactivateAndReturn();
        return;
    }
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return;
    detection->GetDetectedEnemiesByFieldNonAlloc(true, _ownerIsOpponent, &_factionScanBuffer);
    // The loop walks a copy, so it stays valid if a hit leads to the buffer being changed.
    const std::vector<engine::Ref<BaseEnemyController>> scan = _factionScanBuffer;
    const engine::Vec2 to = node->Position();
    for (const auto& ref : scan) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive()) continue;
        if (!HoldsInThisLife(_hitEnemies, enemy) &&
            MoveReaches(from, to, enemy->Position(), _collisionRadius))
            HitEnemy(enemy);
        // A hit can set off events that return this orb to the pool; the remaining enemies must
        // then be left alone.
        if (!_isActive) return;
    }
}

void ElectricOrbController::HitEnemy(BaseEnemyController* enemy) {
    TemplerController* owner = _owner.Get();
    if (!enemy || !enemy->IsAlive() || !owner) return;
    // Noted before the damage, so an enemy is not struck twice in one flight. The spawn version
    // tells a reused enemy object from the one that was hit.
    _hitEnemies.emplace_back(engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion());
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!calculator) return;
    // Read before the damage, because the enemy may be gone from its place when the effect is
    // played.
    const engine::Vec2 at = enemy->Position();
    const DamageResult result =
        calculator->CalculateUnitDamage(EUnitType::Templer, 1, 0, at, false, owner->IsOpponent, 1);
    enemy->TakeDamage(result.finalDamage * _skinDamageMultiplier, _unitRace, result.isCritical,
                      EUnitType::Templer, {});
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::TemplerHitEffect, at);
}

void ElectricOrbController::DeactivateAndReturn() {
    _owner = {};
    _isActive = false;
    _hitEnemies.clear();
    if (_visual) _visual->SetActive(false);
    ReleasePool();
}

void ElectricOrbController::OnSpawn() {
    GetNode()->SetActive(true);
    _isActive = true;
    _isLaunched = false;
    _spawnTime = Now();
    _hitEnemies.clear();
    _owner = {};
    _traveledDistance = 0;
    _direction = {};
}

void ElectricOrbController::OnDespawn() {
    _owner = {};
    _isActive = false;
    _isLaunched = false;
    _hitEnemies.clear();
    _traveledDistance = 0;
    _startPosition = {};
    _direction = {};
    // Makes a LaunchSequence still waiting from this flight stop at its next check.
    ++_life;
    if (_visual) _visual->SetActive(false);
}

}  // namespace cb
