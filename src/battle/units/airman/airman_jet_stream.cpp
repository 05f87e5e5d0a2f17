/*
 * Moves a point along the aim, keeps its recent positions as a band, and once a second marks the
 * enemies in that band that carry the owner's side flag. Launch sets up a stream taken from the
 * pool; Update moves it until the distance is covered, holds it for the given time and hands it
 * back through Deactivate. The point list is what the width test reads, while the trail renderer
 * only draws. The marks sit on the enemies themselves, so the stream remembers whom it marked and
 * clears them before it is reused.
 */
#include "battle/units/airman/airman_jet_stream.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/airman/airman_contacts.h"
#include "battle/units/airman/airman_controller.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(AirManJetStream, "_trailRenderer _trailObject");

namespace {

constexpr float kShortSegment = 0.01f;
// The band stays drawn for the whole hold, so its points must outlast it.
constexpr float kTrailPointSeconds = 60;
const engine::Color kBandColor = engine::Color::Rgba8(0xbf, 0xf1, 0xff, 0x99);

// Projects the point onto the line and clamps to the ends: for a segment from (0,0) to (4,0) and
// the point (5,1), t is 1.25, cut to 1, so the distance is measured from (4,0) and is about 1.41.
// A very short segment counts as a point, which avoids dividing by almost zero.
float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 ab = b - a;
    const float length = ab.Length();
    if (length < kShortSegment) return (p - a).Length();
    const float t = std::clamp((p - a).Dot(ab) / (length * length), 0.0f, 1.0f);
    return (p - (a + ab * t)).Length();
}

}  // namespace

void AirManJetStream::Awake() {
    PooledObject::Awake();
    _detectionManager = Managers::Find<DetectionManager>();
}

void AirManJetStream::Launch(engine::Vec2 startPos, engine::Vec2 direction, float moveSpeed,
                             float maxDistance, float jetStreamForce, float jetStreamForceMultiplier,
                             float jetStreamWidthMultiplier, float holdDuration, AirManController* owner) {
    _owner = engine::Ref<AirManController>(owner);
    // The side is copied at launch, so marking does not need the owner to be still there.
    _ownerIsOpponent = owner && owner->IsOpponent;
    GetNode()->SetPosition(startPos);
    _moveDirection = UnitOrZero(direction);
    _moveSpeed = moveSpeed;
    _maxDistance = maxDistance;
    _jetStreamForce = jetStreamForce;
    _jetStreamForceMultiplier = jetStreamForceMultiplier;
    _jetStreamWidthMultiplier = jetStreamWidthMultiplier;
    _holdDuration = holdDuration;
    _traveledDistance = 0;
    _isHolding = false;
    _holdStartTime = 0;
    // Starting the timer now puts the first marking a full second after launch.
    _lastJetStreamDamageTime = Now();
    _trailPoints = {startPos};
    if (engine::TrailRenderer* trail = _trailRenderer.Get()) {
        trail->Clear();
        engine::TrailStyle style = trail->Style();
        // The drawn width equals the full width that IsInsideBand tests; change both together.
        style.startWidth = style.endWidth = BaseTrailWidth * _jetStreamWidthMultiplier;
        style.time = kTrailPointSeconds;
        style.colors.keys = {{0, kBandColor}, {1, kBandColor.WithAlpha(0)}};
        trail->SetStyle(style);
        trail->SetEmitting(true);
        trail->SetEnabled(true);
    }
    if (_trailObject) _trailObject->SetActive(true);
    GetNode()->SetActive(true);
    _isActive = true;
}

