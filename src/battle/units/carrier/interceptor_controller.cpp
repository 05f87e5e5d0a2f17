// The drone's life: set-up, states, movement, facing, target choice, return and fade.
#include "battle/units/carrier/interceptor_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/carrier/interceptor_projectile.h"
#include "battle/units/carrier/pulse_projectile.h"
#include "battle/units/family/trail_look.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(InterceptorController, "_interceptorFirePoint _spriteRenderer _ultraEnergyEffectInstance");

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Reduces an angle difference in degrees into (-180, 180].
float DeltaAngle(float from, float to) {
    // std::fmod keeps the sign of the difference and stays inside (-360, 360), so a single
    // correction is enough. From 350 to 10 the difference of -340 becomes 20; a difference of -180
    // becomes 180, so a half turn has one form.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Moves from a point towards another by at most the step, never past it.
engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float step) {
    const engine::Vec2 d = to - from;
    const float length = d.Length();
    // Returning the end point itself avoids both overshoot and a division by zero. From (0, 0)
    // towards (3, 4) the length is 5: a step of 1 gives (0.6, 0.8), a step of 5 or more gives (3,
    // 4).
    if (length <= step || length <= 0) return to;
    return from + d * (step / length);
}

// Accepts null, because callers pass the result of Get() straight in. Stealth counts like death
// here, so a drone gives up an enemy that vanishes from sight.
bool IsTargetable(const BaseEnemyController* enemy) {
    return enemy && enemy->IsAlive() && !enemy->IsStealthed();
}

}  // namespace

CarrierController* InterceptorController::Carrier() const { return _carrier.Get(); }
BaseEnemyController* InterceptorController::CurrentTarget() const { return _currentTarget.Get(); }

void InterceptorController::Awake() {
    PooledObject::Awake();
    SetupComponents();
}

// Fills in references that are still empty and keeps those already set. A sprite renderer that
// cannot be found stays an empty reference, which is why later code tests it before use.
void InterceptorController::SetupComponents() {
    if (!_spriteRenderer)
        if (auto* sprite = GetNode()->GetComponentInChildren<engine::SpriteRenderer>(true))
            _spriteRenderer = engine::Ref<engine::SpriteRenderer>(sprite);
    // Falls back to the drone's own node, so the reference is set after this point even if the
    // template names no node.
    if (!_interceptorFirePoint) _interceptorFirePoint = engine::Ref<engine::Node>(GetNode());
    if (_spriteRenderer && !_stage1Sprite.empty()) _spriteRenderer->sprite = _stage1Sprite;
    if (!_detectionManager) _detectionManager = Managers::Find<DetectionManager>();
    if (!_objectPoolManager) _objectPoolManager = Managers::Find<ObjectPoolManager>();
    if (!_effectManager) _effectManager = Managers::Find<EffectManager>();
    if (_ultraEnergyEffectInstance) _ultraEnergyEffectInstance->SetActive(false);
    TrailLook{_trailTime, _trailWidth, _trailColor}.ApplyToAll(TrailsUnder(*GetNode()));
    if (!_projectileTemplate)
        if (engine::Node* node = PrefabLibrary::Load(_projectilePath))
            _projectileTemplate =
                engine::Ref<InterceptorProjectile>(node->GetComponent<InterceptorProjectile>());
    if (!_v4PulseTemplate)
        if (engine::Node* node = PrefabLibrary::Load(_v4PulsePath))
            _v4PulseTemplate = engine::Ref<PulseProjectile>(node->GetComponent<PulseProjectile>());
}

// A drone taken again starts its trail afresh where it was placed, without a streak across the field.
void InterceptorController::ResetTrails() {
    for (engine::TrailRenderer* trail : TrailsUnder(*GetNode())) trail->Clear();
}

void InterceptorController::OnDestroy() {
    _isActive = false;
    _carrier.Reset();
    _firstTarget.Reset();
    _currentTarget.Reset();
    _projectileTemplate = {};
}

