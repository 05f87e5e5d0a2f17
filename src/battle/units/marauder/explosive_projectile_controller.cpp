/*
 * Flies a pooled shell, finds what it strikes, and turns a hit into direct damage, a push, calls
 * to its Marauder and a fan-shaped blast. Trigger contacts and the sweep for long steps both end
 * in HitTarget, where _hitEntities keeps one enemy life from being struck twice. A shell with
 * penetrations left flies on from there; otherwise EndFlightAt sets off the blasts and gives it
 * back to the pool. Once _isExploded is set, Update and both ways of hitting do nothing. Direct
 * hits and fan blasts work from a BlastValues snapshot, so that a delayed blast does not depend on
 * a shell that may be flying again.
 */
#include "battle/units/marauder/explosive_projectile_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/units/enemy_handle.h"
#include "battle/units/family/trail_look.h"
#include "battle/units/marauder/marauder_controller.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/vessel/vessel_controller.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "meta/chips/chip_effect_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(ExplosiveProjectileController);

namespace {

// So close to the apex a point has no dependable direction, so InsideFan takes it as inside
// whatever the opening.
constexpr float kApexReach = 0.01f;
constexpr float kAngleEpsilon = 1e-15f;

// Whether a point, seen from the fan's apex, lies on the apex or within half the opening of the
// axis.
bool InsideFan(engine::Vec2 toPoint, engine::Vec2 axis, float halfOpening) {
    if (toPoint.Length() <= kApexReach) return true;
    const float lengths = toPoint.Length() * axis.Length();
    // The angle comes from the dot product over the lengths. For the axis (0, 1) and a point at
    // (1, 1) the cosine is about 0.707, so 45 degrees: inside a fan of 100 degrees (half 50),
    // outside one of 80 (half 40). The clamp matters because rounding can carry the cosine just
    // past 1, where acos gives NaN, and an enemy straight ahead would then fail the comparison.
    const float angle =
        lengths < kAngleEpsilon
            ? 0
            : std::acos(std::clamp((toPoint.x * axis.x + toPoint.y * axis.y) / lengths, -1.0f, 1.0f)) *
                  kDegreesPerRadian;
    return angle <= halfOpening;
}

}  // namespace

void ExplosiveProjectileController::Awake() {
    PooledObject::Awake();
    // A mask that is already set is kept; the shared enemy mask only fills in for 0.
    if (_enemyLayer == 0) _enemyLayer = PhysicsQueryUtil::EnemyLayerMask();
    if (auto* collider = GetNode()->GetComponentInChildren<engine::Collider>(true)) {
        collider->SetTrigger(true);
        // Connected once in Awake, so the connection serves each later flight of the pooled
        // object; connecting at launch would add one more handler per shot.
        collider->OnTriggerEnter().Connect(this, &ExplosiveProjectileController::OnContact);
        _collider = engine::Ref<engine::Collider>(collider);
    }
    CollectTrails(*GetNode(), _trailRenderers);
}

// Takes over the values of one shot. It does not empty _hitEntities, which OnSpawn and OnDespawn
// do, so a shell launched again without them would still pass over the enemies of its last flight.
// The node must already stand at its starting point, because _previousPosition is read from it.
void ExplosiveProjectileController::Initialize(const ExplosiveShot& shot) {
    _shot = shot;
    // Update multiplies the direction by speed and time, so it has to be of unit length for the
    // speed to hold. A zero direction leaves the shell standing until its lifetime runs out.
    _shot.direction = UnitOrZero(shot.direction);
    _owner = engine::Ref<MarauderController>(shot.owner);
    _targetEnemy = engine::Ref<BaseEnemyController>(shot.target);
    // The copy's raw pointers are dropped once the references hold both objects; _shot is copied
    // into snapshots that can outlive either of them.
    _shot.owner = nullptr;
    _shot.target = nullptr;
    _speed = shot.speed;
    _explosionRadius = shot.explosionRadius;
    _fanAngle = shot.fanAngle;
    _knockbackForce = shot.knockbackForce;
    const TrailLook trailLook{_trailTime, _trailWidth, _trailColor};
    for (auto& trail : _trailRenderers) trailLook.Restart(trail.Get());
    _currentLifetime = _lifeTime;
    _isExploded = false;
    _hitEnemyPosition = {};
    _remainingPenetrations = shot.penetrationCount;
    _currentTravelDistance = 0;
    // The picture points up at rotation 0, hence the 90 degrees taken off: a flight to the right,
    // at 0 degrees, turns the node by -90. The division converts to radians. Without a direction
    // the node keeps its rotation.
    if (_shot.direction.LengthSquared() > 0)
        GetNode()->SetRotation((AngleDegrees(_shot.direction) - 90) / kDegreesPerRadian);
    _previousPosition = GetNode()->Position();
}

