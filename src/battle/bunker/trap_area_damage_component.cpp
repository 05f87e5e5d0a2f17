/*
 * Strikes the living enemies inside a circular trigger at a fixed interval until its lifetime runs
 * out, then destroys its own node. The trigger's enter and exit events keep the list of enemies,
 * and the frame update walks it, deals the damage and drops the dead. Damage is a share of the
 * bunker's base attack power, read anew at each strike. The lifetime counts down by frame time,
 * while strikes are scheduled on the game clock.
 */
#include "battle/bunker/trap_area_damage_component.h"

#include "battle/bunker/bunker_links.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/prefab_library.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(TrapAreaDamageComponent);

// Works before or after Awake: Awake restarts both timers from the stored duration, and a later
// call restarts them here.
void TrapAreaDamageComponent::Initialize(float damagePercent, float duration) {
    _damagePercent = damagePercent;
    _duration = duration;
    _remainingTime = duration;
    _nextDamageTime = Now() + _damageInterval;
}

void TrapAreaDamageComponent::Awake() {
    engine::Node* node = GetNode();
    auto* collider = node->GetOrAddComponent<engine::CircleCollider>();
    collider->SetTrigger(true);
    collider->SetRadius(_damageRadius);
    node->SetLayer(0);
    collider->OnTriggerEnter().Connect(this, &TrapAreaDamageComponent::OnEnemyEnter);
    collider->OnTriggerExit().Connect(this, &TrapAreaDamageComponent::OnEnemyExit);
    _areaCollider = engine::Ref<engine::CircleCollider>(collider);
    _remainingTime = _duration;
    _nextDamageTime = Now() + _damageInterval;
}

void TrapAreaDamageComponent::Start() {
    if (_areaEffectPrefab.empty()) return;
    const engine::Vec2 at = GetNode()->Position();
    if (engine::Node* look = PrefabLibrary::Instantiate(_areaEffectPrefab, at.x, at.y, true)) {
        look->SetParent(GetNode(), true);
        _activeEffect = engine::Ref<engine::Node>(look);
    }
}

void TrapAreaDamageComponent::OnEnemyEnter(engine::Ref<engine::Collider> other) {
    BaseEnemyController* enemy = EnemyBodyOf(other.Get());
    if (!enemy || !enemy->IsAlive()) return;
    // An enemy listed twice would be hit twice per strike.
    for (const auto& listed : _enemiesInArea)
        if (listed.Get() == enemy) return;
    _enemiesInArea.emplace_back(enemy);
}

void TrapAreaDamageComponent::OnEnemyExit(engine::Ref<engine::Collider> other) {
    BaseEnemyController* enemy = EnemyBodyOf(other.Get());
    std::erase_if(_enemiesInArea,
                  [&](const engine::Ref<BaseEnemyController>& e) { return !e || e.Get() == enemy; });
}

void TrapAreaDamageComponent::Expire() {
    // Stops further updates should the node outlive this frame.
    _expired = true;
    if (_activeEffect) _activeEffect->Destroy();
    GetNode()->Destroy();
}

void TrapAreaDamageComponent::Update() {
    if (_expired) return;
    _remainingTime -= engine::Time::Delta();
    // The life runs out before a tick due in the same frame.
    if (_remainingTime <= 0) return Expire();
    if (Now() >= _nextDamageTime) {
        // With 200 attack power and 50 percent, each enemy takes 100.
        const float damage = BunkerLinks::BaseAttackPower() * _damagePercent / 100.0f;
        const auto inside = _enemiesInArea;  // a strike may kill and spawn while the list is walked
        for (const auto& enemy : inside)
            if (enemy && enemy->IsAlive())
                enemy->TakeDamage(damage, EUnitRaceType::None, false, EUnitType::Bunker, engine::Vec2{});
        // Counted from now, so a long frame yields one strike and no catching up.
        _nextDamageTime = Now() + _damageInterval;
    }
    // Drops enemies that died inside without waiting for their exit event.
    std::erase_if(_enemiesInArea,
                  [](const engine::Ref<BaseEnemyController>& e) { return !e || !e->IsAlive(); });
}

}  // namespace cb