// Clears what an earlier life left behind, before Initialize and the option setters shape the new
// one. An option that a launch may leave unset has to be reset here, because the pool hands out
// the same object again.
void InterceptorController::OnSpawn() {
    // StartDisappearEffect compares its stored version with the current one, so a fade left from
    // the previous life stops instead of dimming this drone or returning it to the pool.
    NextSpawnVersion();
    GetNode()->SetActive(true);
    _isActive = true;
    _splitTargetStage = 1;
    _damageStackPerAttack = 0;
    _damageStackCount = 0;
    _damageStackEnabled = false;
    _evolutionStage = 1;
    _attacksMade = 0;
    _hasSplit = false;
    _isSplitInterceptor = false;
    _specialBulletScaleMultiplier = 1;
    _specialDamagePercent = 0;
    _isSpecialInterceptorMode = false;
    _hasReachedTarget = false;
    _hasReachedSpawn = false;
    _splitOnKillEnabled = false;
    _additionalProjectilesPerAttack = 0;
    _skinStage1Sprite.clear();
    _skinStage2Sprite.clear();
    _skinStage3Sprite.clear();
    _hasSkinSprites = false;
    chestDamageMultiplier = 0;
    isChestBodyAttackActive = false;
    damagePercentageModifier = 0;
    _ultraEnergyPulseDamage = 0;
    _ultraEnergyPulseCount = 1;
    _isV4Interceptor = false;
    // A drone of an earlier life must not lend its pulse waves or evolution to a split or relic
    // drone that its launch does not set them for.
    _pulseWaveOnFirstAttack = false;
    _pulseWaveOnLastAttack = false;
    _pulseSlowEffectEnabled = false;
    _evolveToStage2After = 0;
    _evolveToStage3After = 0;
    if (_spriteRenderer) {
        if (!_stage1Sprite.empty()) _spriteRenderer->sprite = _stage1Sprite;
        // A completed fade leaves the alpha at 0; without this line a reused drone would be
        // invisible.
        _spriteRenderer->color.a = 1;
    }
    if (_ultraEnergyEffectInstance) _ultraEnergyEffectInstance->SetActive(false);
}

void InterceptorController::OnDespawn() {
    _isActive = false;
    _firstTarget.Reset();
    _currentTarget.Reset();
    _currentState = EInterceptorState::Formation;
    _skinStage1Sprite.clear();
    _skinStage2Sprite.clear();
    _skinStage3Sprite.clear();
    _hasSkinSprites = false;
    // Takes off a skin's sprite, so that the next life does not begin with it. An empty name
    // leaves the sprite as it is.
    if (_spriteRenderer && !_stage1Sprite.empty()) _spriteRenderer->sprite = _stage1Sprite;
    if (_ultraEnergyEffectInstance) _ultraEnergyEffectInstance->SetActive(false);
}

// Runs after OnSpawn, whose reset would otherwise wipe values set here, such as the additional
// projectiles. It runs before the option setters, because it puts the stage back to 1 and
// overwrites the attack interval.
void InterceptorController::Initialize(CarrierController* carrier, BaseEnemyController* firstTarget,
                                       int32_t attackCount, int32_t additionalProjectiles, float moveSpeed,
                                       float launchAngle, EUnitRaceType unitRace, float droneRange,
                                       float droneCooldown, bool enablePriorityTarget) {
    _carrier = LifeRef<CarrierController>(carrier);
    _firstTarget = LifeRef<BaseEnemyController>(firstTarget);
    _currentTarget = _firstTarget;
    _remainingAttacks = attackCount;
    _maxAttacks = attackCount;
    _additionalProjectilesPerAttack = additionalProjectiles;
    _currentMoveSpeed = moveSpeed;
    // Without a carrier the drone starts from where its node stands. The point is kept as the
    // place to return to if the carrier is gone by then.
    _spawnPosition = carrier ? carrier->GetNode()->Position() : GetNode()->Position();
    _unitRace = unitRace;
    _enablePriorityTarget = enablePriorityTarget;

    _hasReachedTarget = false;
    _evolutionStage = 1;
    _attacksMade = 0;
    _hasReachedSpawn = false;
    _isActive = true;
    _currentState = EInterceptorState::Formation;

    // A cooldown of 0 becomes 0.05 s, while one of 0.4 s stays as it is.
    _attackInterval = std::max(kMinAttackInterval, droneCooldown);
    _attackRange = droneRange;
    // Backdated by one interval, so that a full interval has already passed at launch.
    _lastAttackTime = Now() - _attackInterval;
    _spawnTime = Now();

    const float a = launchAngle * kRadiansPerDegree;
    // Angle 0 points straight up and positive angles turn counter-clockwise: 90 degrees gives (-1,
    // 0), to the left.
    _formationDirection = {-std::sin(a), std::cos(a)};
    _formationStartTime = Now();
    GetNode()->SetPosition(_spawnPosition + _formationDirection * kLaunchOffset);
    // Has to follow SetPosition, or the jump from the old place to the launch point would be drawn
    // as part of the trail.
    ResetTrails();
    _pulseTemplate = engine::Ref<PulseProjectile>(carrier ? carrier->PulseTemplate() : nullptr);
}

