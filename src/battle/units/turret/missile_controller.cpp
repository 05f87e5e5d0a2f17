/*
 * Flies a homing missile as a state machine, from its launch curve to its blast and what the blast
 * sets off. SetUpAs copies values from the Turret by kind, Launch starts the flight, and Update
 * moves it between launching, approaching, converging and searching by setting velocities and
 * forces on the physics body. Contact, closeness to the target and a spent lifetime all lead to
 * Explode, which deals damage, plays the look, asks the owner for follow-ups and returns the
 * missile to its pool. Owner and target can vanish during these calls, so they are read again from
 * their references.
 */
#include "battle/units/turret/missile_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/attacker_chips.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/family/trail_look.h"
#include "battle/units/turret/turret_controller.h"
#include "core/assets/resource_manager.h"
#include "core/assets/sprite.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/trigger_circle.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/component_handles.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/values/scratch_list.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/skins/skin_skill_effect_config_so.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(MissileController);

namespace {

constexpr float kRotationEpsilonSqr = 1e-10f;
constexpr float kTurnDegreesPerSecond = 720;
constexpr float kMinTurnSpeed = 0.1f;
constexpr float kLaunchSteering = 0.2f;
constexpr float kLaunchSpeedShare = 0.75f;
constexpr float kDirectHitReach = 1;
constexpr float kSingleHitSearchRadius = 2;
constexpr float kSearchStartRadius = 0.5f;
constexpr float kSearchTangentShare = 0.7f;
constexpr float kConvergeThrustFactor = 1.2f;
constexpr float kIntenseRadiusFactor = 1.5f;
constexpr float kIntenseDamageFactor = 1.5f;
constexpr float kPathEffectShare = 0.25f;
constexpr float kChipIgniteDurationDivisor = 5;
constexpr float kDefaultColliderRadius = 0.15f;
constexpr const char* kStandInSprite = "Sprites/TempCircle";

// Shortens a vector that is too long and keeps its direction; others pass unchanged. With a limit
// of 2.5, {3, 4} of length 5 becomes {1.5, 2}.
engine::Vec2 ClampLength(engine::Vec2 v, float max) {
    const float length = v.Length();
    return length > max && length > 0 ? v * (max / length) : v;
}
engine::Vec2 FromDegrees(float degrees) {
    const float r = degrees / kDegreesPerRadian;
    return {std::cos(r), std::sin(r)};
}
// How many enemies a blast struck: the target and the enemies in reach may name one enemy twice,
// and every enemy no longer there counts once among them. Sorted, where comparing each with those
// counted before grew with the square of a crowd.
int32_t CountDistinctEnemies(const std::vector<engine::Ref<BaseEnemyController>>& struck) {
    engine::ScratchList<BaseEnemyController*> enemies;
    for (const auto& one : struck) enemies->push_back(one.Get());
    // Sorting puts equal pointers side by side, as unique needs. A, B, A and two vanished enemies
    // become null, A and B, which counts 3.
    std::sort(enemies->begin(), enemies->end());
    return static_cast<int32_t>(std::unique(enemies->begin(), enemies->end()) - enemies->begin());
}
// What a missile may aim at or set out to strike: a stealthed enemy is passed over like a dead
// one.
bool Usable(const BaseEnemyController* enemy) { return enemy && enemy->IsAlive() && !enemy->IsStealthed(); }
// The collider whose nearest point tells an enemy's distance: the one that the enemy keeps is the
// one that a search from its node finds first, and the search is left for an enemy without it.
engine::Collider* MeasuredCollider(BaseEnemyController* enemy) {
    engine::Node* node = enemy->GetNode();
    engine::Collider* collider = node->ActiveInHierarchy() ? enemy->BodyCollider() : nullptr;
    return collider ? collider : node->GetComponentInChildren<engine::Collider>(false);
}
// Whether the nearest point of an enemy's collider, or the enemy itself without one, is within
// reach of a point. A blast asks it of every enemy of the field, and the nearest point is a search
// of the collider's shape. The shape lies inside the box the physics keeps for it from the same
// pose, so the search is left out where the box settles the answer: an enemy whose box lies
// beyond the reach by more than the slack is out of it, and one whose box lies wholly within the
// reach by more than the slack is in it. The slack stands for the rounding of the box's corners
// and of the search's answer, each a few millionths at the field's sizes.
constexpr float kReachBoxSlack = 0.01f;
enum class BoxReach { Out, In, Unsure };
// The near values are the gaps from the point to the box, zero on an axis where the point lies
// within its span; the far values reach to its farthest corner. For a box from {1, -0.5} to {2,
// 0.5} and the point {0, 0}, the gap is 1 and the far corner about 2.06 away: a reach of 0.9 is
// Out, 2.1 is In and 1.5 is Unsure.
BoxReach ReachOfBox(const engine::Rect& box, engine::Vec2 point, float reach) {
    const engine::Vec2 low = box.Min() - point, high = box.Max() - point;
    const float nearX = std::max({low.x, 0.0f, -high.x}), nearY = std::max({low.y, 0.0f, -high.y});
    const float outside = reach + kReachBoxSlack;
    if (nearX > outside || nearY > outside || nearX * nearX + nearY * nearY > outside * outside)
        return BoxReach::Out;
    const float farX = std::max(-low.x, high.x), farY = std::max(-low.y, high.y);
    const float inside = reach - kReachBoxSlack;
    // A reach smaller than the slack makes this negative, and its square would be positive again,
    // so the sign is tested first.
    if (inside > 0 && farX * farX + farY * farY < inside * inside) return BoxReach::In;
    return BoxReach::Unsure;
}
bool WithinReach(BaseEnemyController* enemy, engine::Vec2 point, float reach) {
    const engine::Collider* collider = MeasuredCollider(enemy);
    if (!collider) return engine::Vec2::Distance(enemy->GetNode()->Position(), point) <= reach;
    // A collider the physics no longer holds answers the point itself, and has no box.
    if (engine::Physics::World().IsAlive(collider->Id())) {
        const BoxReach settled = ReachOfBox(collider->Bounds(), point, reach);
        if (settled != BoxReach::Unsure) return settled == BoxReach::In;
    }
    return engine::Vec2::Distance(collider->ClosestPoint(point), point) <= reach;
}
float UniformUnit() { return engine::Random::Global().Range(0.0f, 1.0f); }

}  // namespace

