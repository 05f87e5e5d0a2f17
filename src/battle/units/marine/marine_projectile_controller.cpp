/*
 * Flies the hero's bullets, from the pool through bounces and hits back to the pool. OnSpawn
 * clears the last flight, one of the two initializers fills in the new one and ends in
 * CommonStart, and only then does Update move the bullet. Enemies are found in two ways, by
 * physics contact and by a sweep along fast steps; both end in HitTarget, where the shared hit
 * list keeps an enemy from being struck twice. HitTarget deals the damage, runs the card and chip
 * effects, and then lets the bullet pierce or end. Side shots take the same path with fewer
 * effects.
 */
#include "battle/units/marine/marine_projectile_controller.h"

#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/archon/archon_controller.h"
#include "battle/units/enemy_handle.h"
#include "battle/units/family/trail_look.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/marine/projectile_batch_effect_tracker.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_pattern.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/trigger_circle.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/component_handles.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/scratch_list.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/skins/skin_manager.h"

namespace cb {

REGISTER_COMPONENT(MarineProjectileController, "_natureProjectile _MachineProjectile _projectileCollider");

namespace {

// These limits are compared with squared lengths: 1e-6 stands for a distance of 0.001 and 1e-4 for
// a length of 0.01.
constexpr float kBasePositionEpsilonSqr = 1e-10f;
constexpr float kInsideEpsilonSqr = 1e-6f;
constexpr float kNormalEpsilonSqr = 1e-4f;
constexpr int kServiceLookupMs = 100;

std::optional<int> LayerNamed(const char* name) { return engine::Physics::World().Layers().Define(name); }

}  // namespace

// Copies the settings a template carries, not its flight: hit list, counters and card effects
// start at their defaults. The trail and particle lists are left out as well, because Awake
// gathers them from the copy's own node.
MarineProjectileController::MarineProjectileController(const MarineProjectileController& other)
    : PooledObject<MarineProjectileController>(other),
      _speed(other._speed),
      _lifetime(other._lifetime),
      _natureProjectile(other._natureProjectile),
      _MachineProjectile(other._MachineProjectile),
      _projectileCollider(other._projectileCollider),
      _trailTime(other._trailTime),
      _trailWidth(other._trailWidth),
      _trailColor(other._trailColor) {}

void MarineProjectileController::Awake() {
    PooledObject::Awake();
    SetupComponents();
}

void MarineProjectileController::SetupComponents() {
    // A template without a collider gets a trigger circle of default size, so the contact signal
    // can be connected in either case.
    if (!_projectileCollider)
        _projectileCollider = engine::TriggerOrNewCircle(*GetNode(), kDefaultColliderRadius);
    _projectileCollider->OnTriggerEnter().Connect(this, &MarineProjectileController::OnContact);
    CollectTrails(*GetNode(), _trailRenderers);
    engine::AppendComponentsInChildren(*GetNode(), _particleSystems, true);
    if (auto marine = LayerNamed("Marine")) GetNode()->SetLayer(*marine);
    // A layer that cannot be defined is kept as -1, so that the bounce tests still have a number
    // to compare.
    _wallLayer = LayerNamed("Wall").value_or(-1);
    _baseLayer = LayerNamed("Base").value_or(-1);
    _wallOnlyMask = engine::LayerMask::Of(_wallLayer);
    _wallBaseMask = _wallOnlyMask | engine::LayerMask::Of(_baseLayer);
    _enemyLayerMask = engine::LayerMask::Of(LayerNamed("Enemy").value_or(-1));
}

// A pooled bullet still carries its last flight, so each card effect goes back to off. Side shots
// rely on this: their initializer sets no explosion, rupture or disrupt values, and what stands
// here stays. A new per-flight field needs its reset here too.
void MarineProjectileController::OnSpawn() {
    GetNode()->SetActive(true);
    // Stays false until CommonStart, so Update and contacts ignore a bullet that has been taken
    // from the pool but not yet aimed.
    IsActive = false;
    _currentLifetime = 0;
    Damage = 0;
    PenetrationCount = 0;
    HitCount = 0;
    MaxHitCount = 1;
    IsAuxiliary = false;
    SizeMultiplier = 1;
    AdditionalDamage = 0;
    _direction = {};
    _hitEnemies.clear();
    _triggerStormOnHit = false;
    _stormOnHitChance = 1;
    _stormTriggerCallback = nullptr;
    _stormOwner = {};
    _hasKnockback = false;
    _knockbackForce = 0;
    _reflectionCount = 0;
    _currentReflections = 0;
    _explosionOnHitEnabled = false;
    _explosionChance = 0;
    _explosionDamageMultiplier = 3;
    _explosionRadiusMultiplier = 1;
    _auxiliaryOnHitEnabled = false;
    _auxiliaryOnHitCount = 1;
    _basePosition = {};
    _hasBasePosition = false;
    _hasHitWall = false;
    _ruptureOnHitEnabled = false;
    _ruptureChance = 0;
    _disruptOnHitEnabled = false;
    _disruptChance = 0;
    _lastReflectionFrame = -1;
    _projectileTemplate = {};
    _projectileBatchId = 0;
    _is360AttackMode = false;
    _attackerRace = EUnitRaceType::Human;
    GetNode()->SetLocalScale(1);
    if (_natureProjectile) _natureProjectile->SetActive(false);
    if (_MachineProjectile) _MachineProjectile->SetActive(false);
    ResetVisuals(true);
}

// Clearing comes before emitting: a trail that kept its old points would draw a streak from the
// last flight's end to the new start.
void MarineProjectileController::ResetVisuals(bool play) {
    for (auto& trail : _trailRenderers)
        if (trail) {
            trail->Clear();
            trail->SetEmitting(play);
        }
    for (auto& emitter : _particleSystems)
        if (emitter) {
            emitter->Clear();
            if (play)
                emitter->Play();
            else
                emitter->Stop(true);
        }
}

// Sets up a bullet of the hero's own. The on and off flags follow from the numbers, so a chance or
// count of zero switches its effect off.
void MarineProjectileController::InitializeWithDamageResult(
    engine::Vec2 startPosition, engine::Vec2 direction, DamageResult damageResult, float speed,
    int penetration, EUnitRaceType attackerRace, engine::Vec2 basePosition, float explosionChance,
    float explosionDamageMultiplier, float explosionRadiusMultiplier, int auxiliaryOnHitCount,
    int reflectionCount, float ruptureChance, float disruptChance,
    MarineProjectileController* projectileTemplate, int batchId, bool is360AttackMode, bool isOpponent) {
    _attackerRace = attackerRace;
    _basePosition = basePosition;
    // A base position at the world's origin counts as none given.
    _hasBasePosition = basePosition.LengthSquared() >= kBasePositionEpsilonSqr;
    _is360AttackMode = is360AttackMode;
    _isOpponent = isOpponent;
    StoredDamageResult = damageResult;
    _explosionChance = explosionChance;
    _explosionOnHitEnabled = explosionChance > 0;
    _explosionDamageMultiplier = explosionDamageMultiplier;
    _explosionRadiusMultiplier = explosionRadiusMultiplier;
    _auxiliaryOnHitCount = auxiliaryOnHitCount;
    _auxiliaryOnHitEnabled = auxiliaryOnHitCount > 0;
    _ruptureChance = ruptureChance;
    _ruptureOnHitEnabled = ruptureChance > 0;
    _disruptChance = disruptChance;
    _disruptOnHitEnabled = disruptChance > 0;
    _reflectionCount = reflectionCount;
    _currentReflections = 0;
    _hasHitWall = false;
    _projectileTemplate = engine::Ref<MarineProjectileController>(projectileTemplate);
    _projectileBatchId = batchId;
    _speed = speed;
    CommonStart(startPosition, direction, damageResult.finalDamage, false, kMainSizeMultiplier, penetration);
    // Only main bullets join a batch, and each has to leave it once: DeactivateProjectile and
    // OnDestroy do that while IsActive is still true, which CommonStart has just set.
    ProjectileBatchEffectTracker::AddBullet(batchId);
    StartServiceLookup();
}

// A side shot comes with its damage already rolled and joins no batch. It takes over race, side
// and bounces, but no explosion and no further side shots.
void MarineProjectileController::InitializeAsAuxiliaryWithDamageResult(
    engine::Vec2 startPosition, engine::Vec2 direction, DamageResult damageResult, float speed,
    int penetration, float sizeMultiplier, EUnitRaceType attackerRace, engine::Vec2 basePosition,
    int reflectionCount, bool is360AttackMode, bool isOpponent) {
    _attackerRace = attackerRace;
    _basePosition = basePosition;
    _hasBasePosition = basePosition.LengthSquared() >= kBasePositionEpsilonSqr;
    _isOpponent = isOpponent;
    _reflectionCount = reflectionCount;
    _is360AttackMode = is360AttackMode;
    _currentReflections = 0;
    _hasHitWall = false;
    StoredDamageResult = damageResult;
    _speed = speed;
    CommonStart(startPosition, direction, damageResult.finalDamage, true, sizeMultiplier, penetration);
    StartServiceLookup();
}

void MarineProjectileController::CommonStart(engine::Vec2 startPosition, engine::Vec2 direction, float damage,
                                             bool isAuxiliary, float sizeMultiplier, int penetration) {
    GetNode()->SetPosition(startPosition);
    // Moved along with the node; otherwise a contact in the first frame would test a flight path
    // reaching back to where the pooled bullet last was.
    _previousPosition = startPosition;
    _direction = UnitOrZero(direction);
    Damage = damage;
    IsAuxiliary = isAuxiliary;
    SizeMultiplier = sizeMultiplier;
    PenetrationCount = penetration;
    // The first enemy is not counted as pierced: a penetration of 2 allows three hits.
    MaxHitCount = penetration + 1;
    HitCount = 0;
    IsActive = true;
    // Since the list is emptied here, RegisterInitialHitTarget must be called after the
    // initializer.
    _hitEnemies.clear();
    UpdateRotation();
    GetNode()->SetLocalScale(isAuxiliary ? kAuxiliaryScale : 1.0f);
    ShowRaceVisual();
    const TrailLook trailLook{_trailTime, _trailWidth * SizeMultiplier, _trailColor};
    for (auto& trail : _trailRenderers) trailLook.Restart(trail.Get());
    ResetVisuals(true);
    // The node was placed by hand; syncing now makes physics queries see the bullet at its start
    // and not at its old place.
    engine::Physics::SyncTransforms();
}

void MarineProjectileController::UpdateRotation() {
    // Without a direction there is no angle to show, so the last rotation stays.
    if (_direction.LengthSquared() == 0) return;
    GetNode()->SetRotation(engine::RadiansOf(LookDegrees(_direction) - 90));
}

void MarineProjectileController::ShowRaceVisual() {
    // Nature and Machine bullets switch on their own visual; for any other race both stay off.
    if (_natureProjectile) _natureProjectile->SetActive(_attackerRace == EUnitRaceType::Nature);
    if (_MachineProjectile) _MachineProjectile->SetActive(_attackerRace == EUnitRaceType::Machine);
}

void MarineProjectileController::StartServiceLookup() {
    // OnSpawn does not clear this flag, so a pooled bullet starts the lookup once and not with
    // each flight.
    if (!_servicesLookedUp) LookUpServicesAsync().Forget();
}

// The effect service may come up after the first volley; the bullet keeps asking.
engine::Task<> MarineProjectileController::LookUpServicesAsync() {
    _servicesLookedUp = true;
    while (!Managers::Find<EffectManager>()) co_await engine::DelayMs(kServiceLookupMs, DestroyToken());
}

// The chance is a share from 0 to 1, so a card's 25 percent arrives as 0.25. The initializers
// leave storm and knockback alone, but OnSpawn clears them, so both are set after the bullet has
// left the pool.
void MarineProjectileController::EnableStormTriggerOnHit(float chance,
                                                         std::shared_ptr<const StormTrigger> callback) {
    _triggerStormOnHit = true;
    _stormOnHitChance = chance;
    _stormTriggerCallback = std::move(callback);
}

void MarineProjectileController::AddKnockback(float force) {
    _hasKnockback = true;
    _knockbackForce = force;
}

// Marks an enemy as already struck without a hit. The spawn version is stored with it, so the same
// pooled object counts as a new enemy in its next life.
void MarineProjectileController::RegisterInitialHitTarget(BaseEnemyController* enemy) {
    if (enemy) _hitEnemies.emplace_back(engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion());
}

bool MarineProjectileController::HasHit(BaseEnemyController* enemy) const {
    return HoldsInThisLife(_hitEnemies, enemy);
}

float MarineProjectileController::Radius() const {
    const engine::Vec2 scale = GetNode()->LossyScale();
    const float radius = _projectileCollider ? _projectileCollider->Radius() : kDefaultColliderRadius;
    // The larger axis counts, without its sign: a radius of 0.1 at a scale of (-2, 1) gives 0.2.
    return std::max(std::fabs(scale.x), std::fabs(scale.y)) * radius;
}

void MarineProjectileController::Update() {
    if (!IsActive) return;
    const float dt = engine::Time::Delta();
    _currentLifetime += dt;
    if (_currentLifetime >= _lifetime) {
        DeactivateProjectile();
        return;
    }
    _previousPosition = GetNode()->Position();
    const engine::Vec2 step = _direction * (_speed * dt);
    // A bounce sets the position itself, just off the wall; the plain step would carry the bullet
    // into it.
    if (!TryHandleWallReflectionByCast(step)) GetNode()->SetPosition(_previousPosition + step);
    const engine::Vec2 now = GetNode()->Position();
    // Short steps are left to the physics contacts. At a speed of 30 a frame of 0.02 s covers 0.6
    // units, enough to leap over a small enemy.
    if (IsActive && (now - _previousPosition).Length() > SweepCheckRadius) RunSweep(_previousPosition, now);
}

// A fast bullet may skip over an enemy between two frames: the segment it flew is tested too. Every
// collider in the circle is looked at, since a crowd filling a fixed number would hide enemies it passed.
// An enemy that destroys shots on their way in hears the bullet first, as a physics step would have.
void MarineProjectileController::RunSweep(engine::Vec2 from, engine::Vec2 to) {
    engine::ScratchList<engine::ColliderId> found;  // its own: a hit may kill, spawn and sweep again
    const engine::Vec2 middle = (from + to) * 0.5f;
    // Half the segment plus the hit radius makes the circle around the middle cover the entire
    // flight. It also takes in enemies well to the side, which the distance test below drops.
    const float radius = (to - from).Length() * 0.5f + SweepCheckRadius;
    engine::Physics::World().OverlapCircle(middle, radius, {_enemyLayerMask}, *found);
    for (engine::ColliderId id : *found) {
        // A hit earlier in this loop may have ended the bullet and returned it to the pool.
        if (!IsActive) return;
        engine::Collider* collider = engine::Physics::ColliderOf(id);
        if (!collider) continue;
        BaseEnemyController* enemy = EnemyBodyOf(collider);
        if (!enemy || !enemy->IsAlive() || HasHit(enemy)) continue;
        const engine::Vec2 target = enemy->Position();
        const engine::Vec2 segment = to - from;
        const float lengthSqr = segment.LengthSquared();
        // Share of the segment at which the bullet passed closest. Flying from (0, 0) to (0, 2)
        // past an enemy at (1, 0.5) gives 0.25, the point (0, 0.5) and a distance of 1. The limit
        // keeps the point on the segment.
        float t = lengthSqr > 0 ? (target - from).Dot(segment) / lengthSqr : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const engine::Vec2 closest = from + segment * t;
        if ((to - target).Length() > SweepCheckRadius && (closest - target).Length() > SweepCheckRadius)
            continue;
        if (_projectileCollider &&
            enemy->HearsShotOnItsWayIn(*_projectileCollider, from, to, SweepCheckRadius))
            return;
        HitTarget(enemy, collider->ClosestPoint(GetNode()->Position()));
    }
}

void MarineProjectileController::OnContact(engine::Ref<engine::Collider> other) {
    if (!IsActive) return;
    engine::Collider* collider = other.Get();
    if (!collider) return;
    // Walls are tried first, and a contact that caused a bounce is used up.
    if (TryHandleWallReflection(collider, WallNormal(collider))) return;
    BaseEnemyController* enemy = EnemyBodyOf(collider);
    // Sweep and contact can both report the same enemy; the hit list lets only the first of them
    // through.
    if (!enemy || !enemy->GetNode()->ActiveInHierarchy() || !enemy->IsAlive() || HasHit(enemy)) return;
    // The last frame's flight may have crossed a detection area that no step saw the bullet in.
    if (enemy->HearsShotOnItsWayIn(*_projectileCollider, _previousPosition, *collider)) return;
    HitTarget(enemy, collider->ClosestPoint(GetNode()->Position()));
}

// Bullets leave the bunker freely, but once a wall sent them back they bounce from it too.
bool MarineProjectileController::AcceptsBounce(int layer) {
    // In the 360-degree mode the bunker's layer sends nothing back, before or after a wall.
    if (_is360AttackMode) return layer == _wallLayer;
    if (layer == _wallLayer) {
        // Remembered for the rest of the flight: from the first bounce off a wall on, the base
        // layer is accepted too.
        _hasHitWall = true;
        return true;
    }
    return layer == _baseLayer && _hasHitWall;
}

bool MarineProjectileController::TryHandleWallReflection(engine::Collider* collider, engine::Vec2 normal) {
    if (_reflectionCount <= 0 || _currentReflections >= _reflectionCount) return false;
    // One bounce per frame. The cast and the physics contact may both report the same wall, and a
    // second reflection would turn the bullet back into it: (1, 0) becomes (-1, 0) and then (1, 0)
    // again.
    if (_lastReflectionFrame == static_cast<int>(engine::Time::FrameCount())) return false;
    if (!collider) return false;
    if (!AcceptsBounce(collider->GetNode()->Layer())) return false;
    ApplyReflection(normal);
    return true;
}

// Looks for a wall along the coming step before it is flown, since a fast bullet could pass a thin
// wall between two frames. On true the bullet has been placed, and Update skips its move.
bool MarineProjectileController::TryHandleWallReflectionByCast(engine::Vec2 step) {
    if (_reflectionCount <= 0 || _currentReflections >= _reflectionCount) return false;
    if (_lastReflectionFrame == static_cast<int>(engine::Time::FrameCount())) return false;
    const engine::LayerMask mask = _is360AttackMode ? _wallOnlyMask : _wallBaseMask;
    const float length = step.Length();
    if (mask.IsEmpty() || length <= 0) return false;
    const float radius = Radius();
    const engine::Vec2 position = GetNode()->Position();
    engine::PhysicsWorld& world = engine::Physics::World();
    if (auto hit = world.CircleCast(position, radius, step * (1 / length), length, {mask})) {
        engine::Collider* collider = engine::Physics::ColliderOf(hit->collider);
        if (collider && TryHandleWallReflection(collider, hit->normal)) {
            // Set off the surface by the radius and a small gap, so that the next frame's cast
            // does not begin in touch with the same wall. The rest of this frame's step is given
            // up.
            GetNode()->SetPosition(hit->point + hit->normal * (radius + ReflectionSkin));
            return true;
        }
    }
    // The cast brought no bounce, yet the bullet may already overlap a wall, for instance when it
    // was fired beside one. It is then pushed out along the wall's normal.
    std::vector<engine::ColliderId> overlapping;
    world.OverlapCircle(position, radius, {mask}, overlapping);
    for (engine::ColliderId id : overlapping) {
        engine::Collider* collider = engine::Physics::ColliderOf(id);
        if (!collider) continue;
        const engine::Vec2 normal = WallNormal(collider);
        if (TryHandleWallReflection(collider, normal)) {
            GetNode()->SetPosition(position + normal * (radius + ReflectionSkin));
            return true;
        }
        // Only the first collider that still exists is tried; bouncing off several in one frame is
        // ruled out anyway.
        break;
    }
    return false;
}

engine::Vec2 MarineProjectileController::WallNormal(engine::Collider* collider) const {
    const engine::Vec2 p = GetNode()->Position();
    const engine::Vec2 c = collider->ClosestPoint(p);
    const engine::Vec2 d = p - c;
    // Outside the wall the normal points from its nearest point to the bullet. Inside, that point
    // can coincide with the bullet and give no direction, so the bounding box decides below.
    if (d.LengthSquared() > kInsideEpsilonSqr) return UnitOrZero(d);
    const engine::Rect box = collider->Bounds();
    const engine::Vec2 centre = box.Center();
    const float dx = std::min(std::fabs(p.x - box.x), std::fabs(box.x + box.w - p.x));
    const float dy = std::min(std::fabs(p.y - box.y), std::fabs(box.y + box.h - p.y));
    // The nearer side of the box is the way out. In a box 10 wide and 1 high, a bullet at (4, 0.9)
    // is 4 from the closer side and 0.1 from the top, so the normal points up.
    if (dx > dy) return {0, p.y > centre.y ? 1.0f : -1.0f};
    return {p.x > centre.x ? 1.0f : -1.0f, 0};
}

void MarineProjectileController::ApplyReflection(engine::Vec2 normal) {
    if (_currentReflections >= _reflectionCount) return;
    ++_currentReflections;
    // Without a usable normal the bullet is sent straight back the way it came.
    if (normal.LengthSquared() < kNormalEpsilonSqr) normal = _direction * -1.0f;
    // Mirrors the flight at the wall: direction (0.6, 0.8) against normal (-1, 0) has a dot
    // product of -0.6 and becomes (-0.6, 0.8). Normalizing again keeps the speed from drifting
    // over many bounces.
    _direction = UnitOrZero(_direction - normal * (2 * _direction.Dot(normal)));
    UpdateRotation();
    _lastReflectionFrame = static_cast<int>(engine::Time::FrameCount());
}

MarineController* MarineProjectileController::HeroOfSide() const {
    auto slots = Managers::Find<UnitSpawnManager>();
    return slots ? slots->GetUnitOfType<MarineController>(_isOpponent) : nullptr;
}

void MarineProjectileController::HitTarget(BaseEnemyController* enemy, engine::Vec2 hitPosition) {
    if (!enemy || !enemy->GetNode()->ActiveInHierarchy() || !enemy->IsAlive() || HasHit(enemy)) return;
    // An enemy that ignores the hero's shots is left before the list and the counter, so it costs
    // no penetration.
    if (enemy->ShouldIgnoreProjectile(EUnitType::Marine)) return;
    engine::Ref<BaseEnemyController> target(enemy);
    const uint32_t version = enemy->SpawnVersion();
    // Listed before any damage is dealt: damage and its effects may lead back here, and the same
    // enemy must not be struck again by this bullet.
    _hitEnemies.emplace_back(target, version);
    ++HitCount;
    // Tells whether the handle still means the enemy that was hit, in the same life and active in
    // the scene. A dead enemy can pass, so the steps that need a living one ask IsAlive as well.
    auto alive = [&] {
        return target && target->SpawnVersion() == version && target->GetNode()->ActiveInHierarchy();
    };
    const std::optional<HitDamage> hit = DamageOfHit(hitPosition);
    if (!hit) return;
    if (!alive() || !target->IsAlive()) return;
    target->TakeDamage(hit->damage, _attackerRace, hit->critical, EUnitType::Marine, GetNode()->Position());
    PlayHitEffect(hitPosition);
    if (alive() && target->IsAlive() && _hasKnockback) target->ApplyKnockback(_direction, _knockbackForce);
    // Rolled after the damage and whether or not the target survived, since the storm needs only
    // the place of the hit.
    if (_triggerStormOnHit && engine::Random::Global().Value() <= _stormOnHitChance && _stormTriggerCallback)
        (*_stormTriggerCallback)(hitPosition);
    if (alive() && !target->IsAlive()) RunKillChipEffects();
    if (alive()) {
        RunOnHitCardExtras(target.Get(), hitPosition);
        // Asked again, because the card extras just before may have killed the target with an
        // explosion.
        if (alive() && target->IsAlive() && !IsAuxiliary) RunHitChipEffects(target.Get());
    }
    // One of the effects may have ended the bullet already; a second end would release it to the
    // pool twice.
    if (IsActive) PierceOrEnd(hitPosition);
}

// An auxiliary bullet deals the damage its parent rolled; the hero's own bullet rolls now, with
// the hero's multipliers. None without the hero or the damage calculation.
std::optional<MarineProjectileController::HitDamage> MarineProjectileController::DamageOfHit(
    engine::Vec2 hitPosition) const {
    if (IsAuxiliary) return HitDamage{StoredDamageResult.finalDamage, StoredDamageResult.isCritical};
    MarineController* hero = HeroOfSide();
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!hero || !calculator) return std::nullopt;
    float modifiers = hero->CurrentDamageMultiplier();
    // A steampack adds a full 1 to the multiplier instead of doubling it: 1.5 becomes 2.5.
    if (hero->IsSteampackActive()) modifiers = modifiers + 1;
    // The hero's own steampack flag, so that its steampack upgrades reach the hits.
    const DamageResult result =
        calculator->CalculateUnitDamage(EUnitType::Marine, modifiers, AdditionalDamage, hitPosition,
                                        hero->IsSteampackActive(), _isOpponent, 1.0f);
    return HitDamage{result.finalDamage, result.isCritical};
}