// Ends the life at once, without the flight home, the fade or the callbacks to the carrier that
// CompleteReturn makes.
void InterceptorController::ForceCleanup() {
    _isActive = false;
    _firstTarget.Reset();
    _currentTarget.Reset();
    ReturnToPool();
}

// ---- set-up options ----

void InterceptorController::SetPulseWave(bool onFirstAttack, bool onLastAttack, float, bool hasSlowEffect) {
    _pulseWaveOnFirstAttack = onFirstAttack;
    _pulseWaveOnLastAttack = onLastAttack;
    _pulseSlowEffectEnabled = hasSlowEffect;
}

void InterceptorController::SetEvolution(int32_t stage2After, int32_t stage3After) {
    _evolveToStage2After = stage2After;
    _evolveToStage3After = stage3After;
}

void InterceptorController::SetInitialStage(int32_t stage) {
    _evolutionStage = std::clamp(stage, 1, 3);
    ApplyCurrentStageSprite();
}

// A stage below 1 turns splitting off and leaves the stored stage alone. A stage above 3 is
// capped, so 4 becomes 3.
void InterceptorController::SetSplitOnKill(int32_t targetStage) {
    if (targetStage < 1) {
        _splitOnKillEnabled = false;
        return;
    }
    _splitOnKillEnabled = true;
    _splitTargetStage = std::min(targetStage, 3);
}

void InterceptorController::SetDamageStackOnAttack(float stackPercentPerAttack) {
    _damageStackEnabled = true;
    _damageStackPerAttack = stackPercentPerAttack;
    _damageStackCount = 0;
}

void InterceptorController::SetAttackChestBodyPriority(float multiplier) {
    isChestBodyAttackActive = true;
    chestDamageMultiplier = multiplier;
}

void InterceptorController::SetSkinSprites(std::string stage1, std::string stage2, std::string stage3) {
    _skinStage1Sprite = std::move(stage1);
    _skinStage2Sprite = std::move(stage2);
    _skinStage3Sprite = std::move(stage3);
    // One non-empty name is enough to count as a skin, so the names of other stages may still be
    // empty while the flag is true.
    _hasSkinSprites = !_skinStage1Sprite.empty() || !_skinStage2Sprite.empty() || !_skinStage3Sprite.empty();
    ApplyCurrentStageSprite();
}

void InterceptorController::MarkAsV4Interceptor(float pulseDamageMultiplier, int32_t pulseCount) {
    _isV4Interceptor = true;
    _ultraEnergyPulseDamage = pulseDamageMultiplier;
    _ultraEnergyPulseCount = std::max(1, pulseCount);
    ApplyCurrentStageSprite();
}

void InterceptorController::SetSpecialInterceptorMode(float bulletScaleMultiplier, float damagePercent,
                                                      float attackInterval) {
    _specialBulletScaleMultiplier = bulletScaleMultiplier;
    _specialDamagePercent = damagePercent;
    _isSpecialInterceptorMode = true;
    _attackInterval = std::max(kMinAttackInterval, attackInterval);
    // Backdated again because the interval has changed. If Initialize used 0.5 s and this call
    // sets 2 s, the older time stamp would leave about 1.5 s still to wait.
    _lastAttackTime = Now() - _attackInterval;
    ApplyCurrentStageSprite();
}

void InterceptorController::EnableUltraEnergyEffect() {
    if (_ultraEnergyEffectInstance) _ultraEnergyEffectInstance->SetActive(true);
}

// ---- every frame ----

