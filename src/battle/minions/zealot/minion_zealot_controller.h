// The Zealot: throws homing blades released by the hit frame of its attack clip, and as its
// special a flurry of blades at its target (see ZealotProjectileSkill).
#pragma once
#include <string>

#include "battle/minions/base_minion_controller.h"

namespace cb {

class Minion_Zealot_Controller : public BaseMinionController {
public:
    std::string _projectilePrefab;       // the normal blade
    std::string _skillProjectilePrefab;  // the flurry blade
    engine::Ref<engine::Node> _firePoint;
    engine::Ref<engine::Node> _skillFirePoint;
    MINION_CONTROLLER_FIELDS(_projectilePrefab, _skillProjectilePrefab, _firePoint, _skillFirePoint)

protected:
    EMinionSkillType GetSkillType() const override;
    void ConfigureSkill(IMinionSkill* skill, MinionSkillContext* context) override;
    void PerformAttack(engine::Node* target) override;
};

}  // namespace cb
