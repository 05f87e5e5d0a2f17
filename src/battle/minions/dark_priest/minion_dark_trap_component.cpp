/*
 * Runs the trap's frame-driven state machine. Update passes the frame time to the step for the
 * current state; a successful search in StepActivated starts the flight, and arrival or contact
 * during it leads to Explode. Explode and Expire are the two exits: each marks the trap Exploded,
 * raises its signal, then returns the trap to the pool. Initialize stores the settings, while
 * OnSpawn and OnDespawn clear what one use leaves behind. The static buffers are shared by all
 * traps, so their contents last only until the next use.
 */
#include "battle/minions/dark_priest/minion_dark_trap_component.h"

#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/minions/minion_field_math.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(MinionDarkTrapComponent);

namespace {

// One list for every blast: valid only while the explosion callback runs.
std::vector<BaseEnemyController*>& ExplosionTargetsBuffer() {
    static std::vector<BaseEnemyController*> buffer;
    return buffer;
}

std::vector<engine::ColliderId>& OverlapBuffer() {
    static std::vector<engine::ColliderId> buffer;
    return buffer;
}

using minion_math::LivingEnemyOf;

}  // namespace

// Copies the settings without touching state or timers, so a call in mid-flight does not restart
// the trap. Scales are applied here as well as in OnSpawn, so either may run first.
void MinionDarkTrapComponent::Initialize(float activationDelay, float lifetime, float detectionRadius,
                                         float explosionRadius, float visualScale, float pollInterval,
                                         float moveSpeed, float collisionThreshold, bool drawGizmos,
                                         engine::Color detectionGizmoColor,
                                         engine::Color explosionGizmoColor) {
    _activationDelay = activationDelay;
    _lifetime = lifetime;
    _detectionRadius = detectionRadius;
    _explosionRadius = explosionRadius;
    _visualScale = visualScale;
    _pollInterval = pollInterval;
    _moveSpeed = moveSpeed;
    _collisionThreshold = collisionThreshold;
    _drawGizmos = drawGizmos;
    _detectionGizmoColor = detectionGizmoColor;
    _explosionGizmoColor = explosionGizmoColor;
    GetNode()->SetLocalScale(visualScale);
    ApplyDetectionVisualScale();
}

void MinionDarkTrapComponent::OnSpawn() {
    _moveTargetEnemy = {};
    _state = EState::Idle;
    _idleElapsed = _activeElapsed = 0;
    _pollAccumulator = _collisionPollAccumulator = 0;
    _moveStartTime = 0;
    _moveStartPosition = {};
    GetNode()->SetLocalScale(_visualScale);
    ApplyDetectionVisualScale();
    SetDetectionVisualsActive(true);
}

void MinionDarkTrapComponent::OnDespawn() {
    // Dropping the listeners keeps those connected for one use from hearing the next use of the
    // same pooled trap.
    OnActivated.Clear();
    OnExploded.Clear();
    OnExpired.Clear();
    _moveTargetEnemy = {};
}

// The circle drawn equals the detection radius in world units, whatever the trap's own scale.
void MinionDarkTrapComponent::ApplyDetectionVisualScale() {
    if (_detectionVisuals.empty() || !(_detectionVisualBaseSize > 0) || !(_visualScale > 0)) return;
    // Half the base size is the circle's radius at scale 1, and dividing by the visual scale
    // cancels the trap's own. With radius 1.5, base size 2 and visual scale 0.5, k is 3.
    const float k = _detectionRadius / (_detectionVisualBaseSize * 0.5f * _visualScale);
    for (auto& visual : _detectionVisuals)
        if (visual) visual->SetLocalScale({k, k});
}

void MinionDarkTrapComponent::SetDetectionVisualsActive(bool on) {
    for (auto& visual : _detectionVisuals)
        if (visual) visual->SetActive(on);
}

// ---- the state machine ----

void MinionDarkTrapComponent::Update() {
    const float dt = engine::Time::Delta();
    switch (_state) {
        case EState::Exploded:
            return;
        case EState::Idle:
            StepIdle(dt);
            return;
        case EState::Activated:
            StepActivated(dt);
            return;
        case EState::Moving:
            StepMoving(dt);
            return;
    }
}

void MinionDarkTrapComponent::StepIdle(float dt) {
    _idleElapsed += dt;
    if (_idleElapsed >= _activationDelay) Activate();
}

void MinionDarkTrapComponent::Activate() {
    if (_state != EState::Idle) return;
    _state = EState::Activated;
    _activeElapsed = 0;
    _pollAccumulator = _pollInterval;  // the first poll comes on the next frame
    OnActivated.Emit(this);
}

