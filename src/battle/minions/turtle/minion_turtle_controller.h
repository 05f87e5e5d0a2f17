// The Turtle: fires homing shells at the nearest enemy, and as its special a barrage of strong
// shells one after another (see TurtleProjectileSkill).
#pragma once
#include <string>

#include "battle/minions/base_minion_controller.h"

namespace cb {

class Minion_Turtle_Controller : public BaseMinionController {
public:
    std::string _projectilePrefab;       // the normal shell
    std::string _skillProjectilePrefab;  // the barrage shell
    engine::Ref<engine::Node> _firePoint;
    MINION_CONTROLLER_FIELDS(_projectilePrefab, _skillProjectilePrefab, _firePoint)

protected:
    EMinionSkillType GetSkillType() const override;
    void ConfigureSkill(IMinionSkill* skill, MinionSkillContext* context) override;
    void PerformAttack(engine::Node* target) override;

private:
    void FireProjectile(engine::Node* target, float damage, bool isSkill);
};

}  // namespace cb