// ---- Creation and the pool ----

void MissileController::Awake() {
    PooledObject::Awake();
    auto* body = GetNode()->GetOrAddComponent<engine::PhysicsBody>();
    body->SetType(engine::BodyType::Dynamic);
    // Without gravity and damping, the speed of the flight follows from the velocities and forces
    // set in this class.
    body->SetGravityScale(0);
    body->SetLinearDamping(0);
    body->SetAngularDamping(0);
    _body = body;
    engine::Collider* collider =
        engine::TriggerOrNewCircle<engine::Collider>(*GetNode(), kDefaultColliderRadius);
    // Connected here and not in OnSpawn, since the component is reused: connecting at each spawn
    // would add one more handler every time.
    collider->OnTriggerEnter().Connect(this, &MissileController::OnContact);
    _effectManager = Managers::Find<EffectManager>();
    engine::AppendComponentsInChildren(*GetNode(), _particleSystems, true);
    CollectTrails(*GetNode(), _trailRenderers);
    _overlapResults.reserve(InitialOverlapCapacity);
}

void MissileController::OnSpawn() {
    GetNode()->SetActive(true);
    // Idle keeps Update and OnContact from acting until Launch. The speeds, radii and most effect
    // flags are not reset here, so a reused missile has to be given its values anew before it
    // flies.
    _currentState = EMissileState::Idle;
    _launchTime = 0;
    _launchAngle = 0;
    _target = {};
    _turretController = {};
    _launchDirection = {};
    _steeringMultiplier = 1;
    _searchAngle = 0;
    _searchCenter = {};
    _hitEnemiesOnPath.Clear();
    _hasAlreadyChained = false;
    IsSuperMissile = false;
    if (_body) {
        _body->SetVelocity({});
        _body->SetAngularVelocity(0);
    }
    for (auto& emitter : _particleSystems)
        if (emitter) {
            emitter->Clear();
            emitter->Play();
        }
}

void MissileController::OnDespawn() {
    for (auto& emitter : _particleSystems)
        if (emitter) emitter->Stop(true);
    for (auto& trail : _trailRenderers)
        if (trail) trail->Clear();
    GetNode()->SetActive(false);
    _currentState = EMissileState::Idle;
    _target = {};
    _turretController = {};
    if (_body) {
        _body->SetVelocity({});
        _body->SetAngularVelocity(0);
    }
}

MissileController* MissileController::MakeStandIn(const char* name, bool small) {
    engine::Node* node = engine::Node::Create(name);
    // The node stays switched off until OnSpawn activates it.
    node->SetActive(false);
    auto* missile = node->AddComponent<MissileController>();
    auto* sprite = node->AddComponent<engine::SpriteRenderer>();
    auto resources = Managers::Find<ResourceManager>();
    // If the sprite cannot be loaded, the missile is still returned, without a picture and at its
    // unchanged scale.
    if (resources && resources->LoadResource<Sprite>(kStandInSprite, true)) {
        sprite->sprite = kStandInSprite;
        sprite->color = small ? engine::Color{1, 0, 0, 1} : engine::Color{1, 0.92156863f, 0.015686275f, 1};
        sprite->order = 3;
        node->SetLocalScale(small ? 0.2f : 3.0f);
    }
    return missile;
}

// ---- Launch values ----

void MissileController::Initialize(float speed, float lifetime, float orbitRadius, float,
                                   float convergenceSpeed, float explosionRadius, float,
                                   EUnitRaceType unitRace, float explosionRangeMultiplier) {
    _missileSpeed = speed;
    _missileLifetime = lifetime;
    _orbitRadius = orbitRadius;
    _convergenceSpeed = convergenceSpeed;
    _explosionRadius = explosionRadius;
    _unitRace = unitRace;
    _explosionRangeMultiplier = explosionRangeMultiplier;
    // Thrust and steering grow with the speed, so a faster kind also accelerates and turns harder:
    // a speed of 10 gives a thrust of 15 and a steering limit of 8.
    _thrustForce = 1.5f * speed;
    _maxSteeringForce = 0.8f * speed;
}

void MissileController::SetTarget(BaseEnemyController* target) {
    _target = engine::Ref<BaseEnemyController>(target);
}
void MissileController::SetTurretController(TurretController* turret) {
    _turretController = engine::Ref<TurretController>(turret);
}

