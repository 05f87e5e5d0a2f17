/*
 * Deals repeated damage in a circle, driven by a coroutine. Initialize stores the values and
 * starts BurnRoutine, which advances two clocks each frame, calls ApplyBurnDamage when the damage
 * clock reaches its interval, and hands over to EndBurnArea once the duration is spent. Each
 * Initialize raises _burnLife, and both coroutines compare their own copy with it after waiting,
 * so a routine left from an earlier burn does not act on a reused area.
 */
#include "battle/units/turret/burn_area_controller.h"

#include <algorithm>

#include "battle/enemies/attacker_chips.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "core/time/time_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(BurnAreaController, "_burnAreaEffect");

void BurnAreaController::Awake() {
    PooledObject::Awake();
    if (_burnAreaEffect) _burnEffectDefaultScale = _burnAreaEffect->LocalScale();
    _overlapBuffer.reserve(kOverlapBufferSize);
}

void BurnAreaController::Initialize(engine::Vec2 position, float radius, float duration, float damagePerTick,
                                    EUnitRaceType unitRace) {
    GetNode()->SetPosition(position);
    _burnRadius = radius;
    _duration = duration;
    _damagePerTick = damagePerTick;
    _unitRace = unitRace;
    // Scaled from the template's size and not from the present one, so reuse does not add up: a
    // radius of 1.4 against the base of 0.7 doubles the look.
    if (_burnAreaEffect) _burnAreaEffect->SetLocalScale(_burnEffectDefaultScale * LookScale(radius));
    _elapsedTime = 0;
    _damageTimer = 0;
    _hitEnemiesThisTick.Clear();
    IsActive = true;
    ++_burnLife;
    BurnRoutine().Forget();
}

float BurnAreaController::RemainingDuration() const { return std::max(0.0f, _duration - _elapsedTime); }

engine::Task<> BurnAreaController::BurnRoutine() {
    const uint32_t life = _burnLife;
    try {
        while (_elapsedTime < _duration && IsActive && !IsDestroyed() && life == _burnLife) {
            _damageTimer += TimeManager::GetDeltaTime(false);
            _elapsedTime += TimeManager::GetDeltaTime(true);
            // The first tick comes a full interval after the start. The timer restarts at zero and
            // drops any excess, so frames of 0.3 seconds give a tick every 1.2 seconds.
            if (_damageTimer >= DAMAGE_TICK_INTERVAL) {
                ApplyBurnDamage();
                _damageTimer = 0;
                _hitEnemiesThisTick.Clear();
            }
            co_await engine::NextFrame();
        }
    } catch (const engine::MissingObject&) {
        // Leaves the routine without reaching EndBurnArea, unlike the failures caught below.
        throw;
    } catch (const std::exception&) {
        // A failed tick ends the area like its last one.
    }
    if (life == _burnLife && !IsDestroyed()) co_await EndBurnArea();
}

engine::Task<> BurnAreaController::EndBurnArea() {
    if (!IsActive) co_return;
    IsActive = false;
    const uint32_t life = _burnLife;
    co_await engine::RealDelayMs(kEndDelayMs);
    // During the delay the area may have been destroyed or started on a new burn; either one makes
    // this ending void.
    if (!IsDestroyed() && life == _burnLife && !IsActive) ReturnToPool();
}

// Stealthed enemies burn too; an enemy with several colliders inside burns once per tick.
void BurnAreaController::ApplyBurnDamage() {
    engine::Physics::SyncTransforms();
    const int count = PhysicsQueryUtil::OverlapCircle(GetNode()->Position(), _burnRadius, -1, _overlapBuffer);
    const AttackerChips::HitScope chips;  // the tick's hits read the Turret's chips once
    _hitEnemiesThisTick.Reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = engine::Physics::ColliderOf(_overlapBuffer[static_cast<size_t>(i)]);
        BaseEnemyController* enemy = EnemyBodyOf(collider);
        if (!enemy || !enemy->IsAlive() || !_hitEnemiesThisTick.Insert(enemy)) continue;
        enemy->TakeDamage(_damagePerTick, _unitRace, false, EUnitType::Turret, engine::Vec2{});
    }
}

void BurnAreaController::OnSpawn() { GetNode()->SetActive(true); }

void BurnAreaController::OnDespawn() {
    // Stops a running BurnRoutine at its next check, as despawning does not raise the life number.
    IsActive = false;
    _elapsedTime = 0;
    _damageTimer = 0;
    _hitEnemiesThisTick.Clear();
    if (_burnAreaEffect) _burnAreaEffect->SetLocalScale(_burnEffectDefaultScale);
    GetNode()->SetActive(false);
}

void BurnAreaController::OnDestroy() {
    IsActive = false;
    _elapsedTime = 0;
    _damageTimer = 0;
    _hitEnemiesThisTick.Clear();
}

}  // namespace cb
