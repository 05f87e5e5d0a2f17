// The DarkPriest's pooled trap. It waits, arms itself, polls for an enemy within its detection
// circle, flies onto the first one found and explodes, handing every enemy in its blast to the skill;
// a trap that finds nothing within its lifetime expires. It deals no damage itself.
//
//   Idle --delay--> Activated --enemy found--> Moving --arrival or contact--> Exploded (blast)
//                     |                          |
//                     +-------lifetime-----------+--> Exploded (expired)
#pragma once
#include <vector>

#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/values/enum_names.h"

namespace cb {

class BaseEnemyController;

class MinionDarkTrapComponent : public PooledObject<MinionDarkTrapComponent> {
public:
    CB_MEMBER_ENUM(EState, int32_t, Idle = 0, Activated = 1, Moving = 2, Exploded = 3)

    static constexpr float kMinArrivalDistance = 0.001f;

    // Template values: the child visuals that draw the detection circle, and their diameter at scale 1.
    std::vector<engine::Ref<engine::Node>> _detectionVisuals;
    float _detectionVisualBaseSize = 2;
    FIELDS(_detectionVisuals, _detectionVisualBaseSize)

    // Raised when the trap arms, when it explodes (the list is valid only during the call) and when
    // its lifetime ends without a blast.
    engine::Signal<MinionDarkTrapComponent*> OnActivated;
    engine::Signal<engine::Vec2, const std::vector<BaseEnemyController*>&, MinionDarkTrapComponent*>
        OnExploded;
    engine::Signal<MinionDarkTrapComponent*> OnExpired;

    void Initialize(float activationDelay, float lifetime, float detectionRadius, float explosionRadius,
                    float visualScale, float pollInterval, float moveSpeed, float collisionThreshold,
                    bool drawGizmos, engine::Color detectionGizmoColor, engine::Color explosionGizmoColor);
    // Arms at once, as the end of the activation delay does.
    void Activate();
    bool TryFindEnemyInDetection(BaseEnemyController*& enemy) const;
    void Explode();
    void Expire();

    void OnSpawn() override;
    void OnDespawn() override;

    EState State() const { return _state; }
    bool IsActivated() const { return _state == EState::Activated || _state == EState::Moving; }
    bool IsExploded() const { return _state == EState::Exploded; }
    float ExplosionRadius() const { return _explosionRadius; }
    float DetectionRadius() const { return _detectionRadius; }
    float CollisionThreshold() const { return _collisionThreshold; }
    float VisualScale() const { return _visualScale; }

private:
    void Update() override;

    void StepIdle(float dt);
    void StepActivated(float dt);
    void StepMoving(float dt);
    bool TryFindEnemyInRadius(float radius, BaseEnemyController*& enemy) const;
    void BeginExplosionMove(BaseEnemyController* enemy);
    bool UpdateMove(float dt, engine::Vec2 point);
    bool PollCollisionAndExplode(float dt);
    void ApplyDetectionVisualScale();
    void SetDetectionVisualsActive(bool on);

    EState _state = EState::Idle;
    float _activationDelay = 1;
    float _lifetime = 0;
    float _detectionRadius = 0;
    float _explosionRadius = 0;
    float _visualScale = 1;
    float _pollInterval = 0.05f;
    float _moveSpeed = 6;
    float _collisionThreshold = 0.5f;
    float _idleElapsed = 0;
    float _activeElapsed = 0;
    float _pollAccumulator = 0;
    float _collisionPollAccumulator = 0;
    bool _drawGizmos = false;
    engine::Color _detectionGizmoColor;
    engine::Color _explosionGizmoColor;
    engine::Vec2 _moveDestination;
    engine::Ref<BaseEnemyController> _moveTargetEnemy;
    uint32_t _moveTargetVersion = 0;
    float _moveStartTime = 0;
    engine::Vec2 _moveStartPosition;
};

}  // namespace cb
