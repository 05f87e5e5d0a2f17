/*
 * Keeps a list of the enemies inside a trigger circle and turns it into a single explosion. The
 * trigger callbacks fill and thin the list and switch between the idle and the detected look,
 * while Update prunes it and measures distances. Explode sets _isTriggered, after which the
 * callbacks, Update and a second Explode do nothing. The damage goes to enemies found by a fresh
 * physics query, not to the list, and the skill manager then decides on the two optional effects.
 */
#include "battle/bunker/bunker_trap_component.h"

#include "battle/bunker/bunker_links.h"
#include "battle/bunker/bunker_spawning.h"
#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/bunker/trap_area_damage_component.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "core/managers/managers.h"
#include "engine/physics/circle_collider.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(BunkerTrapComponent);

namespace {
// Compares by identity, so an enemy reached through two colliders is still entered once.
bool Listed(const std::vector<engine::Ref<BaseEnemyController>>& list, const BaseEnemyController* enemy) {
    for (const auto& entry : list)
        if (entry.Get() == enemy) return true;
    return false;
}

}  // namespace

void BunkerTrapComponent::Awake() {
    engine::Node* node = GetNode();
    auto* collider = node->GetOrAddComponent<engine::CircleCollider>();
    collider->SetTrigger(true);
    node->SetLayer(0);  // "Default": the trap meets enemies through its trigger alone
    collider->OnTriggerEnter().Connect(this, &BunkerTrapComponent::OnEnemyEnter);
    collider->OnTriggerExit().Connect(this, &BunkerTrapComponent::OnEnemyExit);
    _triggerCollider = engine::Ref<engine::CircleCollider>(collider);
    ShowLook(false);
}

void BunkerTrapComponent::ShowLook(bool alert) {
    if (_idleStateObject) _idleStateObject->SetActive(!alert);
    if (_detectedStateObject) _detectedStateObject->SetActive(alert);
}

void BunkerTrapComponent::OnEnemyEnter(engine::Ref<engine::Collider> other) {
    // The node lives on until the end of the frame after exploding, so a late callback can still
    // arrive here.
    if (_isTriggered) return;
    BaseEnemyController* enemy = EnemyBodyOf(other.Get());
    if (!enemy || !enemy->IsAlive() || Listed(_detectedEnemies, enemy)) return;
    _detectedEnemies.emplace_back(enemy);
    ShowLook(true);
    // From level 10 the entry itself sets the trap off, whatever the distance. At level 9, or
    // without an upgrade manager, the enemy must first come within _explosionDistance, which
    // Update measures.
    auto upgrades = Managers::Find<BunkerUpgradeManager>();
    if (upgrades && upgrades->CurrentLevel() >= kInstantTriggerLevel) Explode();
}

void BunkerTrapComponent::OnEnemyExit(engine::Ref<engine::Collider> other) {
    if (_isTriggered) return;
    BaseEnemyController* enemy = EnemyBodyOf(other.Get());
    // Empty handles go in the same pass. If the leaving collider is no enemy, the pointer is null
    // and only those are removed.
    std::erase_if(_detectedEnemies,
                  [&](const engine::Ref<BaseEnemyController>& e) { return !e || e.Get() == enemy; });
    if (_detectedEnemies.empty()) ShowLook(false);
}

