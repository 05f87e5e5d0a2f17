/*
 * Flies a small pooled vessel that damages enemies on its way, bounces off walls and returns to
 * its pool when its time is up. OnSpawn clears the last flight but leaves the vessel idle;
 * Initialize must follow to set it going. Update then moves it, checks the bounds and deals the
 * hits, while the collider's contacts turn its direction between frames. A vessel started inside
 * the base is held on a straight upward course until the contact with the base ends, and only from
 * then on can the base reflect it.
 */
#include "battle/units/vessel/small_vessel_controller.h"

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/vessel/vessel_controller.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/values/scratch_list.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(SmallVesselController, "_expandGasEffect _defaultVisual _skinVisuals");

namespace {

constexpr engine::Vec2 kUp{0, 1};

}  // namespace

// A copy takes over only the wired effect and visuals. Flight state, hit record and owning unit
// start at their defaults, and Awake looks up layers and connects contacts for each object itself.
SmallVesselController::SmallVesselController(const SmallVesselController& other)
    : PooledObject<SmallVesselController>(other),
      IVesselSkinnable(other),
      _expandGasEffect(other._expandGasEffect),
      _defaultVisual(other._defaultVisual),
      _skinVisuals(other._skinVisuals),
      _skinVisualIds(other._skinVisualIds) {}

void SmallVesselController::Awake() {
    PooledObject::Awake();
    _wallLayer = vessel_field::LayerIndexOf("Wall");
    _baseLayer = vessel_field::LayerIndexOf("Base");
    _wallLayerMask = engine::LayerMask::Of(_wallLayer);
    _baseLayerMask = engine::LayerMask::Of(_baseLayer);
    _overlapPointResults.reserve(InitialPointCapacity);
    _detectedSnapshotBuffer.reserve(64);
    _cachedColliderBuffer.reserve(8);
    _stageManager = Managers::Find<StageManager>();
    _look.SetUp(_defaultVisual.Get(), _skinVisuals, _skinVisualIds);
    if (auto* collider = GetNode()->GetComponent<engine::Collider>()) {
        // As a trigger the collider only reports contacts and is not pushed back by physics, so
        // bouncing rests wholly on Reflect.
        collider->SetTrigger(true);
        collider->OnTriggerEnter().Connect(this, &SmallVesselController::OnContactBegin);
        collider->OnTriggerExit().Connect(this, &SmallVesselController::OnContactEnd);
    }
}

void SmallVesselController::Start() {
    // A wired effect is kept; otherwise the child is found by its name.
    if (_expandGasEffect) return;
    for (engine::Node* child : GetNode()->Children())
        if (child->Name() == "ExpandGasEffect") _expandGasEffect = engine::Ref<engine::Node>(child);
}

void SmallVesselController::OnSpawn() {
    if (!GetNode()->ActiveSelf()) GetNode()->SetActive(true);
    // Keeps Update and the contacts quiet until Initialize has set the flight's values.
    _isActive = false;
    _reflectionCount = 0;
    _startedInsideBase = _hasExitedBase = false;
    _moveDirection = {};
    GetNode()->SetLocalRotation(0);
    // Without this, an enemy hit at the end of the last flight could be passed over at the start
    // of the new one.
    _enemyLastDamageTime.clear();
    if (_expandGasEffect && _expandGasEffect->ActiveSelf()) _expandGasEffect->SetActive(false);
    _look.Reset();
}

void SmallVesselController::OnDespawn() {
    try {
        StopEffects();
    } catch (const std::exception&) {
        // The object goes off below all the same.
    }
    if (_expandGasEffect && _expandGasEffect->ActiveSelf()) _expandGasEffect->SetActive(false);
    GetNode()->SetActive(false);
    // Lets go of the unit, so a pooled vessel does not hold on to the owner of its last flight.
    _vesselController = {};
    _isActive = false;
}

