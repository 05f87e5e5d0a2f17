// The two generic skills for a minion whose row names no special skill: a homing shot at the target
// for a projectile minion, a blast around the target for an area minion. Both keep the base's
// cooldown (the base attack row's arg1) and need an enemy.
#pragma once
#include "battle/minions/minion_skill.h"

namespace cb {

class BasicProjectileSkill : public BaseMinionSkill {
public:
    EMinionSkillType SkillType() const override { return EMinionSkillType::BasicProjectile; }

protected:
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
};

class BasicAreaSkill : public BaseMinionSkill {
public:
    static constexpr double kEffectSeconds = 1;

    EMinionSkillType SkillType() const override { return EMinionSkillType::BasicArea; }

protected:
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
};

}  // namespace cb
