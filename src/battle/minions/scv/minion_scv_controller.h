// The SCV: shoots homing bolts at the enemy nearest to the bunker, and as its special fires up the
// fire-type units for a while (see SCVRepairSkill).
#pragma once
#include <string>

#include "battle/minions/base_minion_controller.h"

namespace cb {

class Minion_SCV_Controller : public BaseMinionController {
public:
    std::string _projectilePrefab;
    engine::Ref<engine::Node> _firePoint;
    MINION_CONTROLLER_FIELDS(_projectilePrefab, _firePoint)

protected:
    void OnInitialized() override;
    EMinionSkillType GetSkillType() const override;
    void ConfigureSkill(IMinionSkill* skill, MinionSkillContext* context) override;
    engine::Node* FindTarget() override;
    void PerformAttack(engine::Node* target) override;

private:
    void FireProjectile(engine::Node* target, float damage);
};

}  // namespace cb