void ExplosiveProjectileController::OnSpawn() {
    GetNode()->SetActive(true);
    _isExploded = false;
    _currentLifetime = _lifeTime;
    _currentTravelDistance = 0;
    _hitEnemyPosition = {};
    _hitEntities.clear();
}

// Wipes the shot and the references, so a shell resting in the pool holds on to neither owner nor
// target. Code that still needs them must read them before ReturnToPool or work from a Snapshot.
void ExplosiveProjectileController::OnDespawn() {
    GetNode()->SetActive(false);
    _owner = {};
    _targetEnemy = {};
    _shot = ExplosiveShot{};
    _remainingPenetrations = 0;
    _currentTravelDistance = 0;
    _hitEnemyPosition = {};
    _hitEntities.clear();
    for (auto& trail : _trailRenderers)
        if (trail) trail->Clear();
}

// The flag alone does not tell a flying shell from a resting one: running out of lifetime or
// distance returns it to the pool without setting _isExploded. The active state covers those
// cases.
bool ExplosiveProjectileController::CanBeDestroyed() const {
    return !_isExploded && GetNode()->ActiveInHierarchy();
}

// Ends the flight without a blast and without telling the owner. The flag goes up before the
// return, so a contact still to come in the same step finds the shell spent.
void ExplosiveProjectileController::DestroyByEnemy() {
    if (!CanBeDestroyed()) return;
    _isExploded = true;
    ReturnToPool();
}

// The enemy must not be null; the callers test that first. Since the life is compared too, an
// enemy object that was spawned again during the flight can be struck as a new enemy.
bool ExplosiveProjectileController::HasHit(BaseEnemyController* enemy) const {
    return HoldsInThisLife(_hitEntities, enemy);
}

// ---- Flight ----

void ExplosiveProjectileController::Update() {
    if (_isExploded) return;
    const float dt = engine::Time::Delta();
    const engine::Vec2 from = GetNode()->Position();
    const engine::Vec2 to = from + _shot.direction * (_speed * dt);
    _previousPosition = from;
    GetNode()->SetPosition(to);
    _currentTravelDistance += engine::Vec2::Distance(from, to);
    // Only penetrating buckshot has a range limit, and a limit of 0 or less means none; other
    // shells end by lifetime or by a hit. Leaving here also skips the sweep for this step.
    if (_shot.isPenetratingBuckshot && _shot.maxTravelDistance > 0 &&
        _currentTravelDistance >= _shot.maxTravelDistance) {
        ReturnToPool();
        return;
    }
    _currentLifetime -= dt;
    if (_currentLifetime <= 0) {
        ReturnToPool();
        return;
    }
    if (ProjectileCollisionHelper::NeedsSweepCheck(from, to, SweepCheckRadius)) RunSweep(from, to);
}

