// The Battlecruiser: a flying minion half a unit above its place that fires barrages of homing
// missiles fanning out to both sides (see BattlecruiserMissileSkill).
#pragma once
#include <string>

#include "battle/minions/base_minion_controller.h"

namespace cb {

class Minion_Battlecruiser_Controller : public BaseMinionController {
public:
    static constexpr float EXTRA_Y_OFFSET = 0.5f;

    engine::Ref<engine::Node> _firePoint;
    std::string _projectilePrefab;  // the missile
    MINION_CONTROLLER_FIELDS(_firePoint, _projectilePrefab)

protected:
    void OnInitialized() override;
    EMinionSkillType GetSkillType() const override;
    void ConfigureSkill(IMinionSkill* skill, MinionSkillContext* context) override;
    void PerformAttack(engine::Node* target) override;

private:
    void FireProjectile(engine::Node* target, float damage);
};

}  // namespace cb
