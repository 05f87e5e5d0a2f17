// The hammer's throw: flight, first touch, approach, spin, damage ticks, circular slash and the
// mini hammer. The explosion and the card effects of a throw are in hammer_explosion.cpp.
#include "battle/units/thor/hammer_projectile.h"

#include <algorithm>
#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/math/angles.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(HammerProjectile, "hammerParticle");

// The buffers get their room once here because the queries refill them again and again during
// play. The original spin speed must be known before a launch, as SetParticleRotationY derives the
// spin from it.
void HammerProjectile::Awake() {
    PooledObject::Awake();
    _processDamageBuffer.reserve(OVERLAP_BUFFER_SIZE);
    _overlapBuffer.reserve(OVERLAP_BUFFER_SIZE);
    _enemyLayerMask = engine::LayerMask::Of(engine::Physics::World().Layers().Define("Enemy").value_or(-1));
    SetOriginParticleRotationY();
}

void HammerProjectile::Start() { InitializeManagers(); }

void HammerProjectile::InitializeManagers() { _effectManager = Managers::Find<EffectManager>(); }

// Idle is the one state from which LaunchHammer accepts a throw.
void HammerProjectile::Initialize(ThorController* ownerThor) {
    _ownerThor = engine::Ref<ThorController>(ownerThor);
    _currentState = EHammerState::Idle;
}

void HammerProjectile::SetDamageInterval(float interval, float multiplier) {
    damageInterval = interval;
    damageIntervalMultiplier = multiplier;
}

void HammerProjectile::EnableSameTargetStackDamage(bool active, float multiplier, float maxMultiplier) {
    isSameTargetStackDamageActive = active;
    sameTargetStackDamageMultiplier = multiplier;
    maxSameTargetStackDamageMultiplier = maxMultiplier;
}

void HammerProjectile::OnDespawn() {
    // Every await of a throw compares this count with the one it began with: once the hammer has
    // gone back to its pool the throw is over, whoever takes the hammer next.
    _endPosition = GetNode()->Position();
    // Raised before the cancel, so that a wait woken by the cancel already sees that its throw is
    // over.
    ++_life;
    _aimDirection.reset();
    if (_hasMovementCts) _movementCts->Cancel();
}

void HammerProjectile::OnDestroy() {
    ++_life;
    if (_hasMovementCts) _movementCts->Cancel();
}

// Starts a new leg of movement and cancels the one before, so two legs never move the hammer at
// once. The flag records that a source exists; the other methods test it before they touch the
// source.
engine::CancelToken HammerProjectile::RenewMovement() {
    if (_hasMovementCts) _movementCts->Cancel();
    _movementCts.Renew();
    _hasMovementCts = true;
    return _movementCts->Token();
}

// Runs a whole throw: straight flight, approach to the first touch, explosion, bounces, spin. A
// hammer that is not idle, or a target that is missing or dead, ends it at once with the current
// position and false. The target is only stored; the flight follows the aim. After each await the
// life count is compared, because the hammer may have gone back to its pool and begun another
// throw.
engine::Task<HammerThrowResult> HammerProjectile::LaunchHammer(engine::Ref<BaseEnemyController> target,
                                                               DamageResult damageResult) {
    if (_currentState != EHammerState::Idle || !target || !target->IsAlive())
        co_return HammerThrowResult{GetNode()->Position(), false};
    const uint64_t life = _life;
    _damage = damageResult.finalDamage;
    _damageResult = damageResult;
    _currentTarget = EnemyHandle(target.Get());
    // Two separate records: this list holds the enemies that explosions have struck, hitRecordDict
    // those hit by the damage ticks. An enemy already hit by ticks can therefore still take the
    // explosion.
    _hitEnemies.clear();
    _currentState = EHammerState::Flying;
    hitRecordDict.Clear();
    isFirstHit = false;
    firstHitPosition = {};
    isCircularSlashing = false;
    accumulatedEffectiveDamage = 0;
    SetRadius();
    SetParticleRotationY();

    co_await Fly();
    if (life != _life) co_return HammerThrowResult{_endPosition, true};
    // A flight that touched nobody skips the approach and the wrath lightning but still explodes
    // where its time ran out.
    if (isFirstHit) {
        co_await FlyToTarget();
        if (life != _life) co_return HammerThrowResult{_endPosition, true};
        CreateWrathLightningWhenHit();
    }
    if (_currentState == EHammerState::Flying) co_await ProcessExplosion();
    if (life != _life) co_return HammerThrowResult{_endPosition, true};
    if (_bounceCount > 0) co_await BounceOn(life);
    if (life != _life) co_return HammerThrowResult{_endPosition, true};
    // Also returns the hammer to the pool, so nothing of the throw may be read afterwards except
    // the saved end position.
    co_await SpinInPlace(life);
    co_return HammerThrowResult{_endPosition, true};
}

