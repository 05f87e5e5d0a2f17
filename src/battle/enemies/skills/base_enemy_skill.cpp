/*
 * Gives enemy skills shared access to their owner: Initialize stores the owner's handle and row,
 * and the helpers go through that handle at each call. With no owner, as before Initialize or
 * after Cleanup, the health values read 0, the yes-or-no questions answer false and the actions do
 * nothing.
 */
#include "battle/enemies/skills/base_enemy_skill.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/components/enemy_movement_component.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"

namespace cb {

void BaseEnemySkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    _owner = owner;
    _enemyData = row;
}

void BaseEnemySkill::Cleanup() {
    _owner.Reset();
    _enemyData.reset();
}

void BaseEnemySkill::ShowText(const char* key) const {
    if (_owner) BattleLinks::ShowDefenseText(key, _owner->Position() + engine::Vec2{0, kTextRise});
}
void BaseEnemySkill::ShowDefenseText() { ShowText(kDefenseTextKey); }
void BaseEnemySkill::ShowEvasionText() { ShowText(kEvasionTextKey); }

BaseEnemyController* BaseEnemySkill::Owner() const { return _owner.Get(); }
float BaseEnemySkill::FinalMaxHealth() const { return _owner ? _owner->FinalMaxHealth : 0; }
float BaseEnemySkill::CurrentHealth() const { return _owner ? _owner->CurrentHealth : 0; }
bool BaseEnemySkill::IsOwnerAlive() const { return _owner && _owner->IsAlive(); }
engine::Node* BaseEnemySkill::OwnerNode() const { return _owner ? _owner->GetNode() : nullptr; }
// Without an owner this is a default vector that looks like any other position, so a caller that
// must tell them apart tests Owner first.
engine::Vec2 BaseEnemySkill::OwnerPosition() const { return _owner ? _owner->Position() : engine::Vec2{}; }

// Searched for below the owner's node at each call and not kept, so a replaced animator is found.
engine::Animator* BaseEnemySkill::GetAnimator() const {
    engine::Node* node = OwnerNode();
    return node ? node->GetComponentInChildren<engine::Animator>(true) : nullptr;
}

void BaseEnemySkill::SetTrigger(const char* trigger) const {
    if (engine::Animator* animator = GetAnimator()) animator->SetTrigger(trigger);
}

void BaseEnemySkill::ApplyMovementStop(float seconds) const {
    if (_owner) _owner->ApplyMovementStop(seconds);
}

// An owner without a movement component counts as out of range.
bool BaseEnemySkill::IsInAttackRange() const {
    auto* movement = _owner ? _owner->GetEnemyComponent<EnemyMovementComponent>() : nullptr;
    return movement && movement->IsInAttackRange();
}

}  // namespace cb
