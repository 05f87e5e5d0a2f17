// The Drifter's flying area body. One is the unit's main vessel, which waits on the unit between
// attacks and returns to it after every flight; the others are split and extra vessels, which fly
// once and go back to their pool. Launched inside the bunker area it climbs straight up until it
// leaves it; outside it heads for an enemy and then flies straight, reflecting off the walls and
// the bunker's edge. Every frame it harms the enemies within its radius, each at most once per
// damage interval, and counts its hits for the card effects the unit hands it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/damage/damage_types.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/vessel/radiation_trail.h"
#include "battle/units/vessel/vessel_field.h"
#include "battle/units/vessel/vessel_skin_visuals.h"
#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace cb {

class DamageCalculationManager;
class StageManager;
class VesselController;

// A use runs in a fixed order: the spawn clears the body, Initialize and the feature switches set
// it up, LaunchVessel starts the flight, and the end of the flight either parks it as Waiting or
// releases it to the pool. The main vessel repeats the launch without a new spawn, so what the
// switches set stays with it.
class MovingVesselController : public PooledObject<MovingVesselController>, public IVesselSkinnable {
public:
    // Where the vessel is, which decides what a frame does. Hovering is no state of its own but
    // the flag isInStationaryState, which applies both inside and outside the base.
    enum class EMovingVesselState { Waiting = 0, InsideBase = 1, OutsideBase = 2 };

    static constexpr float FlipDeadzone = 0.05f;
    static constexpr int InitialPointCapacity = 8;
    static constexpr int MaxPointCapacity = 64;
    // Seconds between two measurements of the direction to the target; the turn itself runs every
    // frame.
    static constexpr float HomingUpdateInterval = 0.05f;
    // Radians per second, so a half turn takes about 0.4 seconds.
    static constexpr float HomingTurnRate = 8;
    // A squared distance, compared with LengthSquared to spare the root: 0.04 stands for 0.2
    // units.
    static constexpr float HomingDeadZoneSqr = 0.04f;
    static constexpr float kTrailPointInterval = 0.2f;
    static constexpr float kSpeedBoostAfterSeconds = 1;
    static constexpr float kIgniteDamageShare = 0.25f;
    static constexpr int kRelicExplosionBufferSize = 32;

    // The card effect state of a flight, reset from Default when the vessel is taken from its pool.
    struct CardEffectSettings {
        bool radiationTrailEnabled = false;
        float radiationTrailDuration = 2;
        float trailDamageMultiplier = 0.5f;
        float additionalTrailDuration = 0;
        bool speedIncreaseWhenNotAttacking = false;
        // Added to 1 when boosted: 0.8 means 1.8 times the normal speed.
        float speedIncreaseMultiplier = 0.8f;
        // Worked out anew by UpdateSpeedBoost on each frame outside the base, and read by the next
        // Move.
        bool isCurrentlySpeedBoosted = false;
        bool damageStackOnHitEnabled = false;
        int32_t hitCountForDamageStack = 20;
        float damageStackPercent = 0.2f;
        float maxDamageStack = 2;
        int32_t currentHitCount = 0;
        // A factor, so 1 is the neutral value; every launch starts from it again.
        float currentDamageStackMultiplier = 1;
        bool shockwaveOnHitEnabled = false;
        int32_t hitCountForShockwave = 20;
        // Shared by both shockwave effects. Zero means not set yet, which lets
        // EnableChipShockwaveOnHit fill in its own radius.
        float shockwaveRadius = 0;
        int32_t currentShockwaveHitCount = 0;
        bool chipShockwaveEnabled = false;
        int32_t chipShockwaveHitThreshold = 0;
        int32_t chipCurrentHitCount = 0;
        bool wallBounceStackEnabled = false;
        // In percent, divided by 100 for each bounce: 10 adds 0.1 to the multiplier.
        float wallBounceStackPercent = 0;
        // In percent above the normal damage: 50 caps the multiplier at 1.5.
        float maxWallBounceStack = 0;
        float currentWallBounceMultiplier = 1;
        float sizeMultiplier = 1;
        // Seconds of hover after the timed flight. At zero the vessel returns as soon as its
        // duration is over.
        float stationaryTime = 0;
        float igniteChance = 0;
        // Set by EnterStationaryState and cleared by the next launch or spawn. While it holds,
        // Move does nothing.
        bool isInStationaryState = false;
        float stationaryStartTime = 0;
        bool penetratingShotsEnabled = false;
        int32_t penetratingShotsCount = 0;
        int32_t penetratingShotsHitThreshold = 15;
        int32_t penetratingShotsHitCount = 0;
        bool splitEnabled = false;
        int32_t splitCount = 0;
        // Limits a flight to one split; the launch clears it.
        bool hasSplit = false;
        // Decides how the flight ends: release to the pool instead of the return to the unit. A
        // launch does not clear it, a spawn does.
        bool isSplitVessel = false;
        bool smallVesselSpawnEnabled = false;
        int32_t smallVesselCount = 0;
        float smallVesselSpawnInterval = 3;
        float lastSmallVesselSpawnTime = 0;
        // Besides choosing the weakest enemy, this switches on homing and a new pick when the
        // target is lost. Without it the target is picked once and the heading is not corrected
        // toward it.
        bool prioritizeLowestHealth = false;