void MinionDarkTrapComponent::StepActivated(float dt) {
    _activeElapsed += dt;
    // Checked before the poll, so a trap whose lifetime ends on this frame expires without one
    // last search.
    if (_activeElapsed >= _lifetime) {
        Expire();
        return;
    }
    _pollAccumulator += dt;
    if (_pollAccumulator < _pollInterval) return;
    // Subtracting instead of zeroing keeps the remainder: at an interval of 0.05, an accumulator
    // of 0.06 leaves 0.01 toward the next poll.
    _pollAccumulator -= _pollInterval;
    BaseEnemyController* enemy = nullptr;
    if (TryFindEnemyInDetection(enemy)) BeginExplosionMove(enemy);
}

void MinionDarkTrapComponent::StepMoving(float dt) {
    BaseEnemyController* chased = _moveTargetEnemy.Get();
    // The spawn version tells a pooled enemy's new life from the one chased. Once that life ends,
    // the trap heads for the point recorded when the flight began.
    if (chased && (chased->SpawnVersion() != _moveTargetVersion || !chased->IsAlive())) chased = nullptr;
    const engine::Vec2 point = chased ? chased->GetNode()->Position() : _moveDestination;
    if (UpdateMove(dt, point) || PollCollisionAndExplode(dt)) return;
    // Flight goes on spending the lifetime that began at arming; arrival or contact on the same
    // frame wins over expiry.
    _activeElapsed += dt;
    if (_activeElapsed >= _lifetime) Expire();
}

bool MinionDarkTrapComponent::TryFindEnemyInDetection(BaseEnemyController*& enemy) const {
    return TryFindEnemyInRadius(_detectionRadius, enemy);
}

bool MinionDarkTrapComponent::TryFindEnemyInRadius(float radius, BaseEnemyController*& enemy) const {
    enemy = nullptr;
    if (!(radius > 0)) return false;
    std::vector<engine::ColliderId>& buffer = OverlapBuffer();
    PhysicsQueryUtil::OverlapCircle(GetNode()->Position(), radius, PhysicsQueryUtil::EnemyLayerMask(),
                                    buffer);
    // The first living enemy in query order wins, not the nearest; if none is found, enemy ends as
    // null.
    for (engine::ColliderId id : buffer)
        if ((enemy = LivingEnemyOf(id))) return true;
    return false;
}

void MinionDarkTrapComponent::BeginExplosionMove(BaseEnemyController* enemy) {
    if (!enemy) {
        Explode();
        return;
    }
    _moveTargetEnemy = engine::Ref<BaseEnemyController>(enemy);
    _moveTargetVersion = enemy->SpawnVersion();
    _moveDestination = enemy->GetNode()->Position();
    _state = EState::Moving;
    _collisionPollAccumulator = 0;
    SetDetectionVisualsActive(false);
    _moveStartTime = Now();
    _moveStartPosition = GetNode()->Position();
}

// True when the trap arrived and exploded; a trap that lands on the point explodes next frame.
bool MinionDarkTrapComponent::UpdateMove(float dt, engine::Vec2 point) {
    engine::Node* node = GetNode();
    const engine::Vec2 position = node->Position();
    const float d = engine::Vec2::Distance(position, point);
    // The floor on the arrival distance keeps d above zero where it is a divisor below, even with
    // a threshold of 0.
    if (d <= std::max(_collisionThreshold, kMinArrivalDistance)) {
        node->SetPosition(point);
        Explode();
        return true;
    }
    const float step = _moveSpeed * dt;
    // At speed 6 and dt 0.02 the step is 0.12, so a trap 2 units away covers 0.06 of the gap.
    node->SetPosition(d <= step ? point : position + (point - position) * (step / d));
    return false;
}

bool MinionDarkTrapComponent::PollCollisionAndExplode(float dt) {
    _collisionPollAccumulator += dt;
    if (_collisionPollAccumulator < _pollInterval) return false;
    _collisionPollAccumulator -= _pollInterval;
    BaseEnemyController* enemy = nullptr;
    if (!TryFindEnemyInRadius(_collisionThreshold, enemy)) return false;
    Explode();
    return true;
}

void MinionDarkTrapComponent::Explode() {
    if (_state == EState::Exploded) return;
    // Set before the signal, so a listener that calls Explode or Expire on this trap is turned
    // back by the guard.
    _state = EState::Exploded;
    std::vector<BaseEnemyController*>& targets = ExplosionTargetsBuffer();
    targets.clear();
    const engine::Vec2 position = GetNode()->Position();
    std::vector<engine::ColliderId>& buffer = OverlapBuffer();
    PhysicsQueryUtil::OverlapCircle(position, _explosionRadius, PhysicsQueryUtil::EnemyLayerMask(), buffer);
    for (engine::ColliderId id : buffer)
        if (BaseEnemyController* enemy = LivingEnemyOf(id)) targets.push_back(enemy);
    OnExploded.Emit(position, targets, this);
    ExplosionTargetsBuffer().clear();
    // Released last, because the listeners are handed this trap and OnDespawn clears the signals.
    ReleasePool();
}

void MinionDarkTrapComponent::Expire() {
    if (_state == EState::Exploded) return;
    _state = EState::Exploded;
    OnExpired.Emit(this);
    ReleasePool();
}

}  // namespace cb