// The weapon skin's hit effect when one is worn, except in the Ark's battles.
void MarineProjectileController::PlayHitEffect(engine::Vec2 hitPosition) {
    auto effects = Managers::Find<EffectManager>();
    if (!effects) return;
    EEffectType hitEffect = EEffectType::MarineHitEffect;
    auto skins = Managers::Find<SkinManager>();
    if (skins && !BattleModes::IsOn(GameModeType::Ark))
        if (const SkinDataSO* weapon = skins->GetEquippedWeaponSkinData())
            hitEffect = weapon->HitEffectType();
    effects->PlayEffectUnawaited(hitEffect, hitPosition);
}

// A piercing bullet flies on until it has hit its most; any other ends at its hit.
void MarineProjectileController::PierceOrEnd(engine::Vec2 hitPosition) {
    if (PenetrationCount > 0) {
        if (auto effects = Managers::Find<EffectManager>())
            effects->PlayEffectUnawaited(EEffectType::MarinePenetration, hitPosition);
        // With a penetration of 2 the first and second hit return here, and the third falls
        // through to the end.
        if (HitCount < MaxHitCount) return;
    }
    DeactivateProjectile();
}

// The effects that cards add to a hit. For the chance effects the bullet's own roll comes first
// and the batch tracker is asked only if it succeeds, so a failed roll uses nothing up for the
// other bullets of the volley.
void MarineProjectileController::RunOnHitCardExtras(BaseEnemyController* enemy, engine::Vec2 hitPosition) {
    engine::Ref<BaseEnemyController> target(enemy);
    const uint32_t version = enemy->SpawnVersion();
    auto alive = [&] { return target && target->SpawnVersion() == version && target->IsAlive(); };
    // Side shots neither explode nor split, which also keeps them from creating ever more side
    // shots.
    if (!IsAuxiliary) {
        if (engine::Random::Global().Value() < _explosionChance &&
            ProjectileBatchEffectTracker::TryTriggerExplosion(_projectileBatchId))
            Explode(hitPosition);
        if (_auxiliaryOnHitEnabled && ProjectileBatchEffectTracker::TryTriggerAuxiliary(_projectileBatchId))
            CreateAuxiliaryProjectiles(target.Get(), hitPosition);
    }
    if (engine::Random::Global().Value() < _ruptureChance &&
        ProjectileBatchEffectTracker::TryTriggerRupture(_projectileBatchId)) {
        // The rupture laser belongs to the Archon of this side; without one nothing happens.
        if (auto* archon = unit_pattern::PartnerOnSide<ArchonController>(_isOpponent))
            archon->ApplyRuptureEffect(hitPosition);
    }
    // The living target is checked last, since the explosion above may have killed it or sent it
    // back to its pool.
    if (engine::Random::Global().Value() < _disruptChance && alive())
        target->ApplyDebuff(EDebuffType::Disruption, 1, 1, 0, {}, std::nullopt, 1);
}