void SmallVesselController::Initialize(float damage, float damageRadius, float moveSpeed, float duration,
                                       float damageInterval, engine::Vec2 direction,
                                       VesselController* vesselController, EUnitRaceType unitRace,
                                       const DamageResult& damageResult) {
    _vesselController = engine::Ref<VesselController>(vesselController);
    _currentDamageInterval = damageInterval;
    _currentDamage = damage * kDamageShare;
    _currentDamageRadius = damageRadius;
    _currentMoveSpeed = moveSpeed;
    // The lifetime is a share or multiple of the duration passed in: a multiplier of 0.5 on 6 s
    // gives 3 s.
    _currentDuration = _smallVesselLifetimeMultiplier * duration;
    _unitRace = unitRace;
    _storedDamageResult = damageResult;
    _moveDirection = UnitOrZero(direction);
    const engine::Vec2 here = GetNode()->Position();
    // The start inside or outside the base is settled by a point test at the present position, so
    // the node must be placed before this call. With no base layer the vessel counts as outside.
    if (!_baseLayerMask.IsEmpty() &&
        vessel_field::GetOverlapPointCountNonAlloc(here, _baseLayerMask, _overlapPointResults) > 0) {
        _startedInsideBase = true;
        _hasExitedBase = false;
        // The direction passed in is dropped for a start inside the base.
        _moveDirection = kUp;
    } else {
        _startedInsideBase = false;
        _hasExitedBase = true;
    }
    GetNode()->SetLocalScale(1);
    GetNode()->SetRotation(vessel_field::UpAlong(_moveDirection));
    if (_expandGasEffect) {
        _expandGasEffect->SetActive(true);
        _expandGasEffect->SetLocalScale(kGasScale);
    }
    _isActive = true;
    // The bounds timer starts now too, so the first bounds check comes one full check interval
    // after the start.
    _spawnTime = _lastWallCheckTime = Now();
    _lastValidPosition = here;
}

void SmallVesselController::Update() {
    if (!_isActive || IsReturnedToPool()) return;
    if (Now() - _spawnTime > _currentDuration) {
        DeactivateVessel();
        return;
    }
    // Set again each frame, so a wall contact or bounds check cannot turn the vessel aside while
    // it is still in the base.
    if (_startedInsideBase && !_hasExitedBase) _moveDirection = kUp;
    Move();
    CheckBounds();
    // Last, because a hit may send the vessel back to its pool, after which it must not be moved.
    TickHits();
}

void SmallVesselController::DeactivateVessel() {
    // Cleared first, so contacts that still arrive while it is being put away are ignored.
    _isActive = false;
    try {
        StopEffects();
    } catch (const std::exception&) {
        // It goes back to its pool all the same.
    }
    ReleasePool();
}

void SmallVesselController::Move() {
    engine::Node* node = GetNode();
    // Scaled by the frame time: 6 units per second over a 0.02 s frame moves it 0.12.
    node->SetPosition(node->Position() + _moveDirection * (_currentMoveSpeed * engine::Time::Delta()));
    node->SetRotation(vessel_field::UpAlong(_moveDirection));
    _look.UpdateFacing(_moveDirection);
}

// A small vessel may run up to two units past the field before it is turned back.
void SmallVesselController::CheckBounds() {
    const float now = Now();
    // Checked only at intervals, so the vessel may fly on past the margin for up to one interval
    // before it turns.
    if (now - _lastWallCheckTime < _wallPenetrationCheckTime) return;
    _lastWallCheckTime = now;
    const engine::Vec2 here = GetNode()->Position();
    engine::Vec2 back;
    // The vessel is turned, not put back: it flies in again by itself, and the last valid position
    // is left alone meanwhile.
    if (BattleModes::Of(GameModeType::Vanguard).TryGetWallRecoveryDirection(here, kBoundsMargin, back))
        _moveDirection = back;
    else
        _lastValidPosition = here;
}

// A vessel whose unit is gone counts as being on the player's own half.
bool SmallVesselController::OwnerOpponent() const {
    const VesselController* unit = _vesselController.Get();
    return unit && unit->IsOpponent;
}

