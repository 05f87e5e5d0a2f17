/*
 * Connects the minion's attack point and animator to its skill and fires animation triggers; it
 * deals no damage itself.
 */
#include "battle/minions/golem/minion_golem_controller.h"

#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "engine/animation/animator.h"
#include "engine/templates/component_registry.h"
#include "meta/minions/minion_rows.h"

namespace cb {

REGISTER_COMPONENT(Minion_Golem_Controller, MINION_CONTROLLER_OPTIONAL_FIELDS, "_attackPoint");

// A row with a skill type of its own overrides the cone skill, which also serves when there is no
// row.
EMinionSkillType Minion_Golem_Controller::GetSkillType() const {
    return _data && _data->skillType != EMinionSkillType::None ? _data->skillType
                                                               : EMinionSkillType::SandstormCone;
}

void Minion_Golem_Controller::ConfigureSkill(IMinionSkill*, MinionSkillContext* context) {
    StorePoint(context, minion_keys::AttackPoint, _attackPoint);
    // An unset animator leaves the key out of the context altogether.
    if (_animator) context->SetSkillData(minion_keys::Animator, _animator);
}

void Minion_Golem_Controller::PerformAttack(engine::Node* target) {
    // The target is only a condition for the swing; nothing is done to it here.
    if (engine::Animator* animator = GetAnimator(); animator && target) animator->SetTrigger(kAttackParam);
}

void Minion_Golem_Controller::PlaySkillAnimation() {
    if (engine::Animator* animator = GetAnimator()) animator->SetTrigger(kSkillParam);
}

}  // namespace cb
