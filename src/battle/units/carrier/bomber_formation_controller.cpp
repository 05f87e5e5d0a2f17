/*
 * Flies a pooled bomber from one point to another and times its drops. Initialize must follow
 * OnSpawn, because OnSpawn clears the flying flag that Initialize sets. From then on Update moves
 * the node, runs the drop timer and hands the bomber back to its pool, and DropBomb passes the
 * damage on to the Carrier.
 */
#include "battle/units/carrier/bomber_formation_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/units/carrier/carrier_bombing_formation_config_so.h"
#include "battle/units/carrier/carrier_controller.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(BomberFormationController, "_spriteRenderer");

void BomberFormationController::OnSpawn() {
    NextSpawnVersion();
    GetNode()->SetActive(true);
    _traveled = 0;
    _elapsed = 0;
    _dropTimer = 0;
    _isFlying = false;
}

void BomberFormationController::OnDespawn() {
    _isFlying = false;
    // A bomber waiting in the pool holds on to neither the Carrier nor the settings.
    _carrier.Reset();
    _config.reset();
    _traveled = 0;
    _elapsed = 0;
    _dropTimer = 0;
    GetNode()->SetActive(false);
}

void BomberFormationController::Initialize(CarrierController* carrier, engine::Vec2 startPosition,
                                           engine::Vec2 endPosition, const std::string& skinSprite,
                                           std::shared_ptr<const CarrierBombingFormationConfigSO> config) {
    _carrier = LifeRef<CarrierController>(carrier);
    _config = std::move(config);
    const engine::Vec2 flight = endPosition - startPosition;
    _totalDistance = flight.Length();
    // A lane of no length would divide by zero, so the bomber faces straight up instead.
    _direction = _totalDistance > kSameSpotDistance ? flight * (1 / _totalDistance) : engine::Vec2{0, 1};
    _endPosition = endPosition;

    const float speed = _config ? std::max(_config->Speed(), kMinSpeed) : kDefaultSpeed;
    const float linger = _config ? std::max(_config->Lifetime(), 0.0f) : 1;
    _traveled = 0;
    _elapsed = 0;
    _isFlying = true;
    // Flight time plus a linger: the default left lane is about 13.04 long, which at speed 6 takes
    // 2.17 s, and the 6 s lifetime makes it about 8.17 s. The speed floor keeps the division
    // finite.
    _maxLifetime = _totalDistance / speed + std::max(linger, kMinLingerSeconds);

    // A random head start, so that the bombers of one run do not drop in step.
    const float interval =
        _config ? std::max(_config->DropInterval(), kMinDropInterval) : kDefaultDropInterval;
    const float jitter = _config ? _config->LaunchPhaseJitter() : 0;
    _dropTimer = jitter * interval * engine::Random::Global().Range(0.0f, 1.0f);
    _nextDropInterval = DrawNextDropInterval();

    GetNode()->SetPosition(startPosition);
    GetNode()->SetLocalScale(_baseScale);
    // The quarter turn is taken off because an unrotated sprite stands for flight straight up:
    // direction (0, 1) gives an angle of 0.
    GetNode()->SetRotation(std::atan2(_direction.y, _direction.x) - std::numbers::pi_v<float> / 2);
    if (!skinSprite.empty() && _spriteRenderer) _spriteRenderer->sprite = skinSprite;
}

float BomberFormationController::DrawNextDropInterval() const {
    if (!_config) return kDefaultDropInterval;
    const float base = std::max(_config->DropInterval(), kMinDropInterval);
    const float jitter = _config->DropIntervalJitter();
    if (jitter <= 0) return base;
    // With base 0.2 and jitter 0.4 the gap falls between 0.12 and 0.28 s; the floor keeps a large
    // jitter from making it zero or negative.
    return std::max(base * (1 + engine::Random::Global().Range(-jitter, jitter)), kMinDropInterval);
}

void BomberFormationController::Update() {
    if (!_isFlying || !_config || IsReturnedToPool()) return;
    const float dt = engine::Time::Delta();
    const float step = _config->Speed() * dt;
    GetNode()->SetPosition(GetNode()->Position() + _direction * step);
    _traveled += step;
    _dropTimer += dt;
    if (_dropTimer >= _nextDropInterval) {
        // Subtracting keeps the overshoot for the next gap, so the rhythm does not drift with the
        // frame rate. At most one bomb falls per frame.
        _dropTimer -= _nextDropInterval;
        _nextDropInterval = DrawNextDropInterval();
        DropBomb();
    }
    _elapsed += dt;
    // Checked after the drop, so a bomb due in the last frame still falls while the Carrier and
    // the settings are held.
    if (_traveled >= _totalDistance || _elapsed >= _maxLifetime) {
        _isFlying = false;
        ReturnToPool();
    }
}

// Below the bomber and a little behind it along the flight.
void BomberFormationController::DropBomb() {
    CarrierController* carrier = _carrier.Get();
    if (!carrier || !_config) return;
    // Flying straight up from (0, 0) with offsets 0.5 and 1.2, the drop point is (0, -1.7). If the
    // Carrier is gone, the bomber flies on without bombing.
    const engine::Vec2 drop = GetNode()->Position() + engine::Vec2{0, -_config->DropDownOffset()} -
                              _direction * _config->DropTrailOffset();
    carrier->ApplyBombingAtDensest(drop, _direction, _config->DensitySearchRadius(),
                                   _config->ExplosionRadius(), _config->DamageMultiplier());
}

}  // namespace cb