void AirManJetStream::Update() {
    if (!_isActive) return;
    const float now = Now();
    if (_isHolding) {
        if (now - _holdStartTime >= _holdDuration) {
            Deactivate();
            return;
        }
    } else {
        const float step = _moveSpeed * engine::Time::Delta();
        GetNode()->SetPosition(GetNode()->Position() + _moveDirection * step);
        // Distance grows by the step even when the direction is zero, so a stream without an aim
        // stands still but still reaches its hold and ends.
        _traveledDistance += step;
        if (_traveledDistance >= _maxDistance) {
            _isHolding = true;
            _holdStartTime = now;
        }
    }
    RefreshMarks();
    if (!_isHolding) {
        _trailPoints.push_back(GetNode()->Position());
        // Dropping the oldest point shortens the band from its start: 50 points make at most 49
        // segments.
        if (_trailPoints.size() > MaxTrailPoints) _trailPoints.erase(_trailPoints.begin());
    }
}

bool AirManJetStream::IsInsideBand(engine::Vec2 point) const {
    const float halfWidth = BaseTrailWidth * _jetStreamWidthMultiplier * 0.5f;
    // With fewer than two points there is no segment, so nothing is inside, as is the case right
    // after launch.
    for (size_t i = 1; i < _trailPoints.size(); ++i)
        if (DistanceToSegment(point, _trailPoints[i - 1], _trailPoints[i]) <= halfWidth) return true;
    return false;
}

// Each refresh first clears what it marked last time, then marks what lies in the band now.
void AirManJetStream::RefreshMarks() {
    if (_jetStreamForce <= 0) return;
    const float now = Now();
    if (now - _lastJetStreamDamageTime < JetStreamDamageInterval) return;
    if (!_detectionManager) _detectionManager = Managers::Find<DetectionManager>();
    if (!_detectionManager) return;
    _lastJetStreamDamageTime = now;
    ClearMarks();
    _detectionManager->GetDetectedEnemiesNonAlloc(&_detectedBuffer);
    // The largest value wins: multipliers of 1.3 for force and 1.5 for width give 0.5, and two
    // neutral ones give the minimum of 0.1.
    const float mark =
        std::max({kMinimumMark, _jetStreamForceMultiplier > 1 ? _jetStreamForceMultiplier - 1 : 0.0f,
                  _jetStreamWidthMultiplier > 1 ? _jetStreamWidthMultiplier - 1 : 0.0f});
    for (const EnemyRef& ref : _detectedBuffer) {
        BaseEnemyController* enemy = ref.Get();
        if (!airman_area::Valid(enemy) || enemy->IsOpponent != _ownerIsOpponent ||
            !IsInsideBand(enemy->Position()))
            continue;
        enemy->JetStreamDamageBonus = mark;
        _jetStreamAffectedEnemies.emplace_back(ref, enemy->SpawnVersion());
    }
}

void AirManJetStream::ClearMarks() {
    for (const auto& [ref, version] : _jetStreamAffectedEnemies)
        if (BaseEnemyController* enemy = ref.Get(); enemy && enemy->SpawnVersion() == version)
            enemy->JetStreamDamageBonus = 0;
    _jetStreamAffectedEnemies.clear();
}

void AirManJetStream::Deactivate() {
    _isActive = false;
    _isHolding = false;
    ClearMarks();
    _trailPoints.clear();
    if (engine::TrailRenderer* trail = _trailRenderer.Get()) {
        trail->SetEnabled(false);
        trail->Clear();
    }
    if (_trailObject) _trailObject->SetActive(false);
    ReleasePool();
}

void AirManJetStream::OnSpawn() {
    _isActive = false;
    _isHolding = false;
    _traveledDistance = 0;
    _trailPoints.clear();
    // Just forgets the list without touching enemies; the marks were already taken off in
    // OnDespawn.
    _jetStreamAffectedEnemies.clear();
}

void AirManJetStream::OnDespawn() {
    _isActive = false;
    _isHolding = false;
    _trailPoints.clear();
    // Does nothing after Deactivate, which has emptied the list, but takes the marks off when the
    // stream is returned by another way.
    ClearMarks();
    if (engine::TrailRenderer* trail = _trailRenderer.Get()) {
        trail->SetEnabled(false);
        trail->Clear();
    }
    if (_trailObject) _trailObject->SetActive(false);
    GetNode()->SetActive(false);
}

}  // namespace cb
