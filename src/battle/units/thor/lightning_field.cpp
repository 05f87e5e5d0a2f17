/*
 * Runs a timed damage area. ActivateField fixes the radii, then starts up to three independent
 * loops: one ends the field, one ticks damage, and an optional one calls wrath lightning. The
 * loops share _isActive and each has its own cancel source, so ending the field means clearing the
 * flag and cancelling all three. OnSpawn resets the optional settings, so callers must apply them
 * after the spawn and before ActivateField.
 */
#include "battle/units/thor/lightning_field.h"

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/thor/thor_controller.h"
#include "core/managers/managers.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/scratch_list.h"

namespace cb {

REGISTER_COMPONENT(LightningField);

namespace {

constexpr int kOverlapBufferSize = 64;

}  // namespace

void LightningField::Awake() {
    PooledObject::Awake();
    _overlapBuffer.reserve(kOverlapBufferSize);
    _enemyLayerMask = engine::Physics::World().Layers().Mask({"Enemy"});
}

void LightningField::SetOuterDamageReduction(bool enabled, float reductionPercent) {
    _hasOuterDamageReduction = enabled;
    _outerDamageReduction = reductionPercent / 100;
}

void LightningField::SetPeriodicWrathLightning(bool enabled, float interval) {
    _createWrathLightningPeriodically = enabled;
    _wrathLightningInterval = interval;
}

void LightningField::ActivateField(engine::Vec2 position, ThorController* ownerThor,
                                   float lightningDamageMultiplier, float duration) {
    GetNode()->SetPosition(position);
    _ownerThor = engine::Ref<ThorController>(ownerThor);
    _lightningDamageMultiplier = lightningDamageMultiplier;
    _duration = duration;
    _actualRadius = _baseRadius * _radiusMultiplier;
    // With the reduction on, only the ring gained through the multiplier is weakened: base 0.6 and
    // multiplier 1.5 give an actual radius of 0.9 and full damage up to 0.6. Otherwise both radii
    // are equal and no ring exists.
    _innerRadius = _hasOuterDamageReduction ? _baseRadius : _actualRadius;
    // Set before the loops start, because they test it.
    _isActive = true;
    GetNode()->SetLocalScale(_baseRadius > 0 ? _actualRadius / _baseRadius : 1.0f);
    // Cancelling before renewing stops a loop left from an earlier activation, which still holds
    // the old token.
    _lifetimeCts->Cancel();
    _lifetimeCts.Renew();
    RunLifetime(_lifetimeCts->Token()).Forget();
    _damageCts->Cancel();
    _damageCts.Renew();
    RunDamageLoop(_damageCts->Token()).Forget();
    // An interval of zero or less starts no loop, as it would leave no pause between bolts.
    if (_createWrathLightningPeriodically && _wrathLightningInterval > 0) {
        _wrathCts->Cancel();
        _wrathCts.Renew();
        RunWrathLoop(_wrathCts->Token()).Forget();
    }
}

engine::Task<> LightningField::RunLifetime(engine::CancelToken token) {
    try {
        co_await engine::DelayMs(engine::WholeMilliseconds(_duration), token);
    } catch (const engine::TaskCanceled&) {
        // A cancelled wait must not reach Deactivate: whoever cancelled has already ended or
        // restarted the field.
        co_return;
    }
    if (_isActive) Deactivate();
}

engine::Task<> LightningField::RunDamageLoop(engine::CancelToken token) {
    try {
        while (_isActive && !token.IsCancelled()) {
            DamageTick();
            co_await engine::DelayMs(engine::WholeMilliseconds(_damageInterval), token);
        }
    } catch (const std::exception&) {
        // Cancelled or failed: the field's other loops go on.
    }
}

void LightningField::DamageTick() {
    ThorController* owner = _ownerThor.Get();
    if (!_isActive || !owner) return;
    const engine::Vec2 center = GetNode()->Position();
    engine::Physics::World().OverlapCircle(center, _actualRadius, {_enemyLayerMask}, _overlapBuffer);
    engine::ScratchList<EnemyHandle> inside;  // handles first: a kill may end the stage mid-walk
    for (engine::ColliderId id : _overlapBuffer)
        if (BaseEnemyController* enemy = EnemyBodyOf(id)) inside->emplace_back(enemy);
    // The field strikes every enemy inside it at one moment.
    const DamageCalculationManager::Volley volley(Managers::Find<DamageCalculationManager>().Get());
    for (const EnemyHandle& handle : *inside) {
        // Read again for each enemy, since the previous hit may have ended the field or its owner.
        owner = _ownerThor.Get();
        if (!_isActive || !owner) return;
        BaseEnemyController* enemy = handle.Alive();
        if (!enemy) continue;
        const float* lastHit = _lastDamageTime.Find(enemy);
        // Limits each enemy to one hit per interval, whichever tick finds it.
        if (lastHit && Now() - *lastHit < _damageInterval) continue;
        const engine::Vec2 at = enemy->Position();
        const DamageResult r = owner->CalculateCurrentDamage(owner->DamageMultiplier(), 0, at);
        float damage = r.finalDamage;
        if (_hasOuterDamageReduction && (at - center).Length() > _innerRadius)
            damage *= 1 - _outerDamageReduction;
        _lastDamageTime[enemy] = Now();
        // The two multipliers apply to the hit alone. A final damage of 100 in a 30 percent outer
        // ring becomes 70; with a base multiplier of 0.25 and a lightning multiplier of 1 the
        // enemy takes 17.5, while the slow below receives 70.
        enemy->TakeDamage(damage * _baseDamageMultiplier * _lightningDamageMultiplier, owner->UnitRace(),
                          r.isCritical, owner->UnitType(), center);
        // The handle is resolved anew because the hit may have ended this enemy's life.
        if (BaseEnemyController* still = handle.Get())
            if (DebuffController* debuffs = still->Debuffs())
                debuffs->ApplyDebuff(EDebuffType::Slow, 1, 1, damage, engine::Ref<UnitController>(owner),
                                     kSlowSeconds, kSlowEffectMultiplier, false, 0);
    }
    const float now = Now();
    // Keeps the map small. A record this old no longer holds back a hit as long as the damage
    // interval is shorter than the record lifetime.
    _lastDamageTime.RemoveEndedOr([&](float lastHit) { return now - lastHit > kRecordLifetimeSeconds; });
}

engine::Task<> LightningField::RunWrathLoop(engine::CancelToken token) {
    try {
        while (_isActive && !token.IsCancelled()) {
            // Waits first, so the first bolt comes one interval after activation, unlike the
            // damage loop, which strikes at once.
            co_await engine::DelayMs(engine::WholeMilliseconds(_wrathLightningInterval), token);
            ThorController* owner = _ownerThor.Get();
            if (_isActive && owner && HasLivingEnemyNear(kWrathLightningNearRadius))
                owner->CreateWrathLightningAtPosition(GetNode()->Position());
        }
    } catch (const std::exception&) {
    }
}

// The search radius is independent of the field's own, so an enemy outside the field can still
// trigger a bolt.
bool LightningField::HasLivingEnemyNear(float radius) {
    std::vector<engine::ColliderId> found;
    engine::Physics::World().OverlapCircle(GetNode()->Position(), radius, {_enemyLayerMask}, found);
    for (engine::ColliderId id : found)
        if (BaseEnemyController* enemy = EnemyBodyOf(id); enemy && enemy->IsAlive()) return true;
    return false;
}

// Runs when the lifetime elapses. The flag and the loops are stopped before the field goes back to
// its pool, where it may be reused.
void LightningField::Deactivate() {
    _isActive = false;
    CancelLoops();
    ReturnToPool();
}

void LightningField::CancelLoops() {
    _lifetimeCts->Cancel();
    _damageCts->Cancel();
    _wrathCts->Cancel();
}

// Clears what a previous use left behind. The duration, radii and lightning multiplier are left
// alone because ActivateField overwrites them.
void LightningField::OnSpawn() {
    _isActive = false;
    _radiusMultiplier = 1;
    _hasOuterDamageReduction = false;
    _outerDamageReduction = 0;
    _createWrathLightningPeriodically = false;
    _wrathLightningInterval = 0;
    _lastDamageTime.Clear();
}

void LightningField::OnDespawn() {
    _isActive = false;
    CancelLoops();
    _ownerThor = {};
    _lastDamageTime.Clear();
}

void LightningField::OnDestroy() { CancelLoops(); }

}  // namespace cb
