// The Golem: strikes cones of sand at the nearest enemy, and as its special a sandstorm of igniting
// cones (see SandstormConeSkill).
#pragma once
#include "battle/minions/base_minion_controller.h"

namespace cb {

class Minion_Golem_Controller : public BaseMinionController {
public:
    engine::Ref<engine::Node> _attackPoint;  // where the cones start
    MINION_CONTROLLER_FIELDS(_attackPoint)

protected:
    EMinionSkillType GetSkillType() const override;
    void ConfigureSkill(IMinionSkill* skill, MinionSkillContext* context) override;
    // Without a skill the Golem only swings: its cones are the skill's.
    void PerformAttack(engine::Node* target) override;
    void PlaySkillAnimation();
};

}  // namespace cb