// A fast shot also hits what it jumped over within the frame, unless an enemy that destroys shots on
// their way in hears it first, as a physics step would have.
void ExplosiveProjectileController::RunSweep(engine::Vec2 from, engine::Vec2 to) {
    std::vector<engine::ColliderId> found;
    // The circle around the middle of the step covers the whole path: a step from (0, 0) to (4, 0)
    // asks with radius 2 plus SweepCheckRadius around (2, 0). It also takes in ground beside the
    // path, which DidPassThrough sorts out below.
    const engine::Vec2 middle = (from + to) * 0.5f;
    const float radius = engine::Vec2::Distance(from, to) * 0.5f + SweepCheckRadius;
    // Positions were set directly in this frame; without the sync the query could find colliders
    // where they stood before.
    engine::Physics::SyncTransforms();
    const int count =
        std::min(PhysicsQueryUtil::OverlapCircle(middle, radius, _enemyLayer, found), kSweepBufferSize);
    // All candidates are held by reference before the first hit, because a hit can remove enemies
    // further down the list.
    std::vector<engine::Ref<engine::Collider>> colliders;
    for (int i = 0; i < count; ++i)
        colliders.push_back(engine::Physics::OwnerOf(found[static_cast<size_t>(i)]));
    for (const auto& held : colliders) {
        engine::Collider* collider = held.Get();
        BaseEnemyController* enemy = EnemyBodyOf(collider);
        if (!enemy || !enemy->IsAlive() || HasHit(enemy)) continue;
        if (!ProjectileCollisionHelper::DidPassThrough(from, to, collider->Bounds().Center(),
                                                       SweepCheckRadius))
            continue;
        // This leaves the whole sweep rather than one candidate: a shell that was heard on its way
        // in strikes nothing else in this step.
        if (_collider && enemy->HearsShotOnItsWayIn(*_collider, from, to, SweepCheckRadius)) return;
        HitTarget(enemy, collider->ClosestPoint(to));
        // A shell with penetrations left goes on to the next candidate; one whose flight has ended
        // must not, as it may already be back in the pool.
        if (_isExploded) return;
    }
}

// Awake connects this only after finding the shell's collider, which is the one dereferenced
// below.
void ExplosiveProjectileController::OnContact(engine::Ref<engine::Collider> other) {
    engine::Collider* collider = other.Get();
    // Several contacts can arrive from one physics step, and an earlier one may have ended the
    // flight.
    if (_isExploded || !collider) return;
    if (!engine::LayerMask{static_cast<uint32_t>(_enemyLayer)}.Has(collider->GetNode()->Layer())) return;
    BaseEnemyController* enemy = EnemyBodyOf(collider);
    if (!enemy || HasHit(enemy)) return;
    // The last frame's flight may have crossed a detection area that no step saw the shell in.
    if (enemy->HearsShotOnItsWayIn(*_collider, _previousPosition, *collider)) return;
    HitTarget(enemy, collider->ClosestPoint(GetNode()->Position()));
}

// ---- A hit ----

void ExplosiveProjectileController::HitTarget(BaseEnemyController* enemy, engine::Vec2 hitPosition) {
    if (_isExploded || !enemy || HasHit(enemy)) return;
    // Must be read before the enemy is added below, or no hit would count as the first.
    const bool firstHit = _hitEntities.empty();
    // Damage and the owner's calls may do away with the enemy, so the later steps test this
    // reference before they use the raw pointer.
    const engine::Ref<BaseEnemyController> held(enemy);
    // Recorded before any damage is dealt, so that a contact raised by the hit itself is turned
    // away by HasHit.
    _hitEntities.emplace_back(held, enemy->SpawnVersion());
    // From here on the target is the enemy struck, not the one aimed at. Snapshot hands it on, and
    // CaughtInFan leaves it out because it has taken the direct hit.
    _targetEnemy = held;
    _hitEnemyPosition = enemy->GetNode()->Position();
    PlayHitEffect(hitPosition);
    AudioUtils::RequestPlaySFX("BullgomHit", 1, 1);
    DealDirectHit(enemy);
    ShockAndPush(enemy, held);
    TellOwnerOfHit(enemy, held, firstHit, hitPosition);
    // With a penetration count of 2, the first two hits lower it to 1 and 0 and fly on, and the
    // third ends the flight, so three enemies are struck. Hits passed through deal direct damage,
    // push and tell the owner, but set off no blast. For a shell that is neither buckshot nor a
    // shock shot the count has no effect.
    if ((_shot.isPenetratingBuckshot || (_shot.isShockShot && _shot.penetrationCount >= 1)) &&
        _remainingPenetrations > 0) {
        --_remainingPenetrations;
        return;
    }
    EndFlightAt(enemy, held, hitPosition);
}