void InterceptorController::Update() {
    if (!_isActive || IsReturnedToPool()) return;
    // Clearing _isActive makes the stop last: later frames leave at the test above, and the drone
    // does not resume by itself if the base becomes active again. Its node is destroyed only when
    // no BaseSystemManager is found.
    if (!IsGameActive()) {
        _isActive = false;
        auto bases =
            Managers::Instance() ? Managers::Find<BaseSystemManager>() : engine::Ref<BaseSystemManager>();
        if (!bases) GetNode()->Destroy();
        return;
    }
    // Returning is exempt, since an overdue drone would otherwise enter this branch each frame and
    // never reach UpdateReturning. The time counts from Initialize, so the formation flight is
    // included.
    if (_currentState != EInterceptorState::Returning && Now() - _spawnTime > _maxLifetime) {
        _currentTarget.Reset();
        _currentState = EInterceptorState::Returning;
        return;
    }
    const float dt = engine::Time::Delta();
    switch (_currentState) {
        case EInterceptorState::Formation:
            UpdateFormation(dt);
            break;
        case EInterceptorState::MovingToFirstTarget:
            UpdateMovingToFirstTarget(dt);
            break;
        case EInterceptorState::AttackingFirstTarget:
            UpdateAttackingFirstTarget(dt);
            break;
        case EInterceptorState::IndividualHunting:
            UpdateIndividualHunting(dt);
            break;
        case EInterceptorState::Returning:
            UpdateReturning(dt);
            break;
    }
}

bool InterceptorController::IsGameActive() const {
    // An exception during the lookup counts as an inactive game and does not escape into Update.
    try {
        if (!Managers::Instance()) return false;
        auto bases = Managers::Find<BaseSystemManager>();
        return bases && bases->CurrentBase() && bases->IsBaseActive();
    } catch (const std::exception&) {
        return false;
    }
}

void InterceptorController::UpdateFormation(float dt) {
    // Ends by time and not by distance, so faster drones fan out farther. At speed 5 the 0.3 s
    // carry a drone about 1.5 units, on top of the launch offset of 0.5.
    if (Now() - _formationStartTime < FORMATION_DURATION) {
        GetNode()->SetPosition(GetNode()->Position() + _formationDirection * (_currentMoveSpeed * dt));
        LookAtDirection(_formationDirection, dt);
        return;
    }
    _currentState = EInterceptorState::MovingToFirstTarget;
    _currentTarget = _firstTarget;
    _hasReachedTarget = false;
}

void InterceptorController::UpdateMovingToFirstTarget(float dt) {
    BaseEnemyController* first = _firstTarget.Get();
    if (!IsTargetable(first)) {
        // The enemy was lost before the first attack. The wave due with that attack is still
        // released, along the drone's facing, since there is no target left to aim at.
        if (_pulseWaveOnFirstAttack && _attacksMade == 0) {
            const float r = GetNode()->Rotation();
            TriggerPulseWaveInDirection({-std::sin(r), std::cos(r)});
        }
        _currentTarget.Reset();
        _hasReachedTarget = false;
        _currentState = EInterceptorState::IndividualHunting;
        return;
    }
    const engine::Vec2 to = first->Position();
    GetNode()->SetPosition(MoveTowards(GetNode()->Position(), to, _currentMoveSpeed * dt));
    LookAtTarget(first, dt);
    // The drone steers for the enemy's centre but stops short of it: at range 2 the state changes
    // once 2 units or less remain, measured after this frame's move.
    if ((to - GetNode()->Position()).Length() <= _attackRange) TransitionToAttackingFirstTarget();
}

void InterceptorController::TransitionToAttackingFirstTarget() {
    _currentState = EInterceptorState::AttackingFirstTarget;
    _hasReachedTarget = true;
    // A random place on the arc spreads out drones that share an enemy. Both angles start equal
    // and part only when MoveToAvoidOverlap shifts the current one.
    _targetAngle = _currentAngle = engine::Random::Global().Range(-kAttackAngleLimit, kAttackAngleLimit);
    if (_pulseWaveOnFirstAttack && _attacksMade == 0) TriggerPulseWave(_currentTarget.Get());
}

void InterceptorController::UpdateAttackingFirstTarget(float dt) {
    BaseEnemyController* first = _firstTarget.Get();
    if (IsTargetable(first)) {
        MaintainAttackPosition(first, dt);
        LookAtTarget(first, dt);
        TryAttack(first);
        // Tested again because TryAttack may have used the last attack or ended the enemy. With no
        // attacks left the drone still passes through IndividualHunting, whose next update sends
        // it home.
        if (_remainingAttacks > 0 && IsTargetable(_firstTarget.Get())) return;
    }
    _currentTarget.Reset();
    _hasReachedTarget = false;
    _currentState = EInterceptorState::IndividualHunting;
}