// Along the hero's aim, read when each leg of the flight begins, unless this throw was aimed.
engine::Vec2 HammerProjectile::FlightDirection() const {
    // The approach reads the hero's aim anew, so it can differ in direction from the first leg if
    // the aim has turned since.
    return UnitOrZero(_aimDirection ? *_aimDirection : UnitController::GetMarineGunDirection());
}

engine::Task<> HammerProjectile::Fly() {
    engine::CancelToken token = RenewMovement();
    const engine::Vec2 direction = FlightDirection();
    // Opens the window in which CheckFirstHit accepts a touch; it closes below whether the flight
    // ran out of time or was cancelled.
    _inFlight = true;
    float elapsed = 0;
    try {
        while (elapsed < kMaxFlightSeconds && !token.IsCancelled()) {
            const float dt = engine::Time::Delta();
            elapsed += dt;
            GetNode()->SetPosition(GetNode()->Position() + direction * (_moveSpeed * dt));
            co_await engine::NextFrame(token);
        }
    } catch (const engine::TaskCanceled&) {
        // The first touch ended the flight.
    }
    _inFlight = false;
}

// Only during the straight flight: a touch while the hammer spins must not cut its spin short.
void HammerProjectile::CheckFirstHit(BaseEnemyController* enemy) {
    if (isFirstHit || !_inFlight) return;
    // Set before the cancel, since the cancel ends Fly and LaunchHammer then reads this flag to
    // choose its next step.
    isFirstHit = true;
    // The place is stored, not the enemy, so the approach has a goal even if the enemy moves on or
    // dies.
    firstHitPosition = enemy->Position();
    if (_hasMovementCts) _movementCts->Cancel();
}

engine::Task<> HammerProjectile::FlyToTarget() {
    engine::CancelToken token = RenewMovement();
    const engine::Vec2 direction = FlightDirection();
    // Only the part of the way that lies along the flight direction counts. From (0, 0) flying
    // along (1, 0), a touch at (2, 1) gives 2, and the hammer stops level with the enemy near (2,
    // 0). If the point is already behind, the value is negative and the loop does not run.
    const float distance = (firstHitPosition - GetNode()->Position()).Dot(direction);
    float travelled = 0;
    try {
        while (travelled < distance && !token.IsCancelled()) {
            const float step = _moveSpeed * engine::Time::Delta();
            GetNode()->SetPosition(GetNode()->Position() + direction * step);
            // The last step is not shortened, so the hammer may end up to one step beyond the
            // point.
            travelled += step;
            co_await engine::NextFrame(token);
        }
    } catch (const engine::TaskCanceled&) {
    }
}

engine::Task<> HammerProjectile::SpinInPlace(uint64_t life) {
    // Carries on with the token of the last leg, so a cancel of that leg ends the spin as well.
    // The spin itself only waits: the damage comes from FixedUpdate while the state is still
    // Exploding.
    engine::CancelToken token = _hasMovementCts ? _movementCts->Token() : RenewMovement();
    float elapsed = 0;
    try {
        while (elapsed < attackDuration && !token.IsCancelled()) {
            elapsed += engine::Time::Delta();
            co_await engine::NextFrame(token);
        }
    } catch (const engine::TaskCanceled&) {
        // Released to the pool early (a sweep of the field): the throw ends below.
    }
    if (life != _life) co_return;
    if (!isMiniHammer) {
        co_await ExecuteCircularSlashAsync();
        if (life != _life) co_return;
        // Fetched again because the owner may have gone during the slash.
        ThorController* owner = _ownerThor.Get();
        // Not awaited: the field outlives the throw, and the hammer goes back to its pool without
        // waiting for it.
        if (owner && _createLightningFieldAfterExplosion && _lightningFieldDuration > 0)
            owner->CreateLightningField(GetNode()->Position(), _lightningFieldDuration).Forget();
    }
    if (life != _life) co_return;
    // Saved while the hammer is still in place, for LaunchHammer to report once the hammer has
    // been returned.
    _endPosition = GetNode()->Position();
    DeActivateHammer();
    ReturnToPool();
}