// The columns of the kinds: what each launch takes from its Turret.
void MissileController::SetUpAs(EKind kind, TurretController* turret, BaseEnemyController* target,
                                float launchAngle) {
    // The Turret is read at once and must not be null. The target is just stored; without one,
    // Launch does nothing.
    const TurretController& t = *turret;
    const bool small = kind == EKind::Small || kind == EKind::ChainedSmall;
    const bool super = kind == EKind::Super;
    // For a Turret speed of 10 and a lifetime of 2, a small missile flies at 15 for 1.4, a super
    // one at 12 for 1.6, and the others take the Turret's values as they are.
    const float speed = t._missileSpeed * (small ? 1.5f : super ? 1.2f : 1.0f);
    const float lifetime = t._missileLifetime * (small ? 0.7f : super ? 0.8f : 1.0f);
    // This radius sets how near the target StepHoming changes from approaching to converging:
    // small missiles change over later than the others and then fly in at the highest speed.
    const float orbit = small ? 1.0f : super ? 1.5f : 2.0f;
    const float convergence = small ? 20.0f : super ? 18.0f : 15.0f;
    const float radius = small   ? 0.6f * t._explosionRadius
                         : super ? t._superMissileExplosionRadius
                                 : t._explosionRadius;
    // A super missile brings its own blast radius, and the factor of 1 keeps the Turret's range
    // multiplier out of it.
    Initialize(speed, lifetime, orbit, 0, convergence, radius, t.BaseDamage, t.UnitRace(),
               super ? 1.0f : t._explosionRangeMultiplier);
    // Small and super missiles get none of these effects whatever the Turret holds, so
    // ApplyPathEffects returns at once for them.
    const bool carriesUnitEffects = kind == EKind::Main || kind == EKind::Chained;
    HasIgniteEffect = carriesUnitEffects && t._hasIgniteEffect;
    HasIgniteOnPath = carriesUnitEffects && t._hasIgniteOnPath;
    HasDamageOnPath = carriesUnitEffects && t._hasDamageOnPath;
    PathDamageMultiplier = carriesUnitEffects ? t._pathDamageMultiplier : 0.25f;
    // A chance of zero switches off the matching roll: a chained small missile ends in a single
    // direct hit and cannot chain again.
    SmallMissileExplosionChance = kind == EKind::Small ? t._smallMissileExplosionChance : 0;
    SmallMissileChainChance = kind == EKind::ChainedSmall || super ? 0 : t._smallMissileChainChance;
    HasIntenseExplosion = small && t._explosionOnHit;
    DamagePercentageModifier = super ? 1 : t._damagePercentageModifier;
    IgniteDamageMultiplier = t._igniteDamageMultiplier;
    HasLightningOnKill = !super && t._hasLightningOnKill;
    IsSmallMissile = small;
    // A super missile counts as chained too, which keeps StartFollowUps from setting off the chain
    // chip for it.
    IsChainedMissile = kind == EKind::Chained || kind == EKind::ChainedSmall || super;
    IsSuperMissile = super;
    // Written for every kind, as the object may have flown as a super missile before; the skin's
    // config replaces them for a super missile when the Turret has one.
    SuperMissileDirectDamageMultiplier = 0.25f;
    SuperMissileExplosionDamageMultiplier = 0.25f;
    if (super && t._skinSkillEffectConfig) {
        SuperMissileDirectDamageMultiplier = t._skinSkillEffectConfig->SuperMissileDirectDamageMultiplier();
        SuperMissileExplosionDamageMultiplier =
            t._skinSkillEffectConfig->SuperMissileExplosionDamageMultiplier();
    }
    SetTurretController(turret);
    SetTarget(target);
    SetLaunchAngle(launchAngle);
}

// Starts the flight with the values set before. Without a target it returns in the state it was
// in, which after a spawn is Idle, so the missile stays still.
void MissileController::Launch() {
    if (!_target) return;
    const TrailLook trailLook{_trailTime, _trailWidth, _trailColor};
    for (auto& trail : _trailRenderers) trailLook.Restart(trail.Get());
    _currentState = EMissileState::Launching;
    _launchTime = Now();
    _steeringMultiplier = kLaunchSteering;
    _launchDirection = FromDegrees(_launchAngle);
    // Rotation zero stands for flying straight up, hence the 90 degrees taken off: a launch angle
    // of 90 gives rotation 0.
    GetNode()->SetRotation((_launchAngle - 90) / kDegreesPerRadian);
    if (_body) _body->SetVelocity(_launchDirection * (kLaunchSpeedShare * _missileSpeed));
}

// False before the launch and once the blast or the removal has begun, so an enemy cannot take
// away a missile that is already on its way to the pool.
bool MissileController::CanBeDestroyed() const {
    return _currentState != EMissileState::Idle && _currentState != EMissileState::Exploding;
}

void MissileController::DestroyByEnemy() {
    if (!CanBeDestroyed()) return;
    // No blast follows here; the state makes calls that arrive during the return to the pool find
    // a finished missile.
    _currentState = EMissileState::Exploding;
    ReturnToPool();
}

// ---- Flight ----

