// The Medic: lays a damaging area on the enemy nearest to the bunker, and as its special hands the
// energy-type units and the hero a timed battle-wide buff (see MedicHeroBuffSkill).
#pragma once
#include <string>

#include "battle/minions/base_minion_controller.h"

namespace cb {

class Minion_Medic_Controller : public BaseMinionController {
public:
    engine::Ref<engine::Node> _firePoint;
    std::string _areaEffectPrefab;  // the area's look
    MINION_CONTROLLER_FIELDS(_firePoint, _areaEffectPrefab)

protected:
    void OnInitialized() override;
    EMinionSkillType GetSkillType() const override;
    void ConfigureSkill(IMinionSkill* skill, MinionSkillContext* context) override;
    engine::Node* FindTarget() override;
    void PerformAttack(engine::Node* target) override;
};

}  // namespace cb