        // Declared here and defined in the source file, because the struct is not yet complete
        // inside its own body.
        static const CardEffectSettings Default;
    };

    // Template parts: the four child effects, the radiation field template by path, the looks.
    engine::Ref<engine::Node> _expandGasEffect;
    engine::Ref<engine::Node> _radiationTrailEffect;
    // Shown in place of _radiationTrailEffect when additional trail time is set.
    engine::Ref<engine::Node> _radiationTrailEffect2;
    engine::Ref<engine::Node> _defensiveShieldEffect;
    std::string _radiationFieldController;
    engine::Ref<engine::Node> _defaultVisual;
    std::vector<engine::Ref<engine::Node>> _skinVisuals;
    std::vector<std::string> _skinVisualIds;
    // The same parts are listed by hand in the copy constructor; a new part belongs in both.
    FIELDS(_expandGasEffect, _radiationTrailEffect, _radiationTrailEffect2, _defensiveShieldEffect,
           _radiationFieldController, _defaultVisual, _skinVisuals, _skinVisualIds)

    MovingVesselController() = default;
    // Written out so that a copy takes the template parts and leaves the flight state at its
    // defaults.
    MovingVesselController(const MovingVesselController& other);

    // Called by the unit.
    void Initialize(float damage, float damageRadius, float moveSpeed, float duration, float damageInterval,
                    engine::Vec2 waitingPosition, VesselController* vesselController, EUnitRaceType unitRace,
                    const DamageResult& damageResult);
    // The direction is used at once only when the launch starts outside the base; inside it the
    // vessel climbs first. The target may be null.
    void LaunchVessel(engine::Vec2 direction, BaseEnemyController* target);
    // Call it after the spawn, which resets the mark, and before the flight can end, when the mark
    // is read.
    void MarkAsSplitVessel() { _cardEffects.isSplitVessel = true; }
    // The point the main vessel waits at and comes back to, kept on its unit as the unit moves.
    void SetWaitingPosition(engine::Vec2 position) { _waitingPosition = position; }
    void SetRelicTimedDamageBonus(float percentPerStep, float stepInterval);
    void ReturnToWaiting();
    // Open to callers as well as to the end of the flight. The hold lasts for stationaryTime,
    // counted from this call.
    void EnterStationaryState();
    void ApplySkin(const std::optional<std::string>& skinId) override;
    const std::optional<std::string>& GetCurrentSkinId() const override { return _look.CurrentSkinId(); }