void MissileController::Update() {
    if (_currentState == EMissileState::Idle || _currentState == EMissileState::Exploding) return;
    // While time stands still there is no step, no new target and no lifetime check.
    if (engine::Time::Scale() <= 0) return;
    const float now = Now();
    // A missile that runs out of time still explodes where it is, and so damages whatever is near.
    if (now - _launchTime >= _missileLifetime) {
        Explode();
        return;
    }
    // True means that this frame's homing step is already made; a second one would add its force
    // twice.
    if (!RetargetAndHome()) StepInState(now);
    // The step may have blown the missile up, and its return to the pool may already have set it
    // to Idle, so both states are tested before it is turned or touches anyone.
    if (_currentState == EMissileState::Exploding || _currentState == EMissileState::Idle) return;
    TurnTowardVelocity(engine::Time::Delta());
    ApplyPathEffects();
}

// A missile whose target is gone takes the nearest one, or searches; one that finds a target while
// searching homes on it at once, and says so.
bool MissileController::RetargetAndHome() {
    if (Usable(_target.Get())) return false;
    FindNewTarget();
    // A failed search leaves the old target in place. A missile whose target has just turned
    // stealthed can therefore go on towards it, and begins to search once no target object is
    // left.
    if (!HasTargetObject()) {
        SwitchToSearching();
    } else if (_currentState == EMissileState::Searching && Usable(_target.Get())) {
        _currentState = EMissileState::Approaching;
        StepHoming(_missileSpeed, 1, false);
        return true;
    }
    return false;
}

void MissileController::StepInState(float now) {
    const float dt = engine::Time::Delta();
    switch (_currentState) {
        case EMissileState::Launching:
            StepLaunching(now);
            break;
        case EMissileState::Approaching:
            StepHoming(_missileSpeed, 1, false);
            break;
        case EMissileState::Converging:
            StepHoming(_convergenceSpeed, kConvergeThrustFactor, true);
            break;
        case EMissileState::Searching:
            StepSearching(dt);
            break;
        default:
            break;
    }
}

// The nearest usable enemy of the owner's half; small missiles look no farther than 3.
void MissileController::FindNewTarget() {
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return;
    detection->GetAliveEnemiesByFieldNonAlloc(OwnerIsOpponent(), &_factionScanBuffer);
    const engine::Vec2 here = GetNode()->Position();
    BaseEnemyController* best = nullptr;
    float bestDistance = 0;
    for (const auto& held : _factionScanBuffer) {
        BaseEnemyController* enemy = held.Get();
        if (!Usable(enemy)) continue;
        const float distance = engine::Vec2::Distance(enemy->GetNode()->Position(), here);
        if (IsSmallMissile && distance > SMALL_MISSILE_DETECT_RANGE) continue;
        // Of two enemies equally far away, the one listed first is kept.
        if (!best || distance < bestDistance) {
            best = enemy;
            bestDistance = distance;
        }
    }
    if (!best) return;
    _target = engine::Ref<BaseEnemyController>(best);
    // A new target may be well outside the converging distance, so the missile approaches it
    // first.
    if (_currentState == EMissileState::Converging) _currentState = EMissileState::Approaching;
}

void MissileController::SwitchToSearching() {
    // Keeps the circle of a search that is under way. RetargetAndHome calls this every frame
    // without a target, and would otherwise move the centre along with the missile and set the
    // angle back to zero.
    if (_currentState == EMissileState::Searching) return;
    _currentState = EMissileState::Searching;
    _searchRadius = kSearchStartRadius;
    _searchAngle = 0;
    _searchCenter = GetNode()->Position();
}

void MissileController::StepLaunching(float now) {
    if (!HasTargetObject()) {
        SwitchToSearching();
        return;
    }
    // Over the launch curve t goes from 0 to 1: the heading turns from the launch direction to the
    // target, and the speed rises from 80 to 100 percent. Halfway, a missile of speed 10 flies at
    // 9.
    const float t = std::clamp((now - _launchTime) / LAUNCH_CURVE_DURATION, 0.0f, 1.0f);
    const engine::Vec2 toTarget = UnitOrZero(_target->GetNode()->Position() - GetNode()->Position());
    // Two opposite directions cancel out at the halfway point; UnitOrZero then gives a standstill
    // for that frame instead of a division by zero.
    const engine::Vec2 direction = UnitOrZero(engine::Vec2::Lerp(_launchDirection, toTarget, t));
    if (_body) _body->SetVelocity(direction * (_missileSpeed * (0.8f + 0.2f * t)));
    if (t >= 1) _currentState = EMissileState::Approaching;
}

void MissileController::StepHoming(float desiredSpeed, float thrustFactor, bool converging) {
    if (!HasTargetObject()) {
        SwitchToSearching();
        return;
    }
    const engine::Vec2 offset = _target->GetNode()->Position() - GetNode()->Position();
    const float distance = offset.Length();
    const engine::Vec2 d = UnitOrZero(offset);
    const engine::Vec2 v = _body ? _body->Velocity() : engine::Vec2{};
    // The steering is the change of velocity still wanted, capped, and the thrust comes on top
    // uncapped. With a speed of 10 and the multiplier of 0.2 from Launch, the cap is 1.6, against
    // a thrust of 15 when approaching and 18 when converging.
    const engine::Vec2 steer = ClampLength(d * desiredSpeed - v, _maxSteeringForce * _steeringMultiplier);
    if (_body) _body->AddForce(steer + d * (_thrustForce * thrustFactor));
    if (!converging) {
        // The new state takes effect with the next step. Converging explodes by distance alone, so
        // the blast does not depend on a contact being reported.
        if (distance <= _orbitRadius + APPROACH_THRESHOLD) _currentState = EMissileState::Converging;
    } else if (distance <= CONVERGENCE_THRESHOLD) {
        Explode();
    }
}