bool InterceptorController::IsTargetValidForHunting(const BaseEnemyController* target) const {
    if (!IsTargetable(target)) return false;
    CarrierController* carrier = Carrier();
    // The enemy must carry the same IsOpponent value as the carrier. Once the carrier is gone this
    // test is dropped, so the drone can go on hunting.
    return !carrier || target->IsOpponent == carrier->IsOpponent;
}

void InterceptorController::UpdateIndividualHunting(float dt) {
    // Checked each frame, so a target that dies or goes into stealth is replaced without delay.
    // The search may find nobody, hence the fresh Get() below.
    if (!IsTargetValidForHunting(_currentTarget.Get())) FindNewTarget();
    if (BaseEnemyController* target = _currentTarget.Get()) {
        if (!_hasReachedTarget) {
            MoveToTarget(target, dt);
        } else {
            MaintainAttackPosition(target, dt);
            LookAtTarget(target, dt);
            TryAttack(target);
        }
        // Getting past this line means that there is no target or that the attacks are spent; both
        // send the drone home.
        if (_remainingAttacks > 0) return;
    }
    _currentTarget.Reset();
    _currentState = EInterceptorState::Returning;
}

void InterceptorController::MoveToTarget(BaseEnemyController* target, float dt) {
    const engine::Vec2 to = target->Position();
    GetNode()->SetPosition(MoveTowards(GetNode()->Position(), to, _currentMoveSpeed * dt));
    LookAtTarget(target, dt);
    if ((to - GetNode()->Position()).Length() <= _attackRange) {
        // From the next frame on, UpdateIndividualHunting holds position and attacks instead of
        // approaching.
        _hasReachedTarget = true;
        _targetAngle = _currentAngle = engine::Random::Global().Range(-kAttackAngleLimit, kAttackAngleLimit);
    }
}

// Angle 0 stands straight below the target; +-80 almost level with it on either side.
engine::Vec2 InterceptorController::FiringPoint(const BaseEnemyController* target, float angle) const {
    // The shift by 90 turns "straight below" into the usual angle from the x axis. At range 2,
    // angle 0 gives (0, -2) from the target and angle 80 about (1.97, -0.35).
    const float theta = (angle - 90) * kRadiansPerDegree;
    return target->Position() + engine::Vec2{std::cos(theta), std::sin(theta)} * _attackRange;
}

void InterceptorController::MaintainAttackPosition(BaseEnemyController* target, float dt) {
    if (!target || target->IsStealthed()) return;
    const engine::Vec2 wanted = FiringPoint(target, _currentAngle);
    // The test looks at the point the drone is heading for, not at where it is. MoveToAvoidOverlap
    // moves the drone itself, so the easing below is skipped and cannot pull the angle back in the
    // same frame.
    if (CheckOverlapWithOtherInterceptors(wanted, target)) {
        MoveToAvoidOverlap(target, dt);
        return;
    }
    // The share of the remaining way covered this frame: 0.016 for a frame of 0.02 s. The clamp
    // keeps a very long frame from overshooting the point.
    const float f = std::clamp(dt * kPositionEase, 0.0f, 1.0f);
    const engine::Vec2 at = GetNode()->Position();
    GetNode()->SetPosition(at + (wanted - at) * f);
    _currentAngle += DeltaAngle(_currentAngle, _targetAngle) * std::clamp(kAngleEase * dt, 0.0f, 1.0f);
}

bool InterceptorController::CheckOverlapWithOtherInterceptors(engine::Vec2 point,
                                                              const BaseEnemyController* target) const {
    CarrierController* carrier = Carrier();
    if (!carrier) return false;
    for (const LifeRef<InterceptorController>& other : carrier->ActiveInterceptors()) {
        InterceptorController* drone = other.Get();
        // Only active drones on the same enemy can block a place, so one that is fading or chasing
        // another enemy is ignored.
        if (!drone || drone == this || !drone->IsActive() || drone->CurrentTarget() != target) continue;
        if ((drone->GetNode()->Position() - point).Length() < kOverlapDistance) return true;
    }
    return false;
}

