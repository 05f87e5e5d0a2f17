// The Drifter's small flying body: dropped at a point, it flies straight in a random direction,
// reflects off the walls and the bunker's edge, harms the enemies within its small radius for a
// quarter of the unit's damage and goes back to its pool when its short lifetime ends. It carries
// no card effects.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "battle/damage/damage_types.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/units/vessel/vessel_controller.h"
#include "battle/units/vessel/vessel_field.h"
#include "battle/units/vessel/vessel_skin_visuals.h"
#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"

namespace engine {
// Forward declarations are enough here because the header uses these engine classes only through
// pointers and Ref handles. Code that calls their members has to include the full headers itself.
class Collider;
class Node;
}  // namespace engine

namespace cb {

class StageManager;

// The class passes itself to PooledObject, so one body serves many flights. The initial values of
// the fields below hold only for a newly constructed body; whatever belongs to one flight has to
// be set again for the next.
class SmallVesselController : public PooledObject<SmallVesselController>, public IVesselSkinnable {
public:
    static constexpr float FlipDeadzone = 0.05f;
    static constexpr int InitialPointCapacity = 8;
    static constexpr int MaxPointCapacity = 64;
    static constexpr float kDamageShare = 0.25f;
    static constexpr float kHitVolume = 0.2f;
    static constexpr float kBoundsMargin = 2;
    static constexpr float kGasScale = 0.4f;

    engine::Ref<engine::Node> _expandGasEffect;
    engine::Ref<engine::Node> _defaultVisual;
    std::vector<engine::Ref<engine::Node>> _skinVisuals;
    std::vector<std::string> _skinVisualIds;
    FIELDS(_expandGasEffect, _defaultVisual, _skinVisuals, _skinVisualIds)

    SmallVesselController() = default;
    // Declaring this constructor suppresses the implicit default one, which is why the line above
    // asks for it explicitly. A new member is copied only if the definition of this constructor
    // names it.
    SmallVesselController(const SmallVesselController& other);

    void Initialize(float damage, float damageRadius, float moveSpeed, float duration, float damageInterval,
                    engine::Vec2 direction, VesselController* vesselController, EUnitRaceType unitRace,
                    const DamageResult& damageResult);
    // Stores the factor and replaces the previous one, so two calls with 1.5 leave 1.5 and not
    // 2.25. It does not touch _currentDuration.
    void ApplySmallVesselLifetimeMultiplier(float multiplier) { _smallVesselLifetimeMultiplier = multiplier; }
    void DeactivateVessel();
    void ApplySkin(const std::optional<std::string>& skinId) override { _look.ApplySkin(skinId); }
    const std::optional<std::string>& GetCurrentSkinId() const override { return _look.CurrentSkinId(); }

    // Both tests are needed: the flag alone may still be set on a body that has been destroyed.
    bool IsActive() const { return _isActive && !IsDestroyed(); }
    // The Drifter flying it now: a pooled small vessel may have gone back and out again for another.
    const VesselController* Owner() const { return _vesselController.Get(); }
    float CurrentDamage() const { return _currentDamage; }
    float CurrentDamageRadius() const { return _currentDamageRadius; }
    float CurrentDuration() const { return _currentDuration; }
    engine::Vec2 MoveDirection() const { return _moveDirection; }
    int32_t ReflectionCount() const { return _reflectionCount; }
    // The skin state lives entirely in _look. This getter and the two skin overrides above only
    // forward to it, so they cannot disagree about the current skin.
    engine::Node* ActiveVisual() const { return _look.ActiveVisual(); }

    void OnSpawn() override;
    void OnDespawn() override;
    void OnContactBegin(engine::Ref<engine::Collider> other);
    void OnContactEnd(engine::Ref<engine::Collider> other);

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void Move();
    void CheckBounds();
    void TickHits();
    void Reflect(engine::Collider* collider);
    void StopEffects();
    bool OwnerOpponent() const;

    engine::Vec2 _moveDirection;
    float _currentDamage = 0;
    float _currentDamageRadius = 0;
    float _currentMoveSpeed = 0;
    float _currentDuration = 0;
    float _currentDamageInterval = 0;
    // Read through Owner(), which VesselController::Cleanup compares with itself before it takes a
    // body back. It must name the Drifter of the present flight, or one unit would pull in
    // another's vessel.
    engine::Ref<VesselController> _vesselController;
    engine::LayerMask _wallLayerMask;
    engine::LayerMask _baseLayerMask;
    int _wallLayer = -1;
    int _baseLayer = -1;
    engine::Vec2 _lastValidPosition;
    float _wallPenetrationCheckTime = 0.5f;
    float _lastWallCheckTime = 0;
    bool _startedInsideBase = false;
    bool _hasExitedBase = false;
    float _spawnTime = 0;
    std::vector<vessel_field::EnemyStamp> _enemyLastDamageTime;
    int32_t _reflectionCount = 0;
    // False until the body is put to use, so IsActive() reports a newly constructed one as idle.
    bool _isActive = false;
    EUnitRaceType _unitRace = EUnitRaceType::None;
    DamageResult _storedDamageResult;
    // One is the neutral factor: a body that is never given a multiplier keeps its duration
    // unscaled.
    float _smallVesselLifetimeMultiplier = 1;
    std::vector<engine::ColliderId> _overlapPointResults;
    DetectionManager::EnemyList _detectedSnapshotBuffer;
    std::vector<engine::Collider*> _cachedColliderBuffer;
    engine::Ref<StageManager> _stageManager;
    engine::Ref<DetectionManager> _detectionManager;
    VesselSkinLook _look;
};

}  // namespace cb