// Small-vessel hits count for nothing and fire none of the unit's per-hit effects.
void SmallVesselController::TickHits() {
    if (!_detectionManager) _detectionManager = Managers::Find<DetectionManager>();
    engine::ScratchList<DetectionManager::EnemyRef> inReach;  // its own: hits may ask the field again
    vessel_field::AliveEnemiesOfSideInReach(_detectionManager.Get(), OwnerOpponent(), GetNode()->Position(),
                                            _currentDamageRadius, _detectedSnapshotBuffer, *inReach,
                                            _cachedColliderBuffer);
    vessel_field::ForgetGone(_enemyLastDamageTime);
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!calculator || inReach->empty()) return;
    const VesselController* unit = _vesselController.Get();
    // The unit's modifier goes in whole here, 1.3 as 1.3, since there are no stack or bounce terms
    // to add it to; 1 stands in when the unit is gone.
    const float modifier = unit ? unit->VesselDamagePercentageModifier() : 1;
    const float now = Now();
    auto effects = Managers::Find<EffectManager>();
    for (const auto& handle : *inReach) {
        BaseEnemyController* enemy = handle.Get();
        if (!enemy || !enemy->IsAlive()) continue;
        if (vessel_field::HitWithin(_enemyLastDamageTime, enemy, now, _currentDamageInterval)) continue;
        // Read before the damage, as the hit may pool the enemy and the effect still needs the
        // place.
        const engine::Vec2 at = enemy->Position();
        const DamageResult result =
            calculator->CalculateUnitDamage(EUnitType::Vessel, modifier, 0, at, false, OwnerOpponent(), 1);
        vessel_field::Stamp(_enemyLastDamageTime, enemy, now);
        // The share is taken from the calculated damage, so unit bonuses and criticals shrink with
        // it.
        enemy->TakeDamage(result.finalDamage * kDamageShare, _unitRace, result.isCritical, EUnitType::Vessel,
                          engine::Vec2{});
        if (effects) effects->PlayEffectUnawaited(EEffectType::VFX_Vessel_Hit, at);
        AudioUtils::RequestPlaySFX("VesselHit", kHitVolume, 1);
        // A hit may end this flight, and the enemies left in the list must then not be hit by a
        // pooled vessel.
        if (!_isActive || IsReturnedToPool()) return;
    }
}

void SmallVesselController::OnContactBegin(engine::Ref<engine::Collider> other) {
    engine::Collider* collider = other.Get();
    if (!collider || !_isActive) return;
    const int layer = collider->GetNode()->Layer();
    if (layer == _wallLayer) {
        Reflect(collider);
        return;
    }
    // The base is ignored until the vessel has left it, or it would bounce off its own starting
    // place. One started outside reflects from the first contact.
    if (layer != _baseLayer || !_hasExitedBase) return;
    if (!_stageManager) _stageManager = Managers::Find<StageManager>();
    // In the 360 attack mode the vessel passes through the base, while walls still reflect it.
    if (_stageManager && _stageManager->Is360AttackModeEnabled) return;
    Reflect(collider);
}

void SmallVesselController::OnContactEnd(engine::Ref<engine::Collider> other) {
    engine::Collider* collider = other.Get();
    if (!collider || collider->GetNode()->Layer() != _baseLayer) return;
    // The end of this contact frees the direction in Update and lets the base reflect from now on.
    if (_startedInsideBase && !_hasExitedBase) _hasExitedBase = true;
}

void SmallVesselController::Reflect(engine::Collider* collider) {
    const engine::Vec2 here = GetNode()->Position();
    // Only the direction changes here; the node turns to it at the next Move. The bounce depends
    // on where the vessel stands against this collider, so it is worked out at the contact itself.
    _moveDirection = vessel_field::ReflectedOff(_moveDirection, here, *collider);
    ++_reflectionCount;
    _lastValidPosition = here;
}

void SmallVesselController::StopEffects() {
    if (_expandGasEffect && _expandGasEffect->ActiveSelf()) _expandGasEffect->SetActive(false);
    // Sounds on the node and its children are stopped one by one, apart from the gas effect
    // switched off above.
    std::vector<engine::AudioSource*> sources;
    GetNode()->GetComponentsInChildren(sources, true);
    for (engine::AudioSource* source : sources)
        if (source && source->IsPlaying()) source->Stop();
}

}  // namespace cb
