// The optional skill of an enemy, made from the row's `skillType`. The enemy asks it at every
// step of its life: each frame, on every hit (block, damage factor, notice), on attacks and arrival,
// for its speed, on trigger contacts and at death (true takes the death over).
#pragma once
#include <memory>

#include "battle/enemies/enemy_data_so.h"
#include "engine/object/ref.h"

namespace engine {
class Collider;
}

namespace cb {

class BaseEnemyController;

class IEnemySkill {
public:
    virtual ~IEnemySkill() = default;
    virtual void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) = 0;
    virtual void UpdateSkill() = 0;
    virtual void Reset() = 0;
    virtual void Cleanup() = 0;
    virtual void OnDamageTaken(float damage) = 0;
    virtual bool ShouldBlockDamage() = 0;
    virtual float GetDamageMultiplier() = 0;
    virtual void ShowDefenseText() = 0;
    virtual void ShowEvasionText() = 0;
    virtual bool OnAttackHit() = 0;
    virtual bool OnEnterAttackRange() = 0;
    virtual float GetMoveSpeedMultiplier() = 0;
    virtual bool IsSlowed() = 0;
    virtual void OnTriggerContact(engine::Ref<engine::Collider> other) = 0;
    // Whether OnTriggerContact does anything: the enemy listens to its trigger only then.
    virtual bool HearsTriggerContacts() const = 0;
    virtual bool OnDeath() = 0;
    virtual bool IsSkillActive() = 0;
};

// Skills are held by shared handle: a sequence of a skill that is still waiting keeps it alive
// after the pooled enemy has been given a new one.
using EnemySkillHandle = std::shared_ptr<IEnemySkill>;

class EnemySkillFactory {
public:
    // A new skill for the type, or none for None and types without a skill.
    static EnemySkillHandle Create(EEnemySkillType type);
};

}  // namespace cb