void MarineProjectileController::Explode(engine::Vec2 position) {
    auto effects = Managers::Find<EffectManager>();
    if (!effects) return;
    float damage = Damage * _explosionDamageMultiplier;
    // The calculator rolls the blast anew with the explosion's multiplier; the bullet's own damage
    // times that multiplier serves only when there is no calculator.
    if (auto calculator = Managers::Find<DamageCalculationManager>())
        damage = calculator
                     ->CalculateUnitDamage(EUnitType::Marine, _explosionDamageMultiplier, 0, position, false,
                                           _isOpponent, 1.0f)
                     .finalDamage;
    engine::ScratchList<engine::ColliderId> found;  // borrowed: a blast may set off another
    engine::Physics::World().OverlapCircle(position, _explosionRadiusMultiplier * kExplosionBaseRadius,
                                           {_enemyLayerMask}, *found);
    // All victims are noted before the first is hurt, because a death may change the scene, and
    // the spawn version then sorts out enemies that were reused meanwhile. The enemy the bullet
    // struck is not left out, so the blast can hurt it a second time.
    engine::ScratchList<std::pair<engine::Ref<BaseEnemyController>, uint32_t>> victims;
    for (engine::ColliderId id : *found)
        if (BaseEnemyController* enemy = EnemyBodyOf(engine::Physics::ColliderOf(id)))
            victims->emplace_back(engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion());
    for (auto& [enemy, version] : *victims)
        if (enemy && enemy->SpawnVersion() == version && enemy->IsAlive())
            enemy->TakeDamage(damage, _attackerRace, false, EUnitType::Marine, engine::Vec2{});
    effects->PlayEffectWithScaleUnawaited(
        EEffectType::MarineExplosion, position,
        {_explosionRadiusMultiplier, _explosionRadiusMultiplier, _explosionRadiusMultiplier}, {}, {});
}