void MissileController::StepSearching(float dt) {
    // The missile chases a point that runs round the search centre. The tangent, a quarter turn
    // ahead of the radius, pushes it along the circle and outweighs the steering: in a frame of
    // 0.02 seconds just 3 percent of the steering is applied.
    _searchAngle = std::fmod(_searchAngle + SEARCH_SPEED * dt, 360.0f);
    const engine::Vec2 around = FromDegrees(_searchAngle);
    const engine::Vec2 d = UnitOrZero(_searchCenter + around * _searchRadius - GetNode()->Position());
    const engine::Vec2 v = _body ? _body->Velocity() : engine::Vec2{};
    const engine::Vec2 steer = ClampLength(d * _missileSpeed - v, _maxSteeringForce * _steeringMultiplier);
    const engine::Vec2 tangent{-around.y, around.x};
    if (_body)
        _body->AddForce(steer * std::clamp(1.5f * dt, 0.0f, 1.0f) +
                        tangent * (kSearchTangentShare * _thrustForce));
    FindNewTarget();
    if (Usable(_target.Get())) _currentState = EMissileState::Approaching;
}

void MissileController::TurnTowardVelocity(float dt) {
    if (!_body) return;
    const engine::Vec2 v = _body->Velocity();
    // A missile that hardly moves keeps its rotation, as the direction of so small a velocity
    // would make it flicker.
    if (v.Length() <= kMinTurnSpeed || v.LengthSquared() < kRotationEpsilonSqr) return;
    const float wanted = AngleDegrees(v) - 90;
    const float current = GetNode()->Rotation() * kDegreesPerRadian;
    // Wraps the difference so that the missile turns the short way. Wanted 170 and current -170
    // differ by 340; 880 wraps to 160, and less 180 that is a turn of -20.
    float delta = std::fmod(wanted - current + 540.0f, 360.0f) - 180.0f;
    // Caps the turn per frame: 0.02 seconds allow 14.4 degrees.
    const float step = kTurnDegreesPerSecond * dt;
    delta = std::clamp(delta, -step, step);
    GetNode()->SetRotation((current + delta) / kDegreesPerRadian);
}

void MissileController::OnContact(engine::Ref<engine::Collider> other) {
    if (_currentState == EMissileState::Idle || _currentState == EMissileState::Exploding) return;
    BaseEnemyController* enemy = EnemyBodyOf(other.Get());
    if (!Usable(enemy)) return;
    // With a target, the missile passes through other enemies without exploding; without one, the
    // first usable enemy it touches sets it off.
    if (HasTargetObject() && enemy != _target.Get()) return;
    Explode();
}

// ---- The blast ----

void MissileController::Explode() {
    if (_currentState == EMissileState::Exploding) return;
    // Set before any damage is dealt, because the calls below may lead back here through a
    // contact, and the missile must not explode twice.
    _currentState = EMissileState::Exploding;
    const engine::Vec2 p = GetNode()->Position();
    // The roll decides between a full blast and one direct hit. At a chance of 0.3 a draw of 0.2
    // goes on to the blast, while 0.5 strikes the nearest enemy and skips the look and the
    // follow-ups. Zero is tested apart, since a draw of exactly 0 would pass the comparison.
    if (IsSmallMissile && (SmallMissileExplosionChance <= 0 || UniformUnit() > SmallMissileExplosionChance)) {
        ApplyDirectDamage(p);
        ReturnToPool();
        return;
    }
    const int32_t struck = DamageAtBlast(p);
    const bool mainKind = !IsSmallMissile && !IsSuperMissile;
    // The owner is read again before each use: the calls in between may end its battle.
    TurretController* owner = _turretController.Get();
    if (mainKind && owner && struck > 0) owner->OnMainMissileHit(struck, p);
    PlayBlastLook(p);
    StartFollowUps(p);
    // Comes last, since OnDespawn drops the owner that the steps above still need.
    ReturnToPool();
}

int32_t MissileController::DamageAtBlast(engine::Vec2 p) {
    engine::ScratchList<engine::Ref<BaseEnemyController>> hit;
    BaseEnemyController* target = _target.Get();
    // The direct hit comes on top of the blast. A target that survives it and is also in the
    // blast's reach is listed twice, which the distinct count evens out.
    if (Usable(target) && engine::Vec2::Distance(target->GetNode()->Position(), p) <= kDirectHitReach) {
        ApplyDirectDamageToTarget(target);
        hit->emplace_back(target);
    }
    ApplyExplosionDamage(p, *hit);
    return CountDistinctEnemies(*hit);
}

void MissileController::PlayBlastLook(engine::Vec2 p) {
    if (EffectManager* effects = Effects()) {
        if (IsSuperMissile) {
            effects->PlayEffectUnawaited(EEffectType::VFX_Turret_Skin_Explosion, p);
        } else {
            // The same product that ListEnemiesInBlast takes as its reach, so the look follows the
            // area that does damage.
            const float scale = _explosionRadius * _explosionRangeMultiplier;
            effects->PlayEffectWithScaleUnawaited(EEffectType::TurretHitExplosion, p, {scale, scale, scale},
                                                  {}, {});
        }
    }
    AudioUtils::RequestPlaySFX("TurretHit", IsSmallMissile ? 0.5f : 1.0f, 1);
}