    // Feature switches of the unit's effect transfer.
    void EnableSmallVesselSpawn(int32_t count, float interval);
    void EnableRadiationTrail(float duration, float damageMultiplier);
    void EnableRadiationFieldOnHit(int32_t hitThreshold, int32_t count, float duration, float spawnRadius,
                                   float fieldRadius, float vfxScalePerRadius, float damageMultiplier);
    void EnableSpeedIncreaseWhenNotAttacking(float multiplier);
    void EnableDamageStackOnHit(int32_t hitCount, float stackPercent, float maxStack);
    void EnableShockwaveOnHit(int32_t hitCount, float radius);
    void EnableChipShockwaveOnHit(int32_t hitThreshold, float radius);
    void EnableWallBounceStack(float stackPercent, float maxStack);
    void ApplyMovingVesselSize(float multiplier);
    void ApplyStationaryTime(float seconds) { _cardEffects.stationaryTime = seconds; }
    void ApplyIgniteChance(float chance) { _cardEffects.igniteChance = chance; }
    void ApplyAdditionalTrailDuration(float seconds);
    void ApplyPenetratingShots(int32_t shotCount);
    void EnableSplitOnHalfDuration(int32_t splitCount);
    void EnablePrioritizeLowestHealth() { _cardEffects.prioritizeLowestHealth = true; }
    void EnableRelicShieldDamageBonus(float percent);
    void EnableRelicExplosion(float damagePercent, float radiusPercent);
    void EnableRelicVisuals();

    // Read by the unit and the tests.
    bool IsActive() const { return _currentState != EMovingVesselState::Waiting && !IsDestroyed(); }
    EMovingVesselState CurrentState() const { return _currentState; }
    const CardEffectSettings& CardEffects() const { return _cardEffects; }
    engine::Vec2 MoveDirection() const { return _moveDirection; }
    // May be null, or an enemy that has died or been reused since the pick; only UpdateTargeting
    // compares the spawn version.
    BaseEnemyController* CurrentTarget() const { return _currentTarget.Get(); }
    int32_t ReflectionCount() const { return _reflectionCount; }
    float CurrentDamage() const { return _currentDamage; }
    float CurrentDamageRadius() const { return _currentDamageRadius; }
    float CurrentDuration() const { return _currentDuration; }
    size_t TrailPointCount() const { return _radiationTrails.size(); }
    engine::Node* ActiveVisual() const { return _look.ActiveVisual(); }
    int FacingSign() const { return _look.FacingSign(); }

    void OnSpawn() override;
    void OnDespawn() override;
    // Connected to the collider's trigger signals in Awake. Both test for a null collider before
    // reading its layer.
    void OnContactBegin(engine::Ref<engine::Collider> other);
    void OnContactEnd(engine::Ref<engine::Collider> other);

private:
    void Awake() override;
    void Update() override;

    // The flight.
    float FlightTime() const { return Now() - _spawnTime; }
    void UpdateFlight();
    // A frame of the flight in each of its places: hovering or flying within the base, and outside it.
    void HoverInsideBase();
    void FlyInsideBase();
    void FlyOutsideBase(bool hovering);
    void Move();
    void UpdateSpeedBoost();
    void CheckBounds();
    void UpdateTargeting();
    void PickTarget();
    void HomeOnTarget();
    void Reflect(engine::Collider* collider);
    void CheckSplit();
    void CheckEndOfFlight();
    void ReturnToWaitingImmediately();
    void FinishSplitFlight();
    bool HoverOver() const;

    // Hits and what they drive (moving_vessel_hits.cpp).
    void TickHits();
    void HitEnemy(DamageCalculationManager& calculator, const engine::Ref<BaseEnemyController>& handle,
                  float now);
    void FireHitCounters();
    float HitPercentageModifier() const;
    float TimedDamageBonus() const;
    void PlayHitEffects(engine::Vec2 at);
    void TriggerShockwave();
    void FirePenetratingShots();
    void SpawnRadiationFields();
    void Split();
    void DropSmallVessels();
    void TriggerRelicExplosion();
    void StopEffects();
    void SetEffect(engine::Node* effect, bool on);

    // The trail (moving_vessel_trail.cpp).
    void UpdateTrail();
    void CreateRadiationTrail();
    void ApplyRadiationTrailDamage(const RadiationTrailPoint& trailPoint);
    void CleanupExpiredTrails();

    bool OwnerOpponent() const;
    float OwnerDamageModifierBonus() const;