void InterceptorController::MoveToAvoidOverlap(BaseEnemyController* target, float dt) {
    // The sweep goes on in one direction until it meets a limit and then turns round. From 79.99 a
    // step past 80 is set to exactly 80, and the following steps lead downwards.
    _currentAngle += (_movingRight ? 1 : -1) * kAvoidanceTurnRate * dt;
    if (_currentAngle >= kAttackAngleLimit) {
        _currentAngle = kAttackAngleLimit;
        _movingRight = false;
    } else if (_currentAngle <= -kAttackAngleLimit) {
        _currentAngle = -kAttackAngleLimit;
        _movingRight = true;
    }
    const float f = std::clamp(dt * kPositionEase, 0.0f, 1.0f);
    const engine::Vec2 at = GetNode()->Position();
    GetNode()->SetPosition(at + (FiringPoint(target, _currentAngle) - at) * f);
}

void InterceptorController::LookAtDirection(engine::Vec2 direction, float dt) {
    if (direction.Length() < kMinFacingLength) return;
    // Rotation 0 faces up while atan2 measures from the x axis, hence the quarter turn: direction
    // (1, 0) wants -90 degrees.
    const float wanted = std::atan2(direction.y, direction.x) - kPi / 2;
    const float current = GetNode()->Rotation();
    // DeltaAngle works in degrees, so the radians are converted there and back. It yields the
    // shorter way round: from 170 to -170 the drone turns by 20 degrees, not 340.
    const float diff =
        DeltaAngle(current / kRadiansPerDegree, wanted / kRadiansPerDegree) * kRadiansPerDegree;
    GetNode()->SetRotation(current + diff * std::min(1.0f, kTurnEase * dt));
}

void InterceptorController::LookAtTarget(BaseEnemyController* target, float dt) {
    if (!target || target->IsStealthed()) return;
    LookAtDirection(target->Position() - GetNode()->Position(), dt);
}

// ---- return ----

void InterceptorController::UpdateReturning(float dt) {
    if (_hasReachedSpawn) return;
    CarrierController* carrier = Carrier();
    // The position is read anew each frame, so the drone follows a carrier that moves.
    const engine::Vec2 home = carrier ? carrier->GetNode()->Position() : _spawnPosition;
    const engine::Vec2 at = GetNode()->Position();
    GetNode()->SetPosition(MoveTowards(at, home, kReturnSpeedFactor * _currentMoveSpeed * dt));
    LookAtDirection(home - at, dt);
    if ((home - GetNode()->Position()).Length() <= kArrivalDistance) {
        // Set before CompleteReturn, so that the report and the fade start once per life.
        _hasReachedSpawn = true;
        CompleteReturn();
    }
}

void InterceptorController::CompleteReturn() {
    // Cleared before the carrier is told, so IsActive() is already false while the carrier handles
    // the report.
    _isActive = false;
    if (CarrierController* carrier = Carrier()) {
        // A V4 drone reports through the split drones' callback even if it is not marked as split.
        if (_isSplitInterceptor || _isV4Interceptor)
            carrier->OnSplitInterceptorReturned(this);
        else
            carrier->OnInterceptorReturned(this);
    }
    StartDisappearEffect(SpawnVersion()).Forget();
}

// Alpha falls with time: after 0.125 s of the 0.5 s it is 0.75. The life is checked again in each
// round, because the drone can be destroyed or reused between frames. Without a sprite the loop
// ends at once and the fade is skipped.
engine::Task<> InterceptorController::StartDisappearEffect(uint32_t life) {
    engine::Ref<engine::SpriteRenderer> sprite = _spriteRenderer;
    const engine::Color colour = sprite ? sprite->color : engine::Color::White();
    float elapsed = 0;
    do {
        if (IsDestroyed() || SpawnVersion() != life || !sprite) break;
        elapsed += engine::Time::Delta();
        engine::Color faded = colour;
        faded.a = 1 - std::min(1.0f, elapsed / kFadeSeconds);
        sprite->color = faded;
        co_await engine::NextFrame();
    } while (elapsed < kFadeSeconds);
    // Leaving the loop early also leads here. Without the version test an old fade would put a
    // drone that is already flying again back into the pool.
    if (!IsDestroyed() && !IsDestroyPending() && SpawnVersion() == life) ReturnToPool();
}

}  // namespace cb