// Small missiles, a delayed blast, a chain, burning ground and a whirlpool, as the owner's cards give.
void MissileController::StartFollowUps(engine::Vec2 p) {
    const bool mainKind = !IsSmallMissile && !IsSuperMissile;
    TurretController* owner = _turretController.Get();
    if (mainKind && owner) owner->CreateSmallMissiles(p);
    owner = _turretController.Get();
    if (mainKind && owner && owner->HasDelayedExplosion()) owner->CreateDelayedExplosion(p);
    owner = _turretController.Get();
    if (IsSmallMissile && owner && SmallMissileChainChance > 0 && UniformUnit() <= SmallMissileChainChance)
        owner->CreateSingleChainSmallMissile(p);
    // Chained and super missiles are shut out here, so a chain cannot set off another chain.
    if (!IsSmallMissile && !IsChainedMissile && !_hasAlreadyChained && _turretController)
        TriggerMissileChainOnHit(p);
    owner = _turretController.Get();
    // Unlike the steps above, this one and the next are open to every kind that gets this far,
    // including a small missile whose roll gave it a full blast.
    if (owner && owner->HasBurnAfterExplosion()) owner->CreateBurnArea(p);
    owner = _turretController.Get();
    if (owner && owner->HasWhirlpoolOnExplosion()) owner->CreateWhirlpoolOnExplosion(p);
}

void MissileController::TriggerMissileChainOnHit(engine::Vec2 point) {
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips) return;
    // The list is this call's own copy, so launching missiles inside the loop cannot change what
    // is being walked through.
    const std::vector<AppliedChipEffect> effects = chips->GetEffectsOfType(
        EUnitType::Turret, EChipEffectType::TurretMissileChainOnHit, OwnerIsOpponent());
    for (const AppliedChipEffect& effect : effects) {
        // The value is a chance in percent: 30 passes when the draw is 30 or less. Each effect
        // rolls for itself, so several may launch their missiles from one blast.
        if (effect.effectValue < engine::Random::Global().Range(0.0f, 100.0f)) continue;
        _hasAlreadyChained = true;
        if (TurretController* owner = _turretController.Get())
            owner->CreateChainedMissilesAtPosition(point,
                                                   engine::SaturatingCast<int32_t>(effect.subEffectValue));
    }
}

// Finds colliders within 2 units and strikes the one enemy whose node is nearest to the point,
// which need not be the missile's target. With nobody there, no damage is dealt.
void MissileController::ApplyDirectDamage(engine::Vec2 point) {
    const int count = GetOverlapCollidersNonAlloc(point, kSingleHitSearchRadius);
    BaseEnemyController* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        BaseEnemyController* enemy =
            EnemyBodyOf(engine::Physics::ColliderOf(_overlapResults[static_cast<size_t>(i)]));
        if (!Usable(enemy)) continue;
        const float distance = engine::Vec2::Distance(enemy->GetNode()->Position(), point);
        if (!best || distance < bestDistance) {
            best = enemy;
            bestDistance = distance;
        }
    }
    if (best) ApplyDirectDamageToTarget(best);
}

void MissileController::ApplyDirectDamageToTarget(BaseEnemyController* enemy) {
    TurretController* owner = _turretController.Get();
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!enemy || !enemy->IsAlive() || !owner || !calculator) return;
    const DamageResult result =
        calculator->CalculateUnitDamage(EUnitType::Turret, DamagePercentageModifier, 0,
                                        enemy->GetNode()->Position(), false, owner->IsOpponent, 1);
    // The factors multiply. A final damage of 100 with an owner's multiplier of 1 gives 50 for a
    // small missile, and 25 for a super one at its default share.
    float damage = result.finalDamage * owner->CurrentDirectDamageMultiplier();
    if (IsSmallMissile) damage *= 0.5f;
    if (IsSuperMissile) damage *= SuperMissileDirectDamageMultiplier;
    enemy->TakeDamage(damage, _unitRace, result.isCritical, EUnitType::Turret, engine::Vec2{});
}

void MissileController::ApplyExplosionDamage(engine::Vec2 center,
                                             std::vector<engine::Ref<BaseEnemyController>>& damaged) {
    // A list of this call's own: a hit may kill and pool an enemy, which changes the registry, and
    // set off another missile's blast.
    engine::ScratchList<engine::Ref<BaseEnemyController>> candidates;
    if (!ListEnemiesInBlast(center, *candidates)) return;
    // The places of kills are gathered first and answered after the last strike, so the small
    // missiles they launch do not mix with a blast still being dealt.
    engine::ScratchList<engine::Vec2> killedAt;
    // The blast's hits come at one moment: what they read of the equipment, the attacker's chips and
    // the ignite's duration sources is read once for all of them.
    const DamageCalculationManager::Volley volley(Managers::Find<DamageCalculationManager>().Get());
    const AttackerChips::HitScope chips;
    const DebuffController::Volley debuffs;
    // The kept chip values may stem from an earlier blast or path check, so this blast has to read
    // them afresh.
    ForgetIgniteChips();
    for (const auto& held : *candidates) StrikeInBlast(held, damaged, *killedAt);
    if (!IsSmallMissile)
        for (engine::Vec2 at : *killedAt)
            if (TurretController* owner = _turretController.Get()) owner->TriggerSmallMissilesOnKill(at);
    if (HasIntenseExplosion && !IsSmallMissile) ApplyIntenseExplosion(center);
}