    // The current heading, changed by targeting, homing, bounces and wall recovery. Move
    // multiplies it by the speed, so a length other than 1 would change how fast the vessel flies.
    engine::Vec2 _moveDirection;
    // The launch direction; it becomes the heading only if the launch starts outside the base.
    engine::Vec2 _targetDirection;
    float _currentDamage = 0;
    float _currentDamageRadius = 0;
    float _currentMoveSpeed = 0;
    float _currentDuration = 0;
    float _currentDamageInterval = 0;
    EMovingVesselState _currentState = EMovingVesselState::Waiting;
    // Can be empty after a despawn, so each use tests it first.
    engine::Ref<VesselController> _vesselController;
    engine::Vec2 _waitingPosition;
    // Says that the pick for this stretch of flight has been made, not that an enemy was found.
    bool _hasTargetedEnemy = false;
    engine::Ref<BaseEnemyController> _currentTarget;
    // The target's spawn version at the time of the pick; a different one later means the object
    // has begun another life.
    uint32_t _currentTargetVersion = 0;
    engine::LayerMask _wallLayerMask;
    engine::LayerMask _baseLayerMask;
    // Both layer indexes are -1 until Awake looks them up.
    int _wallLayer = -1;
    int _baseLayer = -1;
    // Recorded at the launch, at each bounce and whenever CheckBounds finds that no recovery is
    // needed.
    engine::Vec2 _lastValidPosition;
    // Seconds between two looks at the walls.
    float _wallPenetrationCheckTime = 0.1f;
    float _lastWallCheckTime = 0;
    float _spawnTime = 0;
    float _lastTrailTime = 0;
    // Starts at the launch time, so the wait for the speed boost does not begin in the past.
    float _lastAttackTime = 0;
    float _relicTimedDamagePercentPerStep = 0;
    // Zero until SetRelicTimedDamageBonus is called, and above zero after it.
    float _relicTimedDamageStepInterval = 0;
    bool _relicHitVfxEnabled = false;
    bool _relicExplosionEnabled = false;
    float _relicExplosionDamagePercent = 0;
    float _relicExplosionRadiusPercent = 0;
    bool _relicShieldDamageBonusEnabled = false;
    float _relicShieldDamageBonusPercent = 0;
    // Cleared on spawn together with the trail's list below, but not by LaunchVessel.
    std::vector<vessel_field::EnemyStamp> _enemyLastDamageTime;
    std::vector<vessel_field::EnemyStamp> _enemyLastTrailDamageTime;
    std::vector<RadiationTrailPoint> _radiationTrails;
    int32_t _reflectionCount = 0;
    EUnitRaceType _unitRace = EUnitRaceType::None;
    DamageResult _storedDamageResult;
    CardEffectSettings _cardEffects;
    // Kept outside CardEffectSettings, so OnSpawn has to switch it off by itself.
    bool _radiationFieldOnHitEnabled = false;
    int32_t _radiationFieldHitThreshold = 0;
    int32_t _radiationFieldCurrentHitCount = 0;
    // At least 1, as EnableRadiationFieldOnHit raises smaller counts.
    int32_t _radiationFieldCount = 1;
    float _radiationFieldDuration = 0;
    float _radiationFieldSpawnRadius = 0;
    float _radiationFieldRadius = 0;
    float _radiationFieldVfxScalePerRadius = 1;
    float _radiationFieldDamageMultiplier = 1;
    std::vector<engine::ColliderId> _overlapPointResults;
    // This list and the next are working space that PickTarget refills on each call; do not rely
    // on their contents between calls.
    DetectionManager::EnemyList _cachedEnemiesSnapshot;
    DetectionManager::EnemyList _cachedAliveEnemies;
    std::vector<engine::Collider*> _cachedColliderBuffer;
    std::vector<engine::ColliderId> _relicExplosionBuffer;
    // Looked up in Awake and again on use while still empty, so the vessel can wake before the
    // manager exists.
    engine::Ref<StageManager> _stageManager;
    engine::Ref<DetectionManager> _detectionManager;
    engine::Ref<engine::Collider> _collider;
    float _lastHomingUpdateTime = 0;
    // The direction homing turns toward, renewed at each pick and every HomingUpdateInterval;
    // _moveDirection follows it at the limited turn rate.
    engine::Vec2 _desiredDirection;
    VesselSkinLook _look;
};

}  // namespace cb