// What the direct hit does to the enemy struck beyond its damage: a shock shot's chance of a bonus
// buckshot, the push, and a shock shot's ignite.
void ExplosiveProjectileController::ShockAndPush(BaseEnemyController* enemy,
                                                 const engine::Ref<BaseEnemyController>& held) {
    MarauderController* owner = _owner.Get();
    // The roll stands first in the condition, so each direct hit draws one number from the global
    // generator, whatever the shot. Moving it behind the other tests would change the sequence for
    // later draws.
    if (engine::Random::Global().Range(0.0f, 1.0f) <= kBonusBuckshotChance && _shot.isShockShot && owner)
        owner->OnEnemyAttackedByShock();
    if (held) Knockback(enemy, GetNode()->Position(), _knockbackForce);
    if (_shot.isShockShot && held) ApplyShockIgnite(enemy);
}

// What the Marauder starts from a hit: at the shell's first, the floating lightning and the relic
// buckshot; at every one, the relic buckshot's own hit and the vulnerable mine.
void ExplosiveProjectileController::TellOwnerOfHit(BaseEnemyController* enemy,
                                                   const engine::Ref<BaseEnemyController>& held,
                                                   bool firstHit, engine::Vec2 hitPosition) {
    MarauderController* owner = nullptr;
    // A standing shell has no direction, so the owner is given the right-hand one to work with.
    const engine::Vec2 direction = _shot.direction.LengthSquared() > 0 ? _shot.direction : engine::Vec2{1, 0};
    if (firstHit && (owner = _owner.Get())) {
        if (_shot.isShockShot && owner->FloatingLightningCount() > 0)
            owner->CreateFloatingLightning(hitPosition, owner->FloatingLightningCount(), direction);
        // Buckshot is kept out here so that a relic pellet does not set off the relic buckshot
        // again with its own first hit.
        if (!_shot.isPenetratingBuckshot && owner->HasRelicBuckshot() && held)
            owner->TriggerRelicBuckshot(enemy, direction);
    }
    // Both are asked for again, because the calls for the first hit may have changed the field.
    if ((owner = _owner.Get()) && held) {
        if (_shot.isPenetratingBuckshot) owner->OnRelicBuckshotHit(enemy);
        // The enemy is tested once more, as the relic's own hit just before may have finished it.
        if (held) owner->TryTriggerVulnerableMineExplosion(enemy);
    }
}

// The shell's end at a hit that it does not pass through: its blasts, then back to the pool.
void ExplosiveProjectileController::EndFlightAt(BaseEnemyController* enemy,
                                                const engine::Ref<BaseEnemyController>& held,
                                                engine::Vec2 hitPosition) {
    // The snapshot is taken now, while _shot, _owner and the target are still set; the return to
    // the pool further down clears them.
    if (_shot.delayed) DelayedExplosion(Snapshot(), hitPosition).Forget();
    // A second direct hit and an extra fan blast come on top of the normal end. For an ordinary
    // shell Explode follows with its own fan, so enemies in the fan are damaged twice.
    if (_shot.additional) {
        if (held && enemy->IsAlive()) DealDirectHit(enemy);
        ApplyFanExplosionDamage(hitPosition);
    }
    // Buckshot ends without Explode, so it brings no pull, final fan, high energy blast or
    // vessels. The delayed and additional blasts above still apply to it.
    if (_shot.isPenetratingBuckshot) {
        _isExploded = true;
        ReturnToPool();
        return;
    }
    Explode(hitPosition);
}

// Radius, fan angle and push come from the shell's own fields rather than from _shot. The owner's
// position is stored beside the reference, so that a later blast still opens from where the
// Marauder stood, even if it has moved or gone. The target is kept with its present life, so its
// object, once reused, is not taken for the same enemy.
ExplosiveProjectileController::BlastValues ExplosiveProjectileController::Snapshot() const {
    BlastValues values;
    values.shot = _shot;
    values.shot.explosionRadius = _explosionRadius;
    values.shot.fanAngle = _fanAngle;
    values.shot.knockbackForce = _knockbackForce;
    values.owner = _owner;
    values.target = EnemyHandle(_targetEnemy.Get());
    values.hasOwner = static_cast<bool>(_owner);
    values.ownerPosition = _owner ? _owner->GetNode()->Position() : engine::Vec2{};
    return values;
}

void ExplosiveProjectileController::DealDirectHit(BaseEnemyController* enemy) {
    DirectHit(Snapshot(), enemy);
}