void MarineProjectileController::CreateAuxiliaryProjectiles(BaseEnemyController* enemy,
                                                            engine::Vec2 hitPosition) {
    auto pools = Managers::Find<ObjectPoolManager>();
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!_projectileTemplate || !pools || !calculator) return;
    // The two directions at right angles to the flight: for a bullet flying up, (0, 1), they are
    // (-1, 0) and (1, 0).
    const engine::Vec2 left = UnitOrZero({-_direction.y, _direction.x});
    const engine::Vec2 right = UnitOrZero({_direction.y, -_direction.x});
    ObjectPool<MarineProjectileController>* pool = pools->GetPool(_projectileTemplate.Get());
    if (!pool) return;
    for (int i = 0; i < _auxiliaryOnHitCount; ++i) {
        // Each shot draws its own side, so two shots may well leave in the same direction.
        const engine::Vec2 side = engine::Random::Global().Value() < 0.5f ? left : right;
        MarineProjectileController* shot = pool->Get();
        if (!shot) continue;
        // Rolled per shot, so one may be critical and the next not; DamageOfHit later uses this
        // stored result unchanged.
        const DamageResult damage = calculator->CalculateUnitDamage(
            EUnitType::Marine, kSideShotDamageModifier, 0, hitPosition, false, _isOpponent, 1.0f);
        shot->InitializeAsAuxiliaryWithDamageResult(hitPosition, side, damage, _speed, PenetrationCount,
                                                    kSideShotSize, _attackerRace, _basePosition,
                                                    _reflectionCount, _is360AttackMode, _isOpponent);
        // The shot starts on the struck enemy and would hit it at once; listing the enemy lets it
        // fly on to others. This has to follow the initializer, which empties the list.
        shot->RegisterInitialHitTarget(enemy);
    }
}

