/*
 * Runs a mine that is armed by the first living enemy to touch it, waits out a beep, and then
 * damages the living enemies within its blast radius at that moment. Initialize must come first,
 * since it stores the damage and config and connects the trigger circle. From there control goes
 * through OnContact and Arm into a coroutine that calls Detonate and finally destroys the node.
 * _isTriggered keeps the arming, and _isDetonating the blast, to one run per Initialize.
 */
#include "battle/units/marauder/giga_floating_mine_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/units/marauder/marauder_giga_mine_config.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/managers.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(GigaFloatingMineController, "_idleVisual _armedVisual");

namespace {
// The constant exists for its initializer, which registers the config type and its path alias
// before Load can be used.
const bool kRegistered = [] {
    RegisterRowAsset<MarauderGigaMineConfigSO>("Marauder giga mine config");
    ResourceManager::RegisterAlias("SOs/SO/Marauder/GigaMineConfig", "tables/units/MarauderGigaMineConfig");
    return true;
}();
}  // namespace

// Returns null without a resource manager or with an empty path, so callers must be ready for a
// missing config.
std::shared_ptr<const MarauderGigaMineConfigSO> MarauderGigaMineConfigSO::Load(const std::string& path) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources || path.empty()) return nullptr;
    return resources->LoadResource<MarauderGigaMineConfigSO>(path, false);
}

// The config may be null: scale and circle radius then stay as they are, no sound plays, and the
// mine detonates without a beep at radius 0.
void GigaFloatingMineController::Initialize(float damage, bool isCritical, EUnitRaceType unitRace,
                                            std::shared_ptr<const MarauderGigaMineConfigSO> config) {
    _storedDamage = damage;
    _storedIsCritical = isCritical;
    _unitRace = unitRace;
    _config = std::move(config);
    _isTriggered = _isDetonating = false;
    if (_idleVisual) _idleVisual->SetActive(true);
    if (_armedVisual) _armedVisual->SetActive(false);
    if (_config) GetNode()->SetLocalScale(_config->Scale());
    SetupCollider();
    _overlapBuffer.reserve(kOverlapBufferSize);
}

// The trigger circle lies in the mine's own, scaled space; the blast is measured in the world.
void GigaFloatingMineController::SetupCollider() {
    auto* circle = GetNode()->GetComponent<engine::CircleCollider>();
    if (!circle) {
        circle = GetNode()->AddComponent<engine::CircleCollider>();
        circle->OnTriggerEnter().Connect(this, &GigaFloatingMineController::OnContact);
    } else if (!_detectionCollider) {
        // An empty _detectionCollider means the circle came with the node and is not connected
        // yet. On a later Initialize it is set, so the handler is not connected twice and a touch
        // is not reported twice.
        circle->OnTriggerEnter().Connect(this, &GigaFloatingMineController::OnContact);
    }
    circle->SetTrigger(true);
    // With an explosion radius of 2 and a uniform scale of 1.5, the trigger reaches 3 world units
    // while the blast reaches 2.
    if (_config) circle->SetRadius(_config->ExplosionRadius());
    _detectionCollider = circle;
}

void GigaFloatingMineController::OnContact(engine::Ref<engine::Collider> other) {
    engine::Collider* collider = other.Get();
    if (_isTriggered || !collider) return;
    const std::optional<int> enemyLayer = engine::Physics::World().Layers().Define("Enemy");
    if (!enemyLayer || collider->GetNode()->Layer() != *enemyLayer) return;
    BaseEnemyController* enemy = EnemyBodyOf(collider);
    // The enemy only arms the mine and is not remembered; it takes damage only if it is still in
    // range at the blast.
    if (enemy && enemy->IsAlive()) Arm();
}

void GigaFloatingMineController::Arm() {
    // Further touches during the beep neither restart the wait nor start a second coroutine.
    if (_isTriggered) return;
    _isTriggered = true;
    if (_idleVisual) _idleVisual->SetActive(false);
    if (_armedVisual) _armedVisual->SetActive(true);
    BeepAndDetonateAsync().Forget();
}

// Nobody awaits this task, so exceptions are caught here and the node is still destroyed after a
// failure.
engine::Task<> GigaFloatingMineController::BeepAndDetonateAsync() {
    try {
        if (_config && _config->BeepDuration() > 0) {
            if (!_config->BeepSoundKey().empty()) AudioUtils::RequestPlaySFX(_config->BeepSoundKey(), 1, 1);
            co_await engine::Delay(_config->BeepDuration());
            // The node may have been destroyed during the wait, so this is checked before any
            // member is used again.
            if (IsDestroyed()) co_return;
        }
        Detonate();
        // The node outlives its blast by this long, leaving the visual time to show.
        if (_explosionVisualDuration > 0) {
            co_await engine::Delay(_explosionVisualDuration);
            if (IsDestroyed()) co_return;
        }
    } catch (const std::exception&) {
        // A failed blast still takes the mine away.
    }
    if (!IsDestroyed()) GetNode()->Destroy();
}

void GigaFloatingMineController::Detonate() {
    if (_isDetonating) return;
    _isDetonating = true;
    if (_config && !_config->ExplosionSoundKey().empty())
        AudioUtils::RequestPlaySFX(_config->ExplosionSoundKey(), 1, 1);
    const float radius = _config ? _config->ExplosionRadius() : 0;
    // Brings the physics world up to date with moved nodes, so that the query measures current
    // positions.
    engine::Physics::SyncTransforms();
    const int count = PhysicsQueryUtil::OverlapCircle(GetNode()->Position(), radius,
                                                      PhysicsQueryUtil::EnemyLayerMask(), _overlapBuffer);
    // Enemies are gathered as references before any is hurt, because TakeDamage may destroy some
    // of them while the list is still being worked through.
    std::vector<engine::Ref<BaseEnemyController>> caught;
    for (int i = 0; i < count; ++i) {
        if (BaseEnemyController* enemy = EnemyBodyOf(_overlapBuffer[static_cast<size_t>(i)]))
            caught.emplace_back(enemy);
    }
    // Each enemy is tested again at its turn. There is no falloff or sharing: a stored damage of
    // 200 is dealt in full at the centre and at the rim.
    for (const auto& held : caught)
        if (held && held->IsAlive())
            held->TakeDamage(_storedDamage, _unitRace, _storedIsCritical, EUnitType::Marauder,
                             engine::Vec2{});
    // Ends contacts while the node stays for its visual.
    if (_detectionCollider) _detectionCollider->SetEnabled(false);
}

}  // namespace cb