// Reads nothing of the shell itself, since DelayedExplosion calls it after the shell's flight is
// over. With an owner and a calculator the damage is worked out at this moment and may be
// critical; without either it is the shot's plain damage and never critical.
void ExplosiveProjectileController::DirectHit(const BlastValues& values, BaseEnemyController* enemy) {
    MarauderController* owner = values.owner.Get();
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (owner && calculator) {
        const DamageResult result =
            calculator->CalculateUnitDamage(owner->UnitType(), values.shot.directHitDamageMultiplier, 0,
                                            enemy->GetNode()->Position(), false, owner->IsOpponent, 1);
        enemy->TakeDamage(result.finalDamage, values.shot.unitRace, result.isCritical, EUnitType::Marauder,
                          engine::Vec2{});
        return;
    }
    enemy->TakeDamage(values.shot.damage, values.shot.unitRace, false, EUnitType::Marauder, engine::Vec2{});
}

void ExplosiveProjectileController::Knockback(BaseEnemyController* enemy, engine::Vec2 from,
                                              float force) const {
    enemy->ApplyKnockback(UnitOrZero(enemy->GetNode()->Position() - from), force);
}

// The chip's main value is the burn's duration in seconds and its sub value the percent; ignite
// needs both above 0. The direct hit comes first and may have killed the enemy, hence the test for
// life. Without an owner the player's side is asked.
void ExplosiveProjectileController::ApplyShockIgnite(BaseEnemyController* enemy) {
    auto chips = Managers::Find<ChipEffectManager>();
    if (!enemy->IsAlive() || !chips) return;
    const bool side = _owner && _owner->IsOpponent;
    const float seconds =
        chips->GetTotalEffectValue(EUnitType::Marauder, EChipEffectType::MarauderShockAndMineIgnite, side);
    const float percent =
        chips->GetTotalSubEffectValue(EUnitType::Marauder, EChipEffectType::MarauderShockAndMineIgnite, side);
    if (seconds <= 0 || percent <= 0) return;
    if (DebuffController* debuffs = enemy->Debuffs())
        debuffs->ApplyDebuff(EDebuffType::Ignite, 1, 1, 0, engine::Ref<UnitController>(_owner.Get()), seconds,
                             1, true, percent);
}

// ---- Blasts ----

void ExplosiveProjectileController::Explode(engine::Vec2 position) {
    // The flag goes up first, so contacts raised by the pull or the damage strike nothing more.
    // High energy and vessels work on the enemies the fan caught, so they follow it. ReturnToPool
    // has to be last, because the steps before it read _shot and _owner.
    _isExploded = true;
    if (_shot.explosionPullForce > 0) PullTowards(position);
    const std::vector<engine::Ref<BaseEnemyController>> caught = ApplyFanExplosionDamage(position);
    if (_shot.highEnergy) HighEnergyBlast(position, caught);
    if (_shot.vesselSpawn) SpawnVessels(caught);
    ReturnToPool();
}

std::vector<engine::Ref<BaseEnemyController>> ExplosiveProjectileController::ApplyFanExplosionDamage(
    engine::Vec2 position) {
    return FanBlast(Snapshot(), position);
}

// The fan opens from the Marauder along the flight, so a blast reaches forward, not back.
std::vector<engine::Ref<BaseEnemyController>> ExplosiveProjectileController::FanBlast(
    const BlastValues& values, engine::Vec2 position) {
    // The whole list is settled before anyone is damaged, so a death or a push on the way does not
    // change who is caught.
    std::vector<engine::Ref<BaseEnemyController>> caught = CaughtInFan(values, position);
    DealFanDamage(values, position, caught);
    return caught;
}

