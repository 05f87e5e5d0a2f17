// The moving vessel's life: the pool's hand-outs, the launch, the flight by state, the bounds and
// wall bounces, the targeting and homing, the hover and the return.
#include "battle/units/vessel/moving_vessel_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/vessel/vessel_controller.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "services/audio/audio_utils.h"

namespace cb {

// The string names the six template parts that are node references; the two text parts,
// _radiationFieldController and _skinVisualIds, are not in it. The compiler does not tie these
// names to the fields, so a renamed part has to be renamed here by hand.
REGISTER_COMPONENT(MovingVesselController,
                   "_expandGasEffect _radiationTrailEffect _radiationTrailEffect2 _defensiveShieldEffect "
                   "_defaultVisual _skinVisuals");

// Holds the in-class initial values of the settings. OnSpawn copies it over the vessel's own,
// which clears every card switch in one step.
const MovingVesselController::CardEffectSettings MovingVesselController::CardEffectSettings::Default{};

namespace {

constexpr engine::Vec2 kUp{0, 1};
// Four quarter turns, about 6.2832 radians, the period by which angle differences are wrapped.
constexpr float kFullTurnRadians = 1.5707964f * 4;

// Turns `from` toward `to` by at most `maxRadians`, keeping its length.
engine::Vec2 RotateTowards(engine::Vec2 from, engine::Vec2 to, float maxRadians) {
    // The length is taken first because the result is rebuilt from an angle alone and has to be
    // scaled back to it.
    const float length = from.Length();
    // A zero vector has no angle, so without a heading on either side the old direction is kept.
    if (length <= 0 || to == engine::Vec2{}) return from;
    const float a = std::atan2(from.y, from.x);
    const float b = std::atan2(to.y, to.x);
    // The remainder brings the difference into half a turn either way, so the turn takes the short
    // side. From 3.0 to -3.0 radians the plain difference is -6.0, but the wrapped one is about
    // 0.28, a small step onward across the half-turn mark.
    float delta = std::remainder(b - a, kFullTurnRadians);
    delta = std::clamp(delta, -maxRadians, maxRadians);
    const float angle = a + delta;
    return {std::cos(angle) * length, std::sin(angle) * length};
}

}  // namespace

// Copies only the template parts. Flight state, timers, target, buffers and manager references
// start from their member defaults, so a copy shares no flight with its template. A new template
// part has to be added here as well as to FIELDS, or copies come out without it.
MovingVesselController::MovingVesselController(const MovingVesselController& other)
    : PooledObject<MovingVesselController>(other),
      IVesselSkinnable(other),
      _expandGasEffect(other._expandGasEffect),
      _radiationTrailEffect(other._radiationTrailEffect),
      _radiationTrailEffect2(other._radiationTrailEffect2),
      _defensiveShieldEffect(other._defensiveShieldEffect),
      _radiationFieldController(other._radiationFieldController),
      _defaultVisual(other._defaultVisual),
      _skinVisuals(other._skinVisuals),
      _skinVisualIds(other._skinVisualIds) {}

// Resolves the layers that the contact callbacks compare against and the mask that LaunchVessel
// tests the base with, then hooks the collider up. The manager references may stay empty here:
// PickTarget and OnContactBegin look again when theirs is.
void MovingVesselController::Awake() {
    PooledObject::Awake();
    _wallLayer = vessel_field::LayerIndexOf("Wall");
    _baseLayer = vessel_field::LayerIndexOf("Base");
    _wallLayerMask = engine::LayerMask::Of(_wallLayer);
    _baseLayerMask = engine::LayerMask::Of(_baseLayer);
    // These buffers are filled again and again during flights; reserving once spares allocations
    // until a battle outgrows the sizes.
    _overlapPointResults.reserve(InitialPointCapacity);
    _cachedEnemiesSnapshot.reserve(64);
    _cachedAliveEnemies.reserve(64);
    _cachedColliderBuffer.reserve(8);
    _stageManager = Managers::Find<StageManager>();
    _detectionManager = Managers::Find<DetectionManager>();
    _look.SetUp(_defaultVisual.Get(), _skinVisuals, _skinVisualIds);
    // Without a collider no contact is reported, and contacts are what drive the bounces and the
    // step from InsideBase to OutsideBase.
    if (auto* collider = GetNode()->GetComponent<engine::Collider>()) {
        _collider = engine::Ref<engine::Collider>(collider);
        // A trigger reports overlaps without pushing the body, which leaves the bounce to Reflect
        // and the motion to Move.
        collider->SetTrigger(true);
        collider->OnTriggerEnter().Connect(this, &MovingVesselController::OnContactBegin);
        collider->OnTriggerExit().Connect(this, &MovingVesselController::OnContactEnd);
    }
}

// ---- The pool ----

void MovingVesselController::OnSpawn() {
    // Everything an earlier use left behind is wiped here, since a pooled body keeps its members
    // between uses.
    if (!GetNode()->ActiveSelf()) GetNode()->SetActive(true);
    _currentState = EMovingVesselState::Waiting;
    _reflectionCount = 0;
    _radiationTrails.clear();
    _currentTarget = {};
    _hasTargetedEnemy = false;
    // Stamps from the last use would otherwise count toward the damage interval of the new one.
    _enemyLastDamageTime.clear();
    _enemyLastTrailDamageTime.clear();
    // ApplyMovingVesselSize writes the scale onto the node, so resetting the settings alone would
    // leave the old size visible.
    GetNode()->SetLocalScale(1);
    // This also clears isSplitVessel, so MarkAsSplitVessel and the Enable and Apply calls must
    // come after the spawn, not before it.
    _cardEffects = CardEffectSettings::Default;
    // The radiation field and relic switches live outside CardEffectSettings and are not covered
    // by the copy above. A new switch kept outside that struct needs its own reset here.
    _radiationFieldOnHitEnabled = false;
    _radiationFieldCurrentHitCount = 0;
    _spawnTime = _lastTrailTime = _lastAttackTime = _lastWallCheckTime = 0;
    _relicTimedDamagePercentPerStep = _relicTimedDamageStepInterval = 0;
    _relicHitVfxEnabled = _relicExplosionEnabled = _relicShieldDamageBonusEnabled = false;
    _relicExplosionDamagePercent = _relicExplosionRadiusPercent = _relicShieldDamageBonusPercent = 0;
    _lastValidPosition = _moveDirection = _targetDirection = {};
    GetNode()->SetLocalRotation(0);
    SetEffect(_expandGasEffect.Get(), false);
    SetEffect(_radiationTrailEffect.Get(), false);
    SetEffect(_radiationTrailEffect2.Get(), false);
    SetEffect(_defensiveShieldEffect.Get(), false);
    _look.Reset();
}

void MovingVesselController::OnDespawn() {
    // An exception from StopEffects must not skip the steps below, which deactivate the node and
    // let go of the owner.
    try {
        StopEffects();
    } catch (const std::exception&) {
        // The object goes off below all the same.
    }
    // Switched off one by one even after StopEffects, which may have thrown before it got to them.
    SetEffect(_expandGasEffect.Get(), false);
    SetEffect(_radiationTrailEffect.Get(), false);
    SetEffect(_radiationTrailEffect2.Get(), false);
    SetEffect(_defensiveShieldEffect.Get(), false);
    GetNode()->SetActive(false);
    // With the owner dropped, OwnerOpponent answers false until the next Initialize.
    _vesselController = {};
    _radiationTrails.clear();
    _currentState = EMovingVesselState::Waiting;
    _relicTimedDamagePercentPerStep = _relicTimedDamageStepInterval = 0;
}

// ---- Set-up by the unit ----

void MovingVesselController::Initialize(float damage, float damageRadius, float moveSpeed, float duration,
                                        float damageInterval, engine::Vec2 waitingPosition,
                                        VesselController* vesselController, EUnitRaceType unitRace,
                                        const DamageResult& damageResult) {
    // Only stores the numbers of the coming flight and parks the vessel; LaunchVessel starts it.
    // The card settings are not touched, so switches set before this call stay on.
    _currentDamage = damage;
    _currentDamageRadius = damageRadius;
    _currentMoveSpeed = moveSpeed;
    _currentDuration = duration;
    _currentDamageInterval = damageInterval;
    _waitingPosition = waitingPosition;
    _vesselController = engine::Ref<VesselController>(vesselController);
    _unitRace = unitRace;
    _storedDamageResult = damageResult;
    _currentState = EMovingVesselState::Waiting;
    GetNode()->SetPosition(waitingPosition);
    GetNode()->SetLocalRotation(0);
}

void MovingVesselController::SetRelicTimedDamageBonus(float percentPerStep, float stepInterval) {
    _relicTimedDamagePercentPerStep = percentPerStep;
    // Zero or a negative interval becomes 1, so the stored step is above zero after this call.
    _relicTimedDamageStepInterval = stepInterval > 0 ? stepInterval : 1;
}

void MovingVesselController::ApplySkin(const std::optional<std::string>& skinId) { _look.ApplySkin(skinId); }

// ---- Feature switches ----

void MovingVesselController::EnableSmallVesselSpawn(int32_t count, float interval) {
    // No timer starts here: LaunchVessel sets lastSmallVesselSpawnTime, so the interval counts
    // from the launch.
    _cardEffects.smallVesselCount = count;
    _cardEffects.smallVesselSpawnInterval = interval;
    _cardEffects.smallVesselSpawnEnabled = true;
}

void MovingVesselController::EnableRadiationTrail(float duration, float damageMultiplier) {
    _cardEffects.radiationTrailDuration = duration;
    _cardEffects.trailDamageMultiplier = damageMultiplier;
    _cardEffects.radiationTrailEnabled = true;
    // Outside the base the effect shows at once. A vessel that is still waiting gets it from
    // LaunchVessel, which reads the switch set above.
    if (_currentState == EMovingVesselState::OutsideBase) SetEffect(_radiationTrailEffect.Get(), true);
}

void MovingVesselController::EnableRadiationFieldOnHit(int32_t hitThreshold, int32_t count, float duration,
                                                       float spawnRadius, float fieldRadius,
                                                       float vfxScalePerRadius, float damageMultiplier) {
    _radiationFieldHitThreshold = hitThreshold;
    // At least one field is kept: 0 and -3 both become 1, while 3 stays 3.
    _radiationFieldCount = count < 2 ? 1 : count;
    _radiationFieldDuration = duration;
    _radiationFieldSpawnRadius = spawnRadius;
    _radiationFieldRadius = fieldRadius;
    _radiationFieldVfxScalePerRadius = vfxScalePerRadius;
    _radiationFieldDamageMultiplier = damageMultiplier;
    _radiationFieldOnHitEnabled = true;
    // Enabling the effect again starts the count toward the threshold from zero.
    _radiationFieldCurrentHitCount = 0;
}

void MovingVesselController::EnableSpeedIncreaseWhenNotAttacking(float multiplier) {
    // The value is the share added on top of the normal speed, not the whole factor; Move adds the
    // 1.
    _cardEffects.speedIncreaseMultiplier = multiplier;
    _cardEffects.speedIncreaseWhenNotAttacking = true;
}

void MovingVesselController::EnableDamageStackOnHit(int32_t hitCount, float stackPercent, float maxStack) {
    // Only the settings are stored. The running count and multiplier are restarted by
    // LaunchVessel, at 0 and 1.
    _cardEffects.hitCountForDamageStack = hitCount;
    _cardEffects.damageStackPercent = stackPercent;
    _cardEffects.maxDamageStack = maxStack;
    _cardEffects.damageStackOnHitEnabled = true;
}

void MovingVesselController::EnableShockwaveOnHit(int32_t hitCount, float radius) {
    _cardEffects.hitCountForShockwave = hitCount;
    _cardEffects.shockwaveRadius = radius;
    _cardEffects.shockwaveOnHitEnabled = true;
}

void MovingVesselController::EnableChipShockwaveOnHit(int32_t hitThreshold, float radius) {
    _cardEffects.chipShockwaveHitThreshold = hitThreshold;
    _cardEffects.chipShockwaveEnabled = true;
    // Both shockwave effects share one radius, and the one from EnableShockwaveOnHit wins in
    // either order. A chip radius of 2 followed by a shockwave radius of 3 gives 3, and so does
    // the reverse, because this line fills only an unset radius.
    if (_cardEffects.shockwaveRadius == 0) _cardEffects.shockwaveRadius = radius;
}

void MovingVesselController::EnableWallBounceStack(float stackPercent, float maxStack) {
    _cardEffects.wallBounceStackPercent = stackPercent;
    _cardEffects.maxWallBounceStack = maxStack;
    _cardEffects.wallBounceStackEnabled = true;
}

void MovingVesselController::ApplyMovingVesselSize(float multiplier) {
    _cardEffects.sizeMultiplier = multiplier;
    // Scales the node at once, even in flight. _currentDamageRadius is not changed here.
    GetNode()->SetLocalScale(multiplier);
}

void MovingVesselController::ApplyAdditionalTrailDuration(float seconds) {
    _cardEffects.additionalTrailDuration = seconds;
    // A waiting vessel only keeps the number, since LaunchVessel chooses between the two trail
    // effects by it. In flight the choice has already been made, so the effects are swapped below.
    if (!_cardEffects.radiationTrailEnabled || _currentState == EMovingVesselState::Waiting) return;
    SetEffect(_radiationTrailEffect.Get(), false);
    if (seconds > 0) SetEffect(_radiationTrailEffect2.Get(), true);
}

void MovingVesselController::ApplyPenetratingShots(int32_t shotCount) {
    _cardEffects.penetratingShotsCount = shotCount;
    _cardEffects.penetratingShotsEnabled = true;
    // The count toward the next volley starts afresh with the new shot count.
    _cardEffects.penetratingShotsHitCount = 0;
}

void MovingVesselController::EnableSplitOnHalfDuration(int32_t splitCount) {
    // hasSplit is left alone here; LaunchVessel clears it, which allows one split per flight.
    _cardEffects.splitCount = splitCount;
    _cardEffects.splitEnabled = true;
}

void MovingVesselController::EnableRelicShieldDamageBonus(float percent) {
    _relicShieldDamageBonusPercent = percent;
    _relicShieldDamageBonusEnabled = true;
}

void MovingVesselController::EnableRelicExplosion(float damagePercent, float radiusPercent) {
    _relicExplosionDamagePercent = damagePercent;
    _relicExplosionRadiusPercent = radiusPercent;
    _relicExplosionEnabled = true;
}

void MovingVesselController::EnableRelicVisuals() {
    _relicHitVfxEnabled = true;
    // Shown at once rather than at the launch, so a waiting vessel wears the shield too.
    SetEffect(_defensiveShieldEffect.Get(), true);
}

// ---- The launch ----

void MovingVesselController::LaunchVessel(engine::Vec2 direction, BaseEnemyController* target) {
    // Starts a flight from wherever the node stands. Initialize must have supplied speed and
    // duration before, and the switches set on the vessel stay on from one launch to the next;
    // only the running values of a flight are restarted.
    _targetDirection = UnitOrZero(direction);
    _currentTarget = engine::Ref<BaseEnemyController>(target);
    // Enemy objects are reused, so the version is kept to tell this life of the enemy from a later
    // one. A null target is allowed and gets version 0.
    _currentTargetVersion = target ? target->SpawnVersion() : 0;
    // Makes the first frame outside the base pick an enemy of its own, replacing the given target.
    // If no enemy is alive then, the given target and direction stand.
    _hasTargetedEnemy = false;
    CardEffectSettings& effects = _cardEffects;
    effects.currentHitCount = 0;
    effects.currentDamageStackMultiplier = 1;
    effects.currentWallBounceMultiplier = 1;
    effects.hasSplit = false;
    effects.isInStationaryState = false;
    effects.stationaryStartTime = 0;
    const engine::Vec2 here = GetNode()->Position();
    // The starting state depends on whether the vessel's own point lies on the base. With an empty
    // base mask the overlap is not asked for and the flight counts as outside.
    if (!_baseLayerMask.IsEmpty() &&
        vessel_field::GetOverlapPointCountNonAlloc(here, _baseLayerMask, _overlapPointResults) > 0) {
        _currentState = EMovingVesselState::InsideBase;
        _moveDirection = kUp;
    } else {
        _currentState = EMovingVesselState::OutsideBase;
        _moveDirection = _targetDirection;
    }
    // One reading of the clock serves every timer, so the duration, the first bounds check and the
    // second without a hit all count from the same moment.
    const float now = Now();
    _spawnTime = _lastTrailTime = _lastAttackTime = _lastWallCheckTime = now;
    effects.lastSmallVesselSpawnTime = now;
    _lastValidPosition = here;
    AudioUtils::RequestPlaySFX("VesselStart", 1, 1);
    SetEffect(_expandGasEffect.Get(), true);
    if (effects.radiationTrailEnabled) {
        // One of the two trail effects is shown, never both: the second when extra trail time is
        // set and the template has that part, otherwise the first.
        if (effects.additionalTrailDuration > 0 && _radiationTrailEffect2)
            SetEffect(_radiationTrailEffect2.Get(), true);
        else
            SetEffect(_radiationTrailEffect.Get(), true);
    }
}

// ---- The flight ----

void MovingVesselController::Update() {
    // A body already handed back to its pool must not fly on, even if it is still updated.
    if (IsReturnedToPool()) return;
    UpdateFlight();
}

bool MovingVesselController::HoverOver() const {
    // The comparison is strict: with a hold of 2 seconds the vessel still hovers at exactly 2 and
    // leaves on the first frame after.
    return Now() - _cardEffects.stationaryStartTime > _cardEffects.stationaryTime;
}

void MovingVesselController::UpdateFlight() {
    // Read once, before the frame's steps. A hover that begins in CheckEndOfFlight therefore takes
    // effect on the next frame, and the current one finishes as flight.
    const bool hovering = _cardEffects.isInStationaryState;
    switch (_currentState) {
        case EMovingVesselState::Waiting:
            // Pinned every frame, so a waiting vessel follows the point that the unit moves
            // through SetWaitingPosition.
            GetNode()->SetPosition(_waitingPosition);
            return;
        case EMovingVesselState::InsideBase:
            if (hovering)
                HoverInsideBase();
            else
                FlyInsideBase();
            return;
        case EMovingVesselState::OutsideBase:
            FlyOutsideBase(hovering);
            return;
    }
}

// Held in place by its card: it strikes where it stands until the hold is over.
void MovingVesselController::HoverInsideBase() {
    // Checked before the hits, so the frame that ends the hold deals no more damage.
    if (HoverOver()) {
        ReturnToWaitingImmediately();
        return;
    }
    TickHits();
    // The state is read again because the flight may be over by the time TickHits returns. Going
    // on would lay trail points for a vessel that is already waiting.
    if (_currentState == EMovingVesselState::Waiting) return;
    UpdateTrail();
}

// Inside the base it flies straight up.
void MovingVesselController::FlyInsideBase() {
    // Set anew each frame, so a heading written by a wall contact or by CheckBounds does not
    // outlast the frame. No target is sought here; that begins once OnContactEnd reports that the
    // base is left.
    _moveDirection = kUp;
    Move();
    CheckBounds();
    TickHits();
    if (_currentState == EMovingVesselState::Waiting) return;
    UpdateTrail();
    CheckSplit();
    CheckEndOfFlight();
}

void MovingVesselController::FlyOutsideBase(bool hovering) {
    // Targeting comes before the move so that a new heading counts in the same frame, and the hits
    // come after it so that they are judged from the new position.
    UpdateTargeting();
    Move();
    CheckBounds();
    TickHits();
    if (_currentState == EMovingVesselState::Waiting) return;
    UpdateTrail();
    UpdateSpeedBoost();
    // Small vessels are dropped only while the timed flight lasts; a hovering vessel drops none.
    if (_cardEffects.smallVesselSpawnEnabled && !hovering && FlightTime() <= _currentDuration)
        DropSmallVessels();
    // While hovering, the flight time no longer decides the end: the split is skipped and only the
    // hold's own timer sends the vessel back.
    if (!hovering) {
        CheckSplit();
        CheckEndOfFlight();
    } else if (HoverOver()) {
        ReturnToWaitingImmediately();
    }
}

void MovingVesselController::Move() {
    if (_cardEffects.isInStationaryState) return;
    float speed = _currentMoveSpeed;
    // With a speed of 5 and a multiplier of 0.8 the boosted speed is 5 * 1.8 = 9.
    if (_cardEffects.isCurrentlySpeedBoosted) speed *= 1 + _cardEffects.speedIncreaseMultiplier;
    engine::Node* node = GetNode();
    // The step is speed times frame time along a direction of unit length, so the distance covered
    // does not depend on the frame rate.
    node->SetPosition(node->Position() + _moveDirection * (speed * engine::Time::Delta()));
    node->SetRotation(vessel_field::UpAlong(_moveDirection));
    _look.UpdateFacing(_moveDirection);
}

// Outside the bunker area the vessel speeds up after a second without a hit.
void MovingVesselController::UpdateSpeedBoost() {
    if (!_cardEffects.speedIncreaseWhenNotAttacking) return;
    // This runs after Move, so a change of speed shows one frame later. The launch sets
    // _lastAttackTime, so a vessel that hits nothing is boosted after its first second, once it is
    // outside.
    _cardEffects.isCurrentlySpeedBoosted = Now() - _lastAttackTime > kSpeedBoostAfterSeconds;
}

void MovingVesselController::CheckBounds() {
    const float now = Now();
    // Looks at the walls at most once per _wallPenetrationCheckTime, 0.1 seconds, rather than on
    // every frame.
    if (now - _lastWallCheckTime < _wallPenetrationCheckTime) return;
    _lastWallCheckTime = now;
    const engine::Vec2 here = GetNode()->Position();
    engine::Vec2 back;
    // Recovery changes only the heading: the vessel flies back by itself and is not moved. The
    // position is recorded as valid only when no recovery is needed.
    if (BattleModes::Of(GameModeType::Vanguard).TryGetWallRecoveryDirection(here, 0, back))
        _moveDirection = back;
    else
        _lastValidPosition = here;
}

// ---- Targeting ----

bool MovingVesselController::OwnerOpponent() const {
    // A vessel whose unit is gone or was never set counts as not the opponent's.
    const VesselController* unit = _vesselController.Get();
    return unit && unit->IsOpponent;
}

void MovingVesselController::UpdateTargeting() {
    // One pick is made on the first frame outside the base, and the flag is set even if no enemy
    // was found. Without the lowest-health card the vessel then holds its heading apart from
    // bounces and wall recovery.
    if (!_hasTargetedEnemy) {
        PickTarget();
        _hasTargetedEnemy = true;
        return;
    }
    if (!_cardEffects.prioritizeLowestHealth) return;
    BaseEnemyController* target = _currentTarget.Get();
    // A reused enemy can be alive again under the same reference. The version check catches this:
    // aimed at version 4 and found at 5, it is another enemy and a new pick is due.
    if (!target || !target->IsAlive() || target->SpawnVersion() != _currentTargetVersion) {
        PickTarget();
        return;
    }
    HomeOnTarget();
}

void MovingVesselController::PickTarget() {
    if (!_detectionManager) _detectionManager = Managers::Find<DetectionManager>();
    vessel_field::AliveEnemiesOfSide(_detectionManager.Get(), OwnerOpponent(), _cachedEnemiesSnapshot,
                                     _cachedAliveEnemies);
    // With nobody to aim at, the old target and heading are left as they are and the vessel flies
    // on.
    if (_cachedAliveEnemies.empty()) return;
    BaseEnemyController* pick = nullptr;
    if (_cardEffects.prioritizeLowestHealth) {
        // The strict comparison keeps the first of equals: with healths 40, 25 and 25 the second
        // enemy is taken.
        for (const auto& enemy : _cachedAliveEnemies)
            if (!pick || enemy->CurrentHealth < pick->CurrentHealth) pick = enemy.Get();
    } else {
        // The upper end is excluded, so three enemies give 0, 1 or 2, each a valid index. The
        // empty list was ruled out above.
        const int index = engine::Random::Global().Range(0, static_cast<int>(_cachedAliveEnemies.size()));
        pick = _cachedAliveEnemies[static_cast<size_t>(index)].Get();
    }
    _currentTarget = engine::Ref<BaseEnemyController>(pick);
    _currentTargetVersion = pick->SpawnVersion();
    // A new pick turns the vessel at once, without the turn limit. The desired direction is set
    // along with it, so homing does not pull back toward the previous target.
    _moveDirection = _desiredDirection = UnitOrZero(pick->Position() - GetNode()->Position());
    _lastHomingUpdateTime = Now();
}

void MovingVesselController::HomeOnTarget() {
    const float now = Now();
    // The direction to the enemy is measured afresh only every 0.05 seconds, while the turn toward
    // it runs every frame and stays smooth. UpdateTargeting has checked the target before this
    // call, which is why it is used here without a test.
    if (now - _lastHomingUpdateTime >= HomingUpdateInterval) {
        const engine::Vec2 toTarget = _currentTarget->Position() - GetNode()->Position();
        // Within 0.2 units, the root of 0.04, the last direction is kept. So close to the enemy a
        // tiny shift would swing the heading right round.
        if (toTarget.LengthSquared() > HomingDeadZoneSqr) _desiredDirection = UnitOrZero(toTarget);
        _lastHomingUpdateTime = now;
    }
    // At 8 radians per second a frame of 0.02 seconds turns by at most 0.16 radians, about 9
    // degrees.
    _moveDirection = RotateTowards(_moveDirection, _desiredDirection, HomingTurnRate * engine::Time::Delta());
}

// ---- Contacts ----

void MovingVesselController::OnContactBegin(engine::Ref<engine::Collider> other) {
    engine::Collider* collider = other.Get();
    // A waiting vessel still has its trigger and sits on the unit, so its contacts are ignored.
    if (!collider || _currentState == EMovingVesselState::Waiting) return;
    const int layer = collider->GetNode()->Layer();
    if (layer == _wallLayer) {
        Reflect(collider);
        return;
    }
    // The base's edge reflects only from outside. A vessel climbing out touches the base as well
    // and would be turned back without this test.
    if (layer != _baseLayer || _currentState != EMovingVesselState::OutsideBase) return;
    if (!_stageManager) _stageManager = Managers::Find<StageManager>();
    // In this mode the vessel crosses the base instead of bouncing off it, and its state stays
    // OutsideBase.
    if (_stageManager && _stageManager->Is360AttackModeEnabled) return;
    Reflect(collider);
}

void MovingVesselController::OnContactEnd(engine::Ref<engine::Collider> other) {
    engine::Collider* collider = other.Get();
    if (!collider || collider->GetNode()->Layer() != _baseLayer) return;
    // Only a climbing vessel changes state by leaving the base; a waiting one carried off it by
    // the unit must not start to fly.
    if (_currentState != EMovingVesselState::InsideBase) return;
    _currentState = EMovingVesselState::OutsideBase;
    // Asks UpdateTargeting for a fresh pick, now that the vessel may head for an enemy.
    _hasTargetedEnemy = false;
}

void MovingVesselController::Reflect(engine::Collider* collider) {
    const engine::Vec2 here = GetNode()->Position();
    _moveDirection = vessel_field::ReflectedOff(_moveDirection, here, *collider);
    ++_reflectionCount;
    _lastValidPosition = here;
    // Each bounce adds the stack share until the cap is reached. With 10 percent per bounce and a
    // maximum of 25 the multiplier runs 1.1, 1.2, 1.25 and then stays.
    if (_cardEffects.wallBounceStackEnabled)
        _cardEffects.currentWallBounceMultiplier =
            std::min(_cardEffects.currentWallBounceMultiplier + _cardEffects.wallBounceStackPercent / 100,
                     1 + _cardEffects.maxWallBounceStack / 100);
}

// ---- The end of a flight ----

void MovingVesselController::CheckSplit() {
    // Due from half the duration on: a flight of 6 seconds splits on the first frame at or after
    // 3.
    if (!_cardEffects.splitEnabled || _cardEffects.hasSplit || FlightTime() < _currentDuration * 0.5f) return;
    // Marked before Split runs, so that one flight cannot split twice even if Split throws.
    _cardEffects.hasSplit = true;
    Split();
}

void MovingVesselController::CheckEndOfFlight() {
    if (_cardEffects.isInStationaryState || FlightTime() <= _currentDuration) return;
    // Tested before the hover, so a split vessel whose time is up goes to the pool even when a
    // stationary time was handed to it.
    if (_cardEffects.isSplitVessel) {
        FinishSplitFlight();
        return;
    }
    if (_cardEffects.stationaryTime > 0) {
        EnterStationaryState();
        return;
    }
    ReturnToWaitingImmediately();
}

void MovingVesselController::EnterStationaryState() {
    // Only the flag and the start time change. The vessel stays InsideBase or OutsideBase, and
    // Move stands still because of the flag.
    _cardEffects.isInStationaryState = true;
    _cardEffects.stationaryStartTime = Now();
}

void MovingVesselController::FinishSplitFlight() {
    // The effects are stopped and the state set before the body is released, since it may be
    // handed out again afterwards. The unit is not told: OnVesselReturnCompleted is for the main
    // vessel alone.
    StopEffects();
    _currentState = EMovingVesselState::Waiting;
    ReleasePool();
}

// The plain return, which sets off no relic explosion, unlike ReturnToWaitingImmediately.
void MovingVesselController::ReturnToWaiting() {
    if (_cardEffects.isSplitVessel) {
        FinishSplitFlight();
        return;
    }
    _currentState = EMovingVesselState::Waiting;
    GetNode()->SetPosition(_waitingPosition);
    GetNode()->SetLocalRotation(0);
    StopEffects();
    // Told last, when the vessel is already parked and Waiting, so the unit finds it ready for
    // another launch.
    if (VesselController* unit = _vesselController.Get()) unit->OnVesselReturnCompleted();
}

// The main vessel snaps back to its waiting point; split and extra vessels go back to the pool.
void MovingVesselController::ReturnToWaitingImmediately() {
    if (_cardEffects.isSplitVessel) {
        FinishSplitFlight();
        return;
    }
    // The blast comes before the move below, while the vessel is still where its flight ended. A
    // throw here must not stop the return, or the unit would never hear that its vessel is back.
    try {
        if (_relicExplosionEnabled) TriggerRelicExplosion();
        StopEffects();
    } catch (const std::exception&) {
        // The vessel comes back all the same, without the blast.
    }
    engine::Node* node = GetNode();
    node->SetPosition(_waitingPosition);
    node->SetLocalRotation(0);
    // The main vessel is used again without a new spawn, so a node switched off in the meantime is
    // switched on here.
    if (!node->ActiveSelf()) node->SetActive(true);
    _currentState = EMovingVesselState::Waiting;
    if (VesselController* unit = _vesselController.Get()) unit->OnVesselReturnCompleted();
}

}  // namespace cb
