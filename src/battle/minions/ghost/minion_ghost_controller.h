// The Ghost: a sniper that guards the bunker, shooting the enemies nearest to it in cycles (see
// GhostSniperSkill).
#pragma once
#include "battle/minions/base_minion_controller.h"

namespace cb {

class Minion_Ghost_Controller : public BaseMinionController {
public:
    static constexpr float DEFAULT_RANGE = 10;

    MINION_CONTROLLER_FIELDS()

protected:
    void OnInitialized() override;
    EMinionSkillType GetSkillType() const override;
    void ConfigureSkill(IMinionSkill* skill, MinionSkillContext* context) override;
    // The enemy nearest to the bunker within the row's range; a range of 0 finds none.
    engine::Node* FindTarget() override;
    void PerformAttack(engine::Node* target) override;
};

}  // namespace cb