// Each living enemy that may be attacked, once, except the one the shell hit, whose nearest point
// to the apex lies in the fan; only the first kExplosionBufferSize colliders found are looked at.
std::vector<engine::Ref<BaseEnemyController>> ExplosiveProjectileController::CaughtInFan(
    const BlastValues& values, engine::Vec2 position) {
    const ExplosiveShot& shot = values.shot;
    // An enemy must pass two tests: the circle around the blast's position and the fan seen from
    // the owner. Without an owner the fan opens from the blast itself.
    const engine::Vec2 apex = values.hasOwner ? values.ownerPosition : position;
    const engine::Vec2 axis = shot.direction.LengthSquared() > 0 ? shot.direction : engine::Vec2{0, 1};
    // The multiplier widens the fan as well as the radius. An angle of 60 with a multiplier of 1.5
    // opens 90 degrees, 45 to each side; 150 would give 225 and is capped at 180, so 90 to each
    // side.
    const float halfOpening = std::min(shot.fanAngle * shot.explosionRangeMultiplier, 180.0f) / 2;
    const float radius = shot.explosionRadius * shot.explosionRangeMultiplier;
    std::vector<engine::ColliderId> found;
    engine::Physics::SyncTransforms();
    // The query is not narrowed to _enemyLayer, so colliders that belong to no enemy can also take
    // up places within kExplosionBufferSize.
    const int count =
        std::min(engine::Physics::World().OverlapCircle(position, radius, {}, found), kExplosionBufferSize);
    std::vector<engine::Ref<BaseEnemyController>> caught;
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = engine::Physics::ColliderOf(found[static_cast<size_t>(i)]);
        BaseEnemyController* enemy = EnemyBodyOf(collider);
        if (!enemy || !enemy->IsAlive() || !enemy->IsValidAttackTarget() || enemy == values.target.Get())
            continue;
        // An enemy with several colliders is found several times but caught once. If one
        // collider's point lies outside the fan, another can still bring the enemy in.
        if (std::any_of(caught.begin(), caught.end(), [&](const auto& c) { return c.Get() == enemy; }))
            continue;
        const engine::Vec2 point = collider ? collider->ClosestPoint(apex) : enemy->GetNode()->Position();
        if (InsideFan(point - apex, axis, halfOpening)) caught.emplace_back(enemy);
    }
    return caught;
}

// The owner's explosion damage for each; without the owner, the shell's own damage growing with
// each enemy already caught, up to its cap. Each is pushed away from the blast.
void ExplosiveProjectileController::DealFanDamage(
    const BlastValues& values, engine::Vec2 position,
    const std::vector<engine::Ref<BaseEnemyController>>& caught) {
    const ExplosiveShot& shot = values.shot;
    MarauderController* owner = values.owner.Get();
    auto calculator = Managers::Find<DamageCalculationManager>();
    for (size_t i = 0; i < caught.size(); ++i) {
        BaseEnemyController* enemy = caught[i].Get();
        // Damage to an earlier enemy may have removed this one.
        if (!enemy) continue;
        const engine::Vec2 at = enemy->GetNode()->Position();
        float damage;
        if (owner && calculator) {
            damage = calculator->CalculateExplosionDamage(owner->UnitType(), shot.explosionDamageMultiplier,
                                                          at, owner->IsOpponent);
        } else {
            // For a damage of 100, a bonus of 0.1 and a cap of 0.3, the enemies take 100, 110,
            // 120, 130 and then 130 each. The step is the place in the list, so an enemy that is
            // gone by now still counts.
            damage = shot.explosionDamage * std::min(1 + shot.hitCountDamageBonus * static_cast<float>(i),
                                                     1 + shot.maxHitCountDamage);
        }
        enemy->TakeDamage(damage, shot.unitRace, EUnitType::Marauder, engine::Vec2{});
        // Asked again after the damage, which may have done away with the enemy.
        if (caught[i])
            enemy->ApplyKnockback(UnitOrZero(enemy->GetNode()->Position() - position), shot.knockbackForce);
    }
}