void MarineProjectileController::RunKillChipEffects() {
    auto chips = Managers::Find<ChipEffectManager>();
    MarineController* hero = HeroOfSide();
    if (!chips || !hero) return;
    // Each matching chip adds its own charge, so several of them add up within one kill.
    for (const AppliedChipEffect& effect : chips->GetAppliedEffects(EUnitType::Marine, _isOpponent))
        if (effect.effectType == EChipEffectType::HeroSteampackChargeOnKill)
            hero->AddSteampackCharge(effect.effectValue);
}

void MarineProjectileController::RunHitChipEffects(BaseEnemyController* enemy) {
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips) return;
    engine::Ref<BaseEnemyController> target(enemy);
    for (const AppliedChipEffect& effect : chips->GetAppliedEffects(EUnitType::Marine, _isOpponent)) {
        if (effect.effectType != EChipEffectType::HeroParalysisProc) continue;
        if (!target || !target->IsAlive()) return;
        // The chip's value is in percent: at 15 a roll of 0.15 or more leaves the target alone.
        // Each matching chip rolls for itself.
        if (engine::Random::Global().Value() >= effect.effectValue / 100) continue;
        // A snake's body passes the paralysis on to the whole snake through its controller;
        // without a controller it is treated like any other enemy.
        auto* body = dynamic_cast<SnakeBody*>(target.Get());
        if (BaseSnakeController* snake = body ? body->Controller() : nullptr)
            snake->ApplyParalysisToAllBody(effect.subEffectValue, true);
        else
            target->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, effect.subEffectValue, 1);
    }
}

void MarineProjectileController::DeactivateProjectile() {
    // The batch is left while IsActive is still true; clearing the flag next keeps OnDestroy from
    // taking the same bullet out again.
    if (IsActive && !IsAuxiliary) ProjectileBatchEffectTracker::RemoveBullet(_projectileBatchId);
    IsActive = false;
    ResetVisuals(false);
    ReleasePool();
}

// Repeats the switch-off of DeactivateProjectile, so a bullet returned to the pool by another way
// also stops its trail and hides.
void MarineProjectileController::OnDespawn() {
    IsActive = false;
    if (_natureProjectile) _natureProjectile->SetActive(false);
    if (_MachineProjectile) _MachineProjectile->SetActive(false);
    ResetVisuals(false);
    GetNode()->SetActive(false);
}

void MarineProjectileController::OnDestroy() {
    // A bullet destroyed in flight never reached DeactivateProjectile, so it leaves its batch
    // here; otherwise the batch would go on counting it.
    if (IsActive && !IsAuxiliary) ProjectileBatchEffectTracker::RemoveBullet(_projectileBatchId);
    IsActive = false;
}

}  // namespace cb
