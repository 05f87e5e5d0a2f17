// The defaults and helpers every enemy skill shares: the owner and its row, the row's arguments,
// the owner's health, its animator, a stand-still, and the guard and dodge notices.
#pragma once
#include <string_view>

#include "battle/enemies/skills/i_enemy_skill.h"
#include "engine/math/vec2.h"
#include "engine/tasks/task.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace cb {

// Abstract base: the answers to hits, attacks and contacts default to doing nothing, so a skill
// overrides just the ones it needs, but UpdateSkill and Reset stay pure and must be supplied.
// Skills that start a coroutine call shared_from_this, so an instance has to be owned by a
// shared_ptr; otherwise that call throws std::bad_weak_ptr.
class BaseEnemySkill : public IEnemySkill, public std::enable_shared_from_this<BaseEnemySkill> {
public:
    static constexpr const char* kDefenseTextKey = "enemy_defense";
    static constexpr const char* kEvasionTextKey = "enemy_evasion";
    static constexpr float kTextRise = 0.5f;

    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void Cleanup() override;
    void OnDamageTaken(float) override {}
    bool ShouldBlockDamage() override { return false; }
    // 1 is the neutral factor; a skill that weakens hits returns less, such as 0.7 for a 30
    // percent cut.
    float GetDamageMultiplier() override { return 1; }
    void ShowDefenseText() override;
    void ShowEvasionText() override;
    bool OnAttackHit() override { return false; }
    bool OnEnterAttackRange() override { return false; }
    float GetMoveSpeedMultiplier() override { return 1; }
    bool IsSlowed() override { return false; }
    void OnTriggerContact(engine::Ref<engine::Collider>) override {}
    // Override this to return true together with OnTriggerContact, or the contacts never reach the
    // skill.
    bool HearsTriggerContacts() const override { return false; }
    bool OnDeath() override { return false; }
    bool IsSkillActive() override { return false; }

    // The arguments have no fixed meaning here; a skill gives them its own. Without a row they
    // read 0, so timers and thresholds built from them become 0 too.
    float Arg1() const { return _enemyData ? _enemyData->enemyArg1 : 0; }
    float Arg2() const { return _enemyData ? _enemyData->enemyArg2 : 0; }
    float Arg3() const { return _enemyData ? _enemyData->enemyArg3 : 0; }
    float Arg4() const { return _enemyData ? _enemyData->enemyArg4 : 0; }
    float Arg5() const { return _enemyData ? _enemyData->enemyArg5 : 0; }

protected:
    float FinalMaxHealth() const;
    float CurrentHealth() const;
    bool IsOwnerAlive() const;
    bool HasRow() const { return static_cast<bool>(_enemyData); }
    BaseEnemyController* Owner() const;
    engine::Node* OwnerNode() const;
    engine::Vec2 OwnerPosition() const;
    engine::Animator* GetAnimator() const;
    void SetTrigger(const char* trigger) const;
    void ApplyMovementStop(float seconds) const;
    bool IsInAttackRange() const;
    void ShowText(const char* key) const;

    engine::Ref<BaseEnemyController> _owner;
    EnemyRow _enemyData;
};

}  // namespace cb