void ExplosiveProjectileController::HighEnergyBlast(
    engine::Vec2 position, const std::vector<engine::Ref<BaseEnemyController>>& caught) {
    // The inner circle is a share of the blast's full radius. Its damage is added to the fan's,
    // and only for enemies the fan caught that are still alive, so the enemy struck directly gets
    // none of it.
    const float inner = _explosionRadius * _shot.explosionRangeMultiplier * kHighEnergyShare;
    if (auto effects = Managers::Find<EffectManager>()) {
        const float scale = inner * 0.5f;
        effects->PlayEffectWithScaleUnawaited(EEffectType::VFX_Marauder_Explosion, position,
                                              {scale, scale, scale}, {}, {});
    }
    MarauderController* owner = _owner.Get();
    auto calculator = Managers::Find<DamageCalculationManager>();
    for (const auto& held : caught) {
        BaseEnemyController* enemy = held.Get();
        // Distance is measured to the enemy's node, not to the edge of its body as in the fan, so
        // a large enemy can be caught there and missed here.
        if (!enemy || !enemy->IsAlive() ||
            engine::Vec2::Distance(enemy->GetNode()->Position(), position) > inner)
            continue;
        if (owner && calculator) {
            const DamageResult result = calculator->CalculateUnitDamage(
                owner->UnitType(), _shot.explosionDamageMultiplier * kHighEnergyDamage, 0,
                enemy->GetNode()->Position(), false, owner->IsOpponent, 1);
            enemy->TakeDamage(result.finalDamage, _shot.unitRace, result.isCritical, EUnitType::Marauder,
                              engine::Vec2{});
        } else {
            enemy->TakeDamage(_shot.explosionDamage * kHighEnergyDamage, _shot.unitRace, false,
                              EUnitType::Marauder, engine::Vec2{});
        }
    }
}

void ExplosiveProjectileController::SpawnVessels(
    const std::vector<engine::Ref<BaseEnemyController>>& caught) {
    if (caught.empty()) return;
    // The Drifter of the shell's own half, so that a duel opponent's shells never drop the
    // player's vessels.
    auto spawner = Managers::Find<UnitSpawnManager>();
    VesselController* vessel =
        spawner ? spawner->GetUnitOfType<VesselController>(_owner && _owner->IsOpponent) : nullptr;
    if (!vessel) return;
    // An enemy that the blast killed still marks a place for a vessel as long as its object
    // exists.
    for (const engine::Ref<BaseEnemyController>& enemy : caught)
        if (enemy) vessel->SpawnSmallVesselAt(enemy->Position());
}

// Works on the detected enemies of the shell's own side in the full circle, not the fan, so
// enemies behind the blast and the one struck directly are drawn in too.
void ExplosiveProjectileController::PullTowards(engine::Vec2 position) {
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return;
    const bool side = _owner && _owner->IsOpponent;
    const float radius = _explosionRadius * _shot.explosionRangeMultiplier;
    std::vector<engine::Ref<BaseEnemyController>> all;
    detection->GetDetectedEnemiesNonAlloc(&all);
    for (const auto& held : all) {
        BaseEnemyController* enemy = held.Get();
        if (!enemy || enemy->IsOpponent != side) continue;
        if (engine::Vec2::Distance(enemy->GetNode()->Position(), position) > radius) continue;
        // The same call as the push, with the direction turned round: from the enemy to the blast.
        enemy->ApplyKnockback(UnitOrZero(position - enemy->GetNode()->Position()), _shot.explosionPullForce);
    }
}

// The delayed blast keeps the values of the moment of the hit; the shell is long back in its pool.
engine::Task<> ExplosiveProjectileController::DelayedExplosion(BlastValues values, engine::Vec2 hitPosition) {
    co_await engine::DelayMs(kDelayedExplosionMs);
    // If the target died or its object was reused during the wait, the whole delayed blast is
    // dropped, the fan included.
    BaseEnemyController* enemy = values.target.Alive();
    if (!enemy) co_return;
    DirectHit(values, enemy);
    FanBlast(values, hitPosition);
}

void ExplosiveProjectileController::PlayHitEffect(engine::Vec2 at) {
    auto effects = Managers::Find<EffectManager>();
    if (!effects) return;
    // In degrees, unlike the node's rotation in Initialize, but with the same 90 taken off for a
    // picture that points up.
    const float angle = _shot.direction.LengthSquared() > 0 ? AngleDegrees(_shot.direction) - 90 : 0;
    // Half the blast's radius: a radius of 2 with a multiplier of 1.5 gives a scale of 1.5.
    const float scale = _explosionRadius * _shot.explosionRangeMultiplier * 0.5f;
    effects->PlayEffectWithRotationAndScaleUnawaited(EEffectType::MarauderHitEffect, at,
                                                     EffectVector3{0, 0, angle},
                                                     EffectVector3{scale, scale, scale}, {});
}

}  // namespace cb