bool MissileController::ListEnemiesInBlast(engine::Vec2 center,
                                           std::vector<engine::Ref<BaseEnemyController>>& into) {
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return false;
    const bool side = OwnerIsOpponent();
    const float radius = _explosionRadius * _explosionRangeMultiplier;
    engine::ScratchList<engine::Ref<BaseEnemyController>> detected;
    detection->GetDetectedEnemiesNonAlloc(&*detected);
    for (const auto& held : *detected) {
        BaseEnemyController* enemy = held.Get();
        // The reach is measured last, as it costs the most. It goes to the nearest point of the
        // collider, so a large enemy is hit even when its centre lies outside the radius.
        if (Usable(enemy) && enemy->IsOpponent == side && WithinReach(enemy, center, radius))
            into.push_back(held);
    }
    return true;
}

void MissileController::StrikeInBlast(const engine::Ref<BaseEnemyController>& held,
                                      std::vector<engine::Ref<BaseEnemyController>>& damaged,
                                      std::vector<engine::Vec2>& killedAt) {
    BaseEnemyController* enemy = held.Get();
    // An earlier strike of the same blast may have removed this enemy after it was listed.
    if (!enemy || !enemy->IsAlive()) return;
    const float healthBefore = enemy->CurrentHealth;
    // Read before the damage, because a killed enemy may be pooled at once and its node moved.
    const engine::Vec2 at = enemy->GetNode()->Position();
    TurretController* owner = _turretController.Get();
    float damage = owner ? owner->CalculateExplosionDamage(DamagePercentageModifier, at) : 0;
    if (IsSmallMissile) damage *= 0.5f;
    if (IsSuperMissile) damage *= SuperMissileExplosionDamageMultiplier;
    enemy->TakeDamage(damage, _unitRace, false, EUnitType::Turret, engine::Vec2{});
    damaged.push_back(held);
    // An enemy killed by this hit is noted for the follow-up and gets no ignite; it already stands
    // in the damaged list and so still counts as struck.
    if (healthBefore > 0 && !enemy->IsAlive()) {
        killedAt.push_back(at);
        return;
    }
    const IgniteChips& chips = CurrentIgniteChips();
    ApplyChipIgnite(enemy, damage, chips);
    // This ignite comes from the missile's own flag and is separate from the chips' ignites, so an
    // enemy can receive both from one hit.
    if (HasIgniteEffect && enemy->IsAlive()) ApplyTurretIgniteDebuff(enemy, 1, damage, chips);
}

// What a blast or a path reads of the Turret's chips is the same for every enemy it strikes: read
// at its first ignite, and again only should the chip lists or the owner's side change meanwhile.
void MissileController::ForgetIgniteChips() { _igniteChips.read = false; }

// Hands out the kept lists by reference and rebuilds them when they were forgotten, when the chip
// lists have changed, or when the owner's side differs from the one they were read for.
const MissileController::IgniteChips& MissileController::CurrentIgniteChips() {
    IgniteChips& kept = _igniteChips;
    const bool side = OwnerIsOpponent();
    if (kept.read && kept.listChanges == ChipEffectManager::ListChanges() && kept.isOpponent == side)
        return kept;
    kept.read = true;
    kept.isOpponent = side;
    kept.durationMultipliers.clear();
    kept.maxHealthBurns.clear();
    auto chips = Managers::Find<ChipEffectManager>();
    if (chips) {
        // Chip 518: the unit's own effects, or else the global ones of its side.
        const std::vector<AppliedChipEffect>* effects = &chips->GetAppliedEffects(EUnitType::Turret, side);
        auto ofType = [](const AppliedChipEffect& e) {
            return e.effectType == EChipEffectType::TurretIgniteDuration;
        };
        // The fallback is all or nothing: a single duration effect of the unit's own keeps every
        // global one out.
        if (std::none_of(effects->begin(), effects->end(), ofType))
            effects = &chips->GetGlobalChipEffects(side);
        // An effect value of 10 becomes a duration multiplier of 2.
        for (const AppliedChipEffect& effect : *effects)
            if (ofType(effect))
                kept.durationMultipliers.push_back(effect.effectValue / kChipIgniteDurationDivisor);
        // Chip 519 turns an ignite into a burn on maximum health.
        for (const AppliedChipEffect& burn :
             chips->GetEffectsOfType(EUnitType::Turret, EChipEffectType::TurretMaxHealthBurn, side))
            kept.maxHealthBurns.emplace_back(burn.effectValue, burn.subEffectValue);
    }
    // Read after the lists, which a change of the mode rebuilds as they are asked for.
    kept.listChanges = ChipEffectManager::ListChanges();
    return kept;
}

void MissileController::ApplyChipIgnite(BaseEnemyController* enemy, float sourceDamage,
                                        const IgniteChips& chips) {
    // Each chip gives an ignite of its own; an empty list gives none.
    for (float durationMultiplier : chips.durationMultipliers)
        ApplyTurretIgniteDebuff(enemy, durationMultiplier, sourceDamage, chips);
}

