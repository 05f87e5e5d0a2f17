/*
 * Runs one pooled laser from its firing to its return. Initialize stores the values, draws the
 * line, deals all the damage at once through the owning Dragoon and then starts a sequence that
 * holds the line, fades it and releases it to the pool. The damage is over before the first faded
 * frame, so the rest of the laser's life is only for show. OnDespawn undoes what Initialize set,
 * since the same object serves later shots.
 */
#include "battle/units/dragoon/penetrating_laser_controller.h"

#include <cmath>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/units/beam_line_look.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "battle/units/enemy_life_set.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "engine/physics/physics.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"

namespace cb {

REGISTER_COMPONENT(PenetratingLaserController, "_lineRenderer");

namespace {

// The constant exists for its initialiser, which registers the row type and the path alias while
// the program loads, before any code asks for the settings.
const bool kConfigRow = [] {
    RegisterRowAsset<DragoonPenetratingLaserConfigSO>("Dragoon penetrating laser settings");
    ResourceManager::RegisterAlias(std::string(PenetratingLaserController::kConfigPath),
                                   "tables/units/DragoonPenetratingLaserConfig");
    return true;
}();

// Gives the band some height even when start and end are the same point.
constexpr float kMinLength = 0.1f;
// A laser no longer than this has no heading to turn its band by: the band stands upright.
constexpr float kLongestUnturnedLaser = 0.0001f;

// Shared by every laser: each uses it whole within its own damage step.
std::vector<engine::ColliderId>& OverlapBuffer() {
    static std::vector<engine::ColliderId> buffer;
    return buffer;
}

}  // namespace

void PenetratingLaserController::Awake() {
    PooledObject::Awake();
    if (!_lineRenderer)
        _lineRenderer = engine::Ref<engine::LineRenderer>(GetNode()->GetComponent<engine::LineRenderer>());
    if (auto layer = engine::Physics::World().Layers().Find("Enemy"))
        _enemyLayerMask = engine::LayerMask::Of(*layer);
}

void PenetratingLaserController::Initialize(engine::Vec2 startPoint, engine::Vec2 endPoint,
                                            const DragoonPenetratingLaserConfigSO& config,
                                            DragoonController* owner) {
    // The laser keeps its own copy of the settings, to be used until OnDespawn drops it.
    _config = config;
    _owner = engine::Ref<DragoonController>(owner);
    _startPoint = startPoint;
    _endPoint = endPoint;
    _isReturning = false;
    if (_lineRenderer) {
        _lineRenderer->useWorldSpace = true;
        _lineRenderer->points = {startPoint, endPoint};
        _lineRenderer->SetEnabled(true);
    }
    SetOpacity(1);
    DealDamageOnce();
    StartHoldAndFade();
}

// Every enemy whose collider meets the laser's band is hit once, however many colliders it has.
void PenetratingLaserController::DealDamageOnce() {
    if (!_owner || !_config) return;
    const engine::Vec2 along = _endPoint - _startPoint;
    const float length = along.Length();
    // The band is built upright along y, so its turn is measured from there, counter-clockwise. A
    // laser along (0, 5) gives 0, one to the right along (5, 0) gives minus a quarter turn.
    const float radians = length <= kLongestUnturnedLaser ? 0.0f : std::atan2(-along.x, along.y);
    const engine::Vec2 middle = (_startPoint + _endPoint) * 0.5f;
    std::vector<engine::ColliderId>& found = OverlapBuffer();
    engine::Physics::World().OverlapShape(
        engine::Shape::CapsuleInBox(middle, {2 * _config->_laserWidth, std::max(length, kMinLength)},
                                    radians),
        {_enemyLayerMask}, found);
    // The limit counts colliders, before those of one enemy are merged.
    const size_t examined = std::min(found.size(), kOverlapBufferSize);
    std::vector<engine::Ref<BaseEnemyController>> enemies;
    EnemyLifeSet hit;
    for (size_t i = 0; i < examined; ++i) {
        BaseEnemyController* enemy = EnemyBodyOf(found[i]);
        // Insert comes last, so that only living enemies are noted, and it lets each of them
        // through once.
        if (enemy && enemy->IsAlive() && hit.Insert(enemy)) enemies.emplace_back(enemy);
    }
    // Damage starts only after the shared buffer has been read, so a laser fired as a result of a
    // hit may refill it. The owner is tested each time; as OnDespawn empties owner and settings
    // together, the test covers the settings too.
    for (const auto& enemy : enemies)
        if (enemy && _owner) _owner->ApplyPenetratingLaserDamage(enemy.Get(), _config->_damageMultiplier);
}

void PenetratingLaserController::StartHoldAndFade() {
    if (_lifetimeSequence && _lifetimeSequence->IsActive()) _lifetimeSequence->Kill();
    // Negative times count as 0. With the default row the laser holds for 0.15 seconds and fades
    // for 0.15, so it is released after 0.3.
    const float hold = _config ? std::max(0.0f, _config->_blinkDuration) : 0;
    const float fade = _config ? std::max(0.0f, _config->_fadeOutDuration) : 0;
    engine::Sequence* sequence = engine::Tweens::MakeSequence(GetNode());
    if (hold > 0) sequence->AppendInterval(hold);
    sequence->Append(engine::Tweens::To<float>(
        GetNode(), [this] { return _opacity; }, [this](const float& a) { SetOpacity(a); }, 0.0f, fade));
    sequence->AppendCallback(this, [this] { FinishAndReturn(); });
    _lifetimeSequence = engine::Ref<engine::Tween>(sequence);
}

void PenetratingLaserController::SetOpacity(float alpha) {
    _opacity = alpha;
    if (auto* look = GetNode()->GetComponent<BeamLineLook>()) look->SetOpacity(alpha);
}

void PenetratingLaserController::FinishAndReturn() {
    // The flag lets the laser be released only once per use; Initialize and OnSpawn clear it.
    if (_isReturning) return;
    _isReturning = true;
    ReleasePool();
}

void PenetratingLaserController::OnSpawn() {
    _isReturning = false;
    if (_lineRenderer) _lineRenderer->SetEnabled(true);
}

void PenetratingLaserController::OnDespawn() {
    // The sequence has to end first, or its fade could go on changing a laser that is already in
    // the pool.
    if (_lifetimeSequence && _lifetimeSequence->IsActive()) _lifetimeSequence->Kill();
    _lifetimeSequence = {};
    _config.reset();
    _owner = {};
    if (_lineRenderer) {
        _lineRenderer->points.clear();
        _lineRenderer->SetEnabled(false);
    }
    // The fade left the laser transparent, so it is made opaque again for its next use.
    SetOpacity(1);
}

void PenetratingLaserController::OnDisable() {
    if (_lifetimeSequence && _lifetimeSequence->IsActive()) _lifetimeSequence->Kill();
    _lifetimeSequence = {};
}

}  // namespace cb