// Skips flight and explosion by starting in the Exploding state, which lets the damage ticks begin
// at the next fixed step. The first hit counts as made, so CheckFirstHit does nothing.
engine::Task<> HammerProjectile::LaunchMiniHammer(engine::Ref<ThorController> owner,
                                                  DamageResult damageResult) {
    _ownerThor = owner;
    _damage = damageResult.finalDamage;
    _damageResult = damageResult;
    _currentTarget = {};
    _hitEnemies.clear();
    _currentState = EHammerState::Exploding;
    hitRecordDict.Clear();
    isFirstHit = true;
    isMiniHammer = true;
    firstHitPosition = {};
    GetNode()->SetActive(true);
    SetRadius();
    SetParticleRotationY();
    co_await SpinInPlaceForMiniHammer();
}

// The mini hammer's spin: no explosion, no slash, no field; then back to the pool.
engine::Task<> HammerProjectile::SpinInPlaceForMiniHammer() {
    const uint64_t life = _life;
    engine::CancelToken token = RenewMovement();
    float elapsed = 0;
    try {
        while (elapsed < attackDuration && !token.IsCancelled()) {
            elapsed += engine::Time::Delta();
            co_await engine::NextFrame(token);
        }
    } catch (const engine::TaskCanceled&) {
    }
    if (life != _life) co_return;
    GetNode()->SetActive(false);
    DeActivateHammer();
    ReturnToPool();
}

// Clears what belongs to one throw, including the effects of a charged throw, and leaves the
// hammer idle for its next user. Values set through SetDamageInterval and
// EnableSameTargetStackDamage are kept. It must run before ReturnToPool, after which the hammer
// may be taken again.
void HammerProjectile::DeActivateHammer() {
    _currentTarget = {};
    _currentState = EHammerState::Idle;
    _hitEnemies.clear();
    hitRecordDict.Clear();
    // Undoes both the radius scale from SetRadius and the enlargement of the circular slash, which
    // does not shrink the hammer itself.
    GetNode()->SetLocalScale(1);
    isFirstHit = false;
    isMiniHammer = false;
    isCreateWrathLightningWhileAttacking = false;
    isCircularSlashOnDurationEnd = false;
    isCircularSlashing = false;
    lastWrathLightningTime = 0;
    firstHitPosition = {};
    accumulatedEffectiveDamage = 0;
    _inFlight = false;
    _paralysisOnStrike = false;
    _miniLightningCount = 0;
    _bounceCount = 0;
    _aimDirection.reset();
    if (_hasMovementCts) _movementCts->Cancel();
}

// Both calls return at once unless the hammer is flying or exploding, so a pooled, idle hammer
// does no work here.
void HammerProjectile::FixedUpdate() {
    CreateWrathLightningWhenAttacking();
    ProcessDamage();
}

// Turns the picture only; hits do not depend on the rotation.
void HammerProjectile::Update() {
    if (hammerParticle && _spinRate != 0)
        hammerParticle->SetLocalRotation(hammerParticle->LocalRotation() + _spinRate * engine::Time::Delta());
}

// Replaces the content of the given list with the living enemies of the owner's side. If the owner
// is gone, the side is not checked. Handles are copied out because the shared overlap buffer is
// overwritten by the next query.
void HammerProjectile::GetEnemiesInRange(engine::Vec2 center, float range, std::vector<EnemyHandle>& out) {
    engine::Physics::World().OverlapCircle(center, range, {_enemyLayerMask}, _overlapBuffer);
    out.clear();
    ThorController* owner = _ownerThor.Get();
    for (engine::ColliderId id : _overlapBuffer) {
        BaseEnemyController* enemy = EnemyBodyOf(id);
        if (!enemy || !enemy->IsAlive()) continue;
        if (owner && enemy->IsOpponent != owner->IsOpponent) continue;
        out.emplace_back(enemy);
    }
}