void MissileController::ApplyTurretIgniteDebuff(BaseEnemyController* enemy, float durationMultiplier,
                                                float sourceDamage, const IgniteChips& chips) {
    if (!enemy || !enemy->IsAlive()) return;
    // One such chip is enough to replace the normal ignite altogether. The burn takes its duration
    // from the chip, so the duration multiplier plays no part in this branch.
    if (!chips.maxHealthBurns.empty()) {
        if (DebuffController* debuffs = enemy->Debuffs())
            for (const auto& [duration, share] : chips.maxHealthBurns)
                debuffs->ApplyMaxHealthBurnDebuff(duration, share, sourceDamage, {});
        return;
    }
    enemy->ApplyDebuff(EDebuffType::Ignite, durationMultiplier, 1, sourceDamage, {}, std::nullopt, 1);
}

// No missile carries it as the launches stand: the card reaches only small missiles, and only
// the others run it.
void MissileController::ApplyIntenseExplosion(engine::Vec2 center) {
    TurretController* owner = _turretController.Get();
    if (!owner) return;
    const float damage = owner->CalculateExplosionDamage(DamagePercentageModifier, center);
    const float radius = _explosionRadius * _explosionRangeMultiplier * kIntenseRadiusFactor;
    const int count = GetOverlapCollidersNonAlloc(center, radius);
    bool any = false;
    for (int i = 0; i < count; ++i) {
        BaseEnemyController* enemy =
            EnemyBodyOf(engine::Physics::ColliderOf(_overlapResults[static_cast<size_t>(i)]));
        // The query tells which colliders are near; WithinReach then applies the same measure of
        // distance as the main blast.
        if (!Usable(enemy) || !WithinReach(enemy, center, radius)) continue;
        enemy->TakeDamage(damage * kIntenseDamageFactor, _unitRace, false, EUnitType::Turret, engine::Vec2{});
        any = true;
    }
    if (!any) return;
    if (EffectManager* effects = Effects())
        effects->PlayEffectWithScaleUnawaited(EEffectType::TurretHitExplosion, center,
                                              {radius, radius, radius}, {}, {});
    AudioUtils::RequestPlaySFX("TurretHit", 0.5f, 1);
}

// Each enemy the missile passes is touched once per flight.
void MissileController::ApplyPathEffects() {
    // Leaves before the physics query, as this runs every frame of every flight.
    if (!HasIgniteOnPath && !HasDamageOnPath) return;
    auto calculator = Managers::Find<DamageCalculationManager>();
    const DamageCalculationManager::Volley volley(calculator.Get());
    const AttackerChips::HitScope chips;
    const DebuffController::Volley debuffs;
    ForgetIgniteChips();
    const engine::Vec2 here = GetNode()->Position();
    const int count = GetOverlapCollidersNonAlloc(here, _pathDamageCheckRadius);
    for (int i = 0; i < count; ++i) {
        BaseEnemyController* enemy =
            EnemyBodyOf(engine::Physics::ColliderOf(_overlapResults[static_cast<size_t>(i)]));
        // The order matters: a stealthed enemy is not entered in the set, so it can still be
        // touched later in the flight once it shows itself.
        if (!Usable(enemy) || !_hitEnemiesOnPath.Insert(enemy)) continue;
        if (!calculator) return;
        const engine::Vec2 at = enemy->GetNode()->Position();
        if (HasIgniteOnPath) {
            const DamageResult r =
                calculator->CalculateUnitDamage(EUnitType::Turret, 1, 0, at, false, OwnerIsOpponent(), 1);
            // The ignite is based on a quarter of the calculated damage: 100 gives a source damage
            // of 25.
            ApplyTurretIgniteDebuff(enemy, 1, r.finalDamage * kPathEffectShare, CurrentIgniteChips());
        }
        // The enemy is tested again in case the ignite ended it. With a calculated damage of 100
        // and a path multiplier of 0.5, it takes 12.5.
        if (HasDamageOnPath && enemy->IsAlive()) {
            const DamageResult r =
                calculator->CalculateUnitDamage(EUnitType::Turret, 1, 0, at, false, OwnerIsOpponent(), 1);
            enemy->TakeDamage(r.finalDamage * PathDamageMultiplier * kPathEffectShare, _unitRace, false,
                              EUnitType::Turret, engine::Vec2{});
        }
    }
}

// All layers; the buffer doubles when a query fills it, up to its limit.
int MissileController::GetOverlapCollidersNonAlloc(engine::Vec2 center, float radius) {
    // Brings moved nodes into the physics first, so that the query sees their present positions.
    engine::Physics::SyncTransforms();
    const int found = engine::Physics::World().OverlapCircle(center, radius, {}, _overlapResults);
    // A capacity of 64 with 100 colliders found grows to 128 if the limit allows it, and 100 is
    // returned. Past the limit the count is cut to the capacity, and the colliders beyond it are
    // left out.
    while (found >= _overlapCapacity && _overlapCapacity < MaxOverlapCapacity)
        _overlapCapacity = std::min(2 * _overlapCapacity, MaxOverlapCapacity);
    return std::min(found, _overlapCapacity);
}

// A missile without an owner counts as not being the opponent's, which decides the enemies it
// looks for and the chips it reads.
bool MissileController::OwnerIsOpponent() const { return _turretController && _turretController->IsOpponent; }

EffectManager* MissileController::Effects() {
    // Looks the manager up again when Awake found none or the one it found is gone; the answer may
    // still be null, so callers test it.
    if (!_effectManager) _effectManager = Managers::Find<EffectManager>();
    return _effectManager.Get();
}

}  // namespace cb
