/*
 * Flies one pooled shot of a drone until its return to the pool, and deals its damage. Initialize
 * aims a shot that the caller has already placed, then Update moves it. Enemies are found in two
 * ways, by trigger contact and by a sweep along the segment just flown, and both end in HitEnemy,
 * where the list of enemies hit stops a second hit on the same one. The damage is fixed at firing,
 * while chip effects are looked up at each hit. OnSpawn and OnDespawn clear the state of the last
 * flight, since the object is used again.
 */
#include "battle/units/carrier/interceptor_projectile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/carrier/interceptor_controller.h"
#include "battle/units/family/trail_look.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/trigger_circle.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_effect_manager.h"

namespace cb {

REGISTER_COMPONENT(InterceptorProjectile, "_collider");

namespace {

constexpr float kDefaultColliderRadius = 0.1f;
// Chip chances are percentages, rolled against a number from 0 to this.
constexpr float kChanceRollMax = 100;

engine::Vec2 NormalizedOrZero(engine::Vec2 v) {
    const float length = v.Length();
    // Very short vectors give zero, which avoids dividing by a length near 0. A shot with a zero
    // direction stays where it is until its lifetime ends.
    return length < InterceptorProjectile::kDirectionEpsilon ? engine::Vec2{} : v * (1 / length);
}

}  // namespace

void InterceptorProjectile::Callback::Run(BaseEnemyController* enemy) const {
    engine::Object* alive = owner.Get();
    // A live owner is not enough: a pooled object may already be in another life, which the
    // version taken when the callback was set tells apart.
    if (call && alive && alive->SpawnVersion() == ownerVersion) call(enemy);
}

void InterceptorProjectile::SetOnEnemyKillCallback(engine::Object* owner, EnemyCallback callback) {
    _onEnemyKill = {engine::Ref<engine::Object>(owner), owner ? owner->SpawnVersion() : 0,
                    std::move(callback)};
}

void InterceptorProjectile::SetOnFirstHitCallback(engine::Object* owner, EnemyCallback callback) {
    _onFirstHit = {engine::Ref<engine::Object>(owner), owner ? owner->SpawnVersion() : 0,
                   std::move(callback)};
}

void InterceptorProjectile::Awake() {
    PooledObject::Awake();
    SetupComponents();
}

void InterceptorProjectile::SetupComponents() {
    // A collider that the template names is made a trigger at every set-up as well.
    if (!_collider)
        _collider = engine::TriggerOrNewCircle(*GetNode(), kDefaultColliderRadius);
    else
        _collider->SetTrigger(true);
    // Connected during Awake and not at each spawn, so a reused shot does not gather several
    // connections.
    _collider->OnTriggerEnter().Connect(this, &InterceptorProjectile::OnContact);
    _enemyLayer = engine::Physics::World().Layers().Define("Enemy").value_or(-1);
    _enemyLayerMask = engine::LayerMask::Of(_enemyLayer);
    const std::vector<engine::TrailRenderer*> trails = TrailsUnder(*GetNode());
    TrailLook{_trailTime, _trailWidth, _trailColor}.ApplyToAll(trails);
    for (engine::TrailRenderer* trail : trails) _trails.emplace_back(trail);
    // Trails stay off until Initialize, when the shot has its starting place.
    ResetTrails(false);
}

void InterceptorProjectile::ResetTrails(bool emitting) {
    for (auto& trail : _trails)
        if (trail) {
            // Cleared before emission starts, or a streak would run from the end of the last
            // flight to the new start.
            trail->Clear();
            trail->SetEmitting(emitting);
        }
}

ChipEffectManager* InterceptorProjectile::Chips() {
    if (!_chipEffectManager) _chipEffectManager = Managers::Find<ChipEffectManager>();
    return _chipEffectManager.Get();
}

EffectManager* InterceptorProjectile::Effects() {
    if (!_effectManager) _effectManager = Managers::Find<EffectManager>();
    return _effectManager.Get();
}

void InterceptorProjectile::OnSpawn() {
    // A new version marks a new life, so whoever remembered the old one can tell that this is no
    // longer the same shot.
    NextSpawnVersion();
    GetNode()->SetActive(true);
    _hitEnemies.clear();
    ResetTrails(false);
}

void InterceptorProjectile::OnDespawn() {
    // Callbacks and drone are dropped here so that a shot waiting in the pool holds on to nothing
    // from its last flight.
    _onEnemyKill = {};
    _onFirstHit = {};
    _interceptorController.Reset();
    _hitEnemies.clear();
    ResetTrails(false);
    GetNode()->SetActive(false);
}

void InterceptorProjectile::Initialize(engine::Vec2 direction, EUnitRaceType raceType,
                                       int32_t penetrationCount, DamageResult damageResult,
                                       InterceptorController* interceptorController) {
    _direction = NormalizedOrZero(direction);
    _raceType = raceType;
    _penetrationCount = penetrationCount;
    _interceptorController = LifeRef<InterceptorController>(interceptorController);
    // The result is stored as calculated at firing, so later changes to the drone's modifier do
    // not affect a shot in flight.
    _storedDamageResult = damageResult;
    _spawnTime = Now();
    _hitEnemies.clear();
    // The quarter turn is taken off because the unrotated shot points up: a direction of (0, 1)
    // gives 0, and (1, 0) gives minus a quarter turn. A zero direction leaves the rotation as it
    // was.
    if (_direction.LengthSquared() > 0)
        GetNode()->SetRotation(std::atan2(_direction.y, _direction.x) - std::numbers::pi_v<float> / 2);
    _previousPosition = GetNode()->Position();
    ResetTrails(true);
}

void InterceptorProjectile::Update() {
    if (IsReturnedToPool()) return;
    // An expired shot goes back before it moves, so it can make no sweep hit in that frame.
    if (Now() - _spawnTime > _maxLifetime) {
        ReturnToPool();
        return;
    }
    _previousPosition = GetNode()->Position();
    const engine::Vec2 now = _previousPosition + _direction * (_moveSpeed * engine::Time::Delta());
    GetNode()->SetPosition(now);
    if (ProjectileCollisionHelper::NeedsSweepCheck(_previousPosition, now, SweepCheckRadius))
        CheckPathCollisions(_previousPosition, now);
}

// A fast shot may pass an enemy between two frames: the segment it flew is tested too. The query
// buffer is the call's own, since a hit may kill, spawn and sweep again before the walk ends.
void InterceptorProjectile::CheckPathCollisions(engine::Vec2 from, engine::Vec2 to) {
    std::vector<engine::ColliderId> found;
    const engine::Vec2 middle = (from + to) * 0.5f;
    // The circle covers the whole segment with a margin: a flight from (0, 0) to (4, 0) is
    // searched around (2, 0) with radius 2 + SweepCheckRadius. It also takes in enemies beside the
    // path, which DidPassThrough sorts out below.
    const float radius = (to - from).Length() * 0.5f + SweepCheckRadius;
    engine::Physics::World().OverlapCircle(middle, radius, {_enemyLayerMask}, found);
    if (found.size() > kSweepBufferSize) found.resize(kSweepBufferSize);
    for (engine::ColliderId id : found) {
        // Tested again for each candidate, as the hit before may have used up the penetration and
        // returned the shot to its pool.
        if (IsReturnedToPool() || !GetNode()->ActiveInHierarchy()) return;
        engine::Collider* collider = engine::Physics::ColliderOf(id);
        BaseEnemyController* enemy = EnemyBodyOf(collider);
        // An enemy already hit by trigger contact or an earlier sweep is passed over, so it costs
        // no further penetration.
        if (!enemy || !enemy->IsAlive() || HasHit(enemy)) continue;
        if (ProjectileCollisionHelper::DidPassThrough(from, to, enemy->Position(), SweepCheckRadius))
            HitEnemy(enemy, collider->ClosestPoint(GetNode()->Position()));
    }
}

void InterceptorProjectile::OnContact(engine::Ref<engine::Collider> other) {
    if (IsReturnedToPool() || !GetNode()->ActiveInHierarchy()) return;
    engine::Collider* collider = other.Get();
    if (!collider || collider->GetNode()->Layer() != _enemyLayer) return;
    BaseEnemyController* enemy = EnemyBodyOf(collider);
    if (enemy && enemy->IsAlive()) HitEnemy(enemy, collider->ClosestPoint(GetNode()->Position()));
}

bool InterceptorProjectile::HasHit(const BaseEnemyController* enemy) const {
    // The list keeps life references and not bare pointers, because an enemy's object may go back
    // to its pool during the flight.
    return std::any_of(_hitEnemies.begin(), _hitEnemies.end(),
                       [enemy](const LifeRef<BaseEnemyController>& hit) { return hit.Is(enemy); });
}

bool InterceptorProjectile::IsOpponentSide() const {
    InterceptorController* drone = Drone();
    CarrierController* carrier = drone ? drone->Carrier() : nullptr;
    // With the drone or its carrier gone, the shot counts as not the opponent's, and chip values
    // are read for that side.
    return carrier && carrier->IsOpponent;
}

void InterceptorProjectile::HitEnemy(BaseEnemyController* enemy, engine::Vec2 hitPoint) {
    if (!enemy || !enemy->IsAlive() || HasHit(enemy)) return;
    const bool firstHit = _hitEnemies.empty();
    // Recorded before any damage or callback, so a contact or sweep set off within this call finds
    // the enemy already hit. The first-hit test above has to read the list before this.
    _hitEnemies.emplace_back(enemy);
    // The enemy may die, and its object go back to its pool, within this call: keep its life.
    LifeRef<BaseEnemyController> target(enemy);
    if (firstHit) _onFirstHit.Run(enemy);
    // Read after the first-hit callback, which may itself kill the enemy; such a death is not
    // reported as a kill by this shot.
    const bool wasAlive = enemy->IsAlive();
    if (InterceptorController* drone = Drone())
        if (CarrierController* carrier = drone->Carrier(); carrier && carrier->IsMechaDroneKillChipActive())
            enemy->MarkForMechaDroneKill(engine::Ref<CarrierController>(carrier));
    enemy->TakeDamage(_storedDamageResult.finalDamage, _raceType, _storedDamageResult.isCritical,
                      EUnitType::Carrier, engine::Vec2{});
    BaseEnemyController* still = target.Get();
    // An enemy whose object has already left this life counts as killed, just like one that is
    // still there but dead.
    if (wasAlive && !(still && still->IsAlive())) _onEnemyKill.Run(enemy);
    TryChipEvolution();
    TryChipPulseWave();
    if (still && still->IsAlive()) TryApplyWoundedDebuff(still);
    PlayHitEffect(hitPoint);
    // A shot with penetration N passes N enemies and stops in the next: N + 1 hits.
    if (_penetrationCount < 1)
        ReturnToPool();
    else
        --_penetrationCount;
}

void InterceptorProjectile::TryChipEvolution() {
    InterceptorController* drone = Drone();
    ChipEffectManager* chips = Chips();
    // Chip evolution starts from stage 1 only, so once a hit has moved the drone up, later hits
    // make no further roll.
    if (!drone || !drone->IsActive() || drone->CurrentStage() != 1 || !chips) return;
    const bool side = IsOpponentSide();
    const float chance =
        chips->GetTotalEffectValue(EUnitType::Carrier, EChipEffectType::CarrierInterceptorEvolution, side);
    if (chance <= 0) return;
    // The chip's main value is the chance and its sub value the stage to reach. Anything but 2 or
    // 3 is ignored.
    const int32_t stage = engine::SaturatingCast<int32_t>(chips->GetTotalSubEffectValue(
        EUnitType::Carrier, EChipEffectType::CarrierInterceptorEvolution, side));
    if (stage != 2 && stage != 3) return;
    // A chance of 25 succeeds on rolls up to 25, about one hit in four; 100 or more succeeds on
    // every roll.
    if (chance >= engine::Random::Global().Range(0.0f, kChanceRollMax)) drone->TryChipEvolution(stage);
}

void InterceptorProjectile::TryChipPulseWave() {
    InterceptorController* drone = Drone();
    ChipEffectManager* chips = Chips();
    if (!drone || !drone->IsActive() || !chips) return;
    const bool side = IsOpponentSide();
    const float chance =
        chips->GetTotalEffectValue(EUnitType::Carrier, EChipEffectType::CarrierInterceptorPulseOnHit, side);
    if (chance <= 0) return;
    // Here the sub value is the number of waves, and a total of none ends the matter before the
    // roll.
    const int32_t waves = engine::SaturatingCast<int32_t>(chips->GetTotalSubEffectValue(
        EUnitType::Carrier, EChipEffectType::CarrierInterceptorPulseOnHit, side));
    if (waves <= 0) return;
    if (chance >= engine::Random::Global().Range(0.0f, kChanceRollMax))
        drone->TriggerPulseWaveMultiple(_direction, waves);
}

void InterceptorProjectile::TryApplyWoundedDebuff(BaseEnemyController* enemy) {
    ChipEffectManager* chips = Chips();
    if (!chips) return;
    // The chip total is the debuff's duration and not a chance, so with such a chip every enemy
    // that survives the hit gets the debuff without a roll.
    const float seconds = chips->GetTotalEffectValue(
        EUnitType::Carrier, EChipEffectType::CarrierInterceptorApplyWounded, IsOpponentSide());
    if (seconds <= 0) return;
    if (DebuffController* debuffs = enemy->Debuffs())
        debuffs->ApplyDebuff(EDebuffType::Wounded, 1, 1, _damage, {}, seconds, 1, false, 0);
}

void InterceptorProjectile::PlayHitEffect(engine::Vec2 hitPoint) {
    if (EffectManager* effects = Effects())
        effects->PlayEffectUnawaited(EEffectType::CarrierHitEffect, hitPoint);
}

}  // namespace cb