void HammerProjectile::ProcessDamage() {
    if (_currentState != EHammerState::Flying && _currentState != EHammerState::Exploding) return;
    ThorController* owner = _ownerThor.Get();
    // Ticks pause during the circular slash, which deals its own damage and must not have its sum
    // grow meanwhile.
    if (!owner || isCircularSlashing) return;
    const engine::Vec2 center = GetNode()->Position();
    ListTickTargets(center, owner->IsOpponent);
    const uint64_t life = _life;
    const float interval = damageInterval / damageIntervalMultiplier;
    // The hammer strikes every enemy it covers at one moment.
    const DamageCalculationManager::Volley volley(Managers::Find<DamageCalculationManager>().Get());
    for (const EnemyHandle& handle : _tickTargets) {
        // Any strike may return this hammer to its pool or remove the owner. The raw owner pointer
        // is good only while the reference still holds, so both are tested before each enemy.
        if (life != _life || !_ownerThor) return;
        BaseEnemyController* enemy = handle.Alive();
        if (!enemy) continue;
        CheckFirstHit(enemy);
        // Creates an empty record for an enemy not met before; its hit count of 0 lets the first
        // hit through without a wait.
        HitRecord& record = hitRecordDict[enemy];
        if (record.HitCount >= 1 && Now() - record.LastHitTime < interval) continue;
        // Read before the strike, because the enemy may be gone afterwards and the laser still
        // needs the place.
        const engine::Vec2 at = enemy->Position();
        StrikeOnTick(*owner, enemy, record, center);
        if (life != _life || !_ownerThor) return;
        if (_createRuptureLaserOnHit) owner->CreateRuptureLaserAtPosition(at);
    }
}

// The living enemies of the Thor's side under the hammer, as handles: a hit may kill, end the stage
// or send this hammer back to its pool.
void HammerProjectile::ListTickTargets(engine::Vec2 center, bool ownerIsOpponent) {
    // Uses the same multiplier as SetRadius, so the reach and the picture grow together.
    engine::Physics::World().OverlapCircle(center, attackRadiusMultiplier * HAMMER_HIT_RADIUS_RATIO,
                                           {_enemyLayerMask}, _processDamageBuffer);
    _tickTargets.clear();
    for (engine::ColliderId id : _processDamageBuffer) {
        BaseEnemyController* enemy = EnemyBodyOf(id);
        if (enemy && enemy->IsAlive() && enemy->IsOpponent == ownerIsOpponent)
            _tickTargets.emplace_back(enemy);
    }
}

// One enemy's hit of a tick, with the same-target stack and the slowed enemy's bonus, counted in its
// record and in the damage that the hammer has done.
void HammerProjectile::StrikeOnTick(ThorController& owner, BaseEnemyController* enemy, HitRecord& record,
                                    engine::Vec2 center) {
    const DamageResult result = owner.CalculateCurrentDamage(owner.DamageMultiplier(), 0, enemy->Position());
    float damage = result.finalDamage;
    // The bonus counts earlier hits on this enemy and is capped. With 0.1 per hit and a maximum of
    // 0.25, the second hit deals 1.1 times the damage, the third 1.2, the fourth and later 1.25.
    if (isSameTargetStackDamageActive && record.HitCount >= 1)
        damage *= 1 + std::min(sameTargetStackDamageMultiplier * static_cast<float>(record.HitCount),
                               maxSameTargetStackDamageMultiplier);
    // Applied on top of the stack: 100 damage on a third hit at 1.2 becomes 120, and 240 on a
    // slowed enemy.
    if (isSlowEnemyAdditionalDamage && enemy->HasDebuff(EDebuffType::Slow)) damage *= 2;
    // Counts only health really there to lose: 50 damage on an enemy with 30 left adds 30. It has
    // to come before TakeDamage lowers the health.
    accumulatedEffectiveDamage += std::min(damage, enemy->CurrentHealth);
    // The record is written before the strike, because a kill can end the throw and clear the
    // dictionary this reference points into.
    record.HitCount += 1;
    record.LastHitTime = Now();
    enemy->TakeDamage(damage, owner.UnitRace(), result.isCritical, owner.UnitType(), center);
}