void BunkerTrapComponent::Update() {
    if (_isTriggered || _detectedEnemies.empty()) return;
    // Runs backwards so that an erase does not shift entries still to be visited. Enemies that
    // died or were switched off inside the circle are dropped here, without relying on an exit
    // callback.
    for (size_t i = _detectedEnemies.size(); i-- > 0;) {
        BaseEnemyController* enemy = _detectedEnemies[i].Get();
        if (!enemy || !enemy->IsAlive() || !enemy->GetNode()->ActiveInHierarchy())
            _detectedEnemies.erase(_detectedEnemies.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (_detectedEnemies.empty()) {
        ShowLook(false);
        return;
    }
    const engine::Vec2 here = GetNode()->Position();
    // The distance runs between the two positions, not between collider edges, and the first enemy
    // in range ends the loop.
    for (const auto& enemy : _detectedEnemies)
        if (enemy && (enemy->Position() - here).Length() <= _explosionDistance) return Explode();
}

void BunkerTrapComponent::Explode() {
    if (_isTriggered) return;
    // Set before any damage is dealt, so that a call leading back here during the explosion ends
    // at the check above.
    _isTriggered = true;
    DamageAround();
    if (!_explosionEffectPrefab.empty()) {
        if (_idleStateObject) _idleStateObject->SetActive(false);
        if (_detectedStateObject) _detectedStateObject->SetActive(false);
        SpawnForAWhile(_explosionEffectPrefab, GetNode()->Position(), kExplosionEffectSeconds);
    }
    auto skills = Managers::Find<BunkerSkillManager>();
    // Despite its name, BunkerDamageReduction drives the paralysis here. In suppressed modes
    // IsSkillUnlocked is false, so neither extra effect happens.
    if (skills && skills->IsSkillUnlocked(EBunkerSkillType::BunkerDamageReduction)) ParalyseField();
    if (skills && skills->IsSkillUnlocked(EBunkerSkillType::TrapAreaDamage)) CreateDamageZone();
    // Destruction takes effect at the end of the frame, so the trigger walk that led here is safe.
    GetNode()->Destroy();
}

void BunkerTrapComponent::DamageAround() {
    std::vector<engine::ColliderId> found;
    PhysicsQueryUtil::OverlapCircle(GetNode()->Position(), _explosionRadius,
                                    PhysicsQueryUtil::EnemyLayerMask(), found);
    // Targets are gathered before anyone is hit, each enemy once, and tested again at the hit
    // because an earlier hit may have changed who is alive.
    std::vector<engine::Ref<BaseEnemyController>> targets;
    for (engine::ColliderId id : found) {
        BaseEnemyController* enemy = EnemyBodyOf(id);
        if (enemy && enemy->IsAlive() && !Listed(targets, enemy)) targets.emplace_back(enemy);
    }
    // The percentage applies to the bunker's base attack: with an attack of 20 and 500 percent,
    // each target takes 20 * 500 / 100 = 100.
    const float damage = BunkerLinks::BaseAttackPower() * _damagePercent / 100.0f;
    for (const auto& enemy : targets)
        if (enemy && enemy->IsAlive())
            enemy->TakeDamage(damage, EUnitRaceType::None, false, EUnitType::Bunker, engine::Vec2{});
}

void BunkerTrapComponent::ParalyseField() {
    auto enemies = Managers::Find<EnemyManager>();
    auto skills = Managers::Find<BunkerSkillManager>();
    if (!enemies || !skills) return;
    // The effect value of this skill is used as the length of the paralysis in seconds.
    const float seconds = skills->GetSkillEffectValue(EBunkerSkillType::BunkerDamageReduction);
    enemies->GetAliveEnemiesNonAlloc(&_aliveEnemiesBuffer);
    // The loop walks a copy, so it stays valid even if a debuff leads to the member buffer being
    // refilled.
    const auto targets = _aliveEnemiesBuffer;
    for (const auto& enemy : targets)
        if (enemy && enemy->IsAlive()) enemy->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, seconds, 1);
}

void BunkerTrapComponent::CreateDamageZone() {
    if (_areaDamagePrefab.empty()) return;
    const engine::Vec2 at = GetNode()->Position();
    engine::Node* zone = PrefabLibrary::Instantiate(_areaDamagePrefab, at.x, at.y, true);
    if (!zone) return;
    auto skills = Managers::Find<BunkerSkillManager>();
    const float percent = skills ? skills->GetSkillEffectValue(EBunkerSkillType::TrapAreaDamage) : 50.0f;
    if (auto* area = zone->GetComponent<TrapAreaDamageComponent>()) area->Initialize(percent, kZoneSeconds);
}

}  // namespace cb