engine::Task<> HammerProjectile::ExecuteCircularSlashAsync() {
    ThorController* owner = _ownerThor.Get();
    // The slash needs its card, some damage to give back and a living owner. A throw already
    // cancelled gets none either.
    if (!isCircularSlashOnDurationEnd || accumulatedEffectiveDamage <= 0 || !owner) co_return;
    if (!_hasMovementCts || _movementCts->IsCancelled()) co_return;
    engine::CancelToken token = _movementCts->Token();
    const uint64_t life = _life;
    isCircularSlashing = true;
    GetNode()->SetLocalScale(GetNode()->LocalScale() * CIRCULAR_SLASH_SCALE);
    // Keeps the hammer's own turning sense, so the windup goes against it and the whip with it.
    const float direction = originSpinSpeed >= 0 ? 1.0f : -1.0f;
    try {
        SetCircularSlashSpinVelocity(direction * -CIRCULAR_SLASH_WINDUP_ANGLE /
                                     CIRCULAR_SLASH_WINDUP_DURATION * engine::kRadiansPerDegree);
        co_await engine::Delay(CIRCULAR_SLASH_WINDUP_DURATION, token);
        // The whip covers the windup angle plus a full circle: after 60 degrees back it would turn
        // 420 forward, ending one whole turn from where the slash began.
        SetCircularSlashSpinVelocity(direction * (360 + CIRCULAR_SLASH_WINDUP_ANGLE) /
                                     CIRCULAR_SLASH_WHIP_DURATION * engine::kRadiansPerDegree);
        // The wait is split in two so that the damage lands halfway through the swing.
        co_await engine::Delay(CIRCULAR_SLASH_WHIP_DURATION / 2, token);
        ReleaseCircularSlash();
        co_await engine::Delay(CIRCULAR_SLASH_WHIP_DURATION / 2, token);
        SetCircularSlashSpinVelocity(0);
        co_await engine::Delay(CIRCULAR_SLASH_IMPACT_LINGER, token);
    } catch (const engine::TaskCanceled&) {
        // Cut short; the flags come back below.
    }
    // If the hammer has changed hands, the flags below belong to another throw and must be left
    // alone.
    if (life != _life) co_return;
    accumulatedEffectiveDamage = 0;
    isCircularSlashing = false;
    SetParticleRotationY();
}

// The slash gives back what the throw dealt to every enemy within twice the hit radius.
void HammerProjectile::ReleaseCircularSlash() {
    ThorController* owner = _ownerThor.Get();
    if (!owner) return;
    const engine::Vec2 center = GetNode()->Position();
    std::vector<engine::ColliderId> found;  // local: a kill may set off another query
    engine::Physics::World().OverlapCircle(center, attackRadiusMultiplier * HAMMER_HIT_RADIUS_RATIO * 2,
                                           {_enemyLayerMask}, found);
    std::vector<EnemyHandle> victims;
    for (engine::ColliderId id : found)
        if (BaseEnemyController* enemy = EnemyBodyOf(id)) victims.emplace_back(enemy);
    // Copied first, since a strike can end the throw and set the sum to zero. Each enemy takes the
    // full amount, not a share: with 300 dealt, four enemies take 300 each.
    const float damage = accumulatedEffectiveDamage;
    const uint64_t life = _life;
    for (const EnemyHandle& handle : victims) {
        if (life != _life || !_ownerThor) return;
        BaseEnemyController* enemy = handle.Alive();
        if (!enemy || enemy->IsOpponent != owner->IsOpponent) continue;
        enemy->TakeDamage(damage, owner->UnitRace(), false, owner->UnitType(), center);
    }
    // Started without waiting, so the picture does not delay the rest of the swing.
    if (_effectManager)
        _effectManager->PlayEffectWithScaleUnawaited(
            EEffectType::VFX_Thor_Hit, center, {attackRadiusMultiplier * 2, attackRadiusMultiplier * 2, 1},
            {}, {});
}

void HammerProjectile::SetOriginParticleRotationY() {
    originSpinSpeed = hammerParticle ? _visualSpinSpeed : 0;
}

// Faster ticks show as a faster spin: a multiplier of 2 doubles both. It also restores the normal
// spin after a slash.
void HammerProjectile::SetParticleRotationY() {
    if (hammerParticle) _spinRate = originSpinSpeed * damageIntervalMultiplier;
}

// Sets the rate directly, without the interval multiplier, so the angles of the slash come out the
// same however fast the hammer ticks.
void HammerProjectile::SetCircularSlashSpinVelocity(float radiansPerSecond) {
    if (hammerParticle) _spinRate = radiansPerSecond;
}

// Sets the scale outright instead of multiplying it, so repeated launches do not add up.
void HammerProjectile::SetRadius() { GetNode()->SetLocalScale(attackRadiusMultiplier); }

}  // namespace cb
